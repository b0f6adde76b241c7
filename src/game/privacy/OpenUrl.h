#pragma once
#include <string>

#include "engine/core/Component.h"

// Opens web addresses in the system browser for the controls of its object; each control gives
// its own address.
class OpenUrl : public engine::Component {
public:
    void OpenURL(const std::string& url);
};
