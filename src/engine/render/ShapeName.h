#pragma once

#include <cstddef>
#include <string_view>

namespace slicefall {

// What a picture is drawn as: a name the engine's shape registry turns into triangles, or a
// backend finds in its sprite atlas. Only a string literal or the registry (for names read from
// data, which it keeps) makes one, so a draw item carries it for the price of a pointer and it
// never dangles.
class ShapeName {
  public:
    template <std::size_t N>
    consteval ShapeName(const char (&name)[N]) : _name(name, N - 1) {}

    constexpr std::string_view View() const { return _name; }

    friend constexpr bool operator==(ShapeName a, ShapeName b) { return a._name == b._name; }

  private:
    friend class ShapeRegistry;
    constexpr explicit ShapeName(std::string_view kept) : _name(kept) {}

    std::string_view _name;
};

}  // namespace slicefall
