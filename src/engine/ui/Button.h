#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

struct LoadContext;

// One scene listener of a button: "ObjectPath.Component.Operation", a registered operation of a
// component on that object, resolved when the scene is loaded; or, for an operation that takes a
// text, {"call": "ObjectPath.Component.Operation", "argument": "the text"}. Component names may
// hold dots ("io.tavlo.GameCounter").
struct ButtonListener {
    std::string text;
    Ref<Component> target;
    const std::function<void(Component&)>* operation = nullptr;
    const std::function<void(Component&, const std::string&)>* textOperation = nullptr;
    std::string argument;
};

template <>
struct FieldCodec<ButtonListener> {
    static void Read(ButtonListener& out, const nlohmann::json& j, LoadContext& ctx);
};

// A UI control: a touch that goes down and comes up on it (or on an element below its object) calls
// its listeners: the scene's (OnClick) first, then those added in code, each in the order added.
class Button : public Component {
public:
    bool Interactable = true;             // false: touches are caught but do not click
    bool PressedByKeys = false;           // space and Enter press it while it shows and can be pressed
    std::vector<ButtonListener> OnClick;  // scene listeners

    void AddListener(std::function<void()> listener) {
        _listeners.push_back(std::make_shared<const std::function<void()>>(std::move(listener)));
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return OnClick.size() + _listeners.size(); }

    // Calls every listener now. A listener that throws is logged and the rest still run.
    void Click();

    // Every button of the active and the kept scene, active or not.
    static std::vector<Button*> All();

private:
    // Shared, so that a click copies the list without copying what each listener holds.
    std::vector<std::shared_ptr<const std::function<void()>>> _listeners;
};

}  // namespace engine
