#pragma once

namespace engine {

// The values a numeric field accepts from a scene file (each part of a vector), both ends included.
// Without one a number only has to be finite and within the loader's general bound.
struct Range {
    double min;
    double max;
};

}  // namespace engine
