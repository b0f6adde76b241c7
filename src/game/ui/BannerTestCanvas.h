#pragma once
#include "engine/core/Component.h"

namespace tavlo::ads {

// A canvas that stands in for an ad banner while laying out scenes: it removes itself, with
// everything below it, as soon as it is created.
class BannerTestCanvas : public engine::Component {
public:
    void AtCreation() override;
};

}  // namespace tavlo::ads
