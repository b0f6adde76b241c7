#pragma once
#include "engine/core/Component.h"

// A canvas kept in the scene for layout work only: it removes itself, with everything below it,
// as soon as it is created.
class SafeAreaCanvas : public engine::Component {
public:
    void AtCreation() override;
};
