#pragma once

#include <exception>

namespace slicefall {

// Thrown when a quadratic has no real root; carries nothing beyond the base message.
class NoSolutionException : public std::exception {
  public:
    NoSolutionException() = default;
};

}  // namespace slicefall
