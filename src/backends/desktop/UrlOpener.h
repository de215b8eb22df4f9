#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace slicefall {

// Opens a web page in the system's browser. Only http and https addresses are passed on, and
// the address goes to the opener as one argument of its own, never through a shell, so a
// setting cannot make it run anything else.
class UrlOpener {
  public:
    // Starts program with args; true when it was started.
    using Exec =
        std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

    static constexpr const char* OPENER = "xdg-open";

    static bool IsWebAddress(std::string_view url);
    // False, without starting anything, for an address that is not http(s).
    static bool Open(const std::string& url, const Exec& exec = Spawn);
    // Starts program detached from this process (it is not waited for) and reports whether
    // it could be executed.
    static bool Spawn(const std::string& program, const std::vector<std::string>& args);
};

}  // namespace slicefall
