#pragma once

#include <string>
#include <string_view>

namespace slicefall {

// Text from outside (a data file's name) made safe inside HTML and SVG, in text and in quoted
// attributes alike.
class HtmlText {
  public:
    static std::string Escape(std::string_view text);
};

}  // namespace slicefall
