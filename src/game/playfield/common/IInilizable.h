#pragma once

namespace slicefall {

// Something that sets itself up once, on demand or at creation.
class IInilizable {
  public:
    virtual ~IInilizable() = default;
    virtual bool Initialized() const = 0;
    virtual void Init() = 0;
};

}  // namespace slicefall
