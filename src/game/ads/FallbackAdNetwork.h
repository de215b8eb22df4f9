#pragma once

#include <functional>
#include <string>

namespace slicefall {

// The ad network used when the primary one has no video: one default video placement.
class FallbackAdNetwork {
  public:
    enum class ShowResult { Finished, Skipped, Failed };

    virtual ~FallbackAdNetwork() = default;

    // May throw when the network rejects the value.
    virtual void SetMetaData(const std::string& category, const std::string& key,
                             const std::string& value) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady() const = 0;
    // The result is reported once, on the main thread.
    virtual void Show(std::function<void(ShowResult)> onResult) = 0;
};

}  // namespace slicefall
