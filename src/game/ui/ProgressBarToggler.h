#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

// Hides the progress bar's pictures while the start menu shows.
class ProgressBarToggler : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> Images;  // the bar's pictures, switched together

    void DeclareHandlers(engine::Handlers& h) override;

    void Hide();
    void Show();

private:
    void Toggle(bool isShow);
};
