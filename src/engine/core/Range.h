#pragma once
#include <cstddef>

namespace engine {

// The values a numeric field accepts from a scene file (each part of a vector), both ends included.
// Without one a number only has to be finite and within the loader's general bound.
struct Range {
    double min;
    double max;
};

// How many entries a list field takes from a scene file, both ends included.
struct Entries {
    std::size_t min;
    std::size_t max;
};

}  // namespace engine
