#pragma once

#include <string>
#include <string_view>

namespace slicefall {

// Opens a web page in the system's browser. Only http and https addresses are ever passed on,
// whatever the system behind it, so a setting cannot make it open a file or run anything.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // An http(s) address with a host and no white space or control characters in it.
    static bool IsWebAddress(std::string_view url);
    // False, with nothing handed on, for an address that is not a web address; else whether the
    // system took it.
    bool Open(const std::string& url);

  protected:
    // Given web addresses only; true when the system took the address.
    virtual bool OpenWebAddress(const std::string& url) = 0;
};

}  // namespace slicefall
