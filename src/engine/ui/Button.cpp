#include "engine/ui/Button.h"

#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Lifecycle.h"

namespace engine {

namespace {
Registration<Button> reg("Button", [](auto& t) {
    t.Field("Interactable", &Button::Interactable)
        .Field("PressedByKeys", &Button::PressedByKeys)
        .Field("OnClick", &Button::OnClick)
        .Operation("Click", &Button::Click);
});

bool IsOfType(const Component& c, const ComponentType* wanted) {
    const ComponentType* t = c.Type();
    for (int depth = 0; t && depth < 16; ++depth) {
        if (t == wanted) return true;
        t = t->base ? Registry::Find(*t->base) : nullptr;
    }
    return false;
}
}  // namespace

void FieldCodec<ButtonListener>::Read(ButtonListener& out, const nlohmann::json& j, LoadContext& ctx) {
    const bool withArgument = j.is_object();
    if (withArgument &&
        (!j.contains("call") || !j["call"].is_string() || !j.contains("argument") || !j["argument"].is_string()))
        ctx.Fail("expected {\"call\": \"ObjectPath.Component.Operation\", \"argument\": \"text\"}");
    if (!withArgument && !j.is_string()) ctx.Fail("expected \"ObjectPath.Component.Operation\"");
    const std::string text = withArgument ? j["call"].get<std::string>() : j.get<std::string>();
    const auto opDot = text.rfind('.');
    auto typeDot = opDot == std::string::npos || opDot == 0 ? std::string::npos : text.rfind('.', opDot - 1);
    if (typeDot == std::string::npos || typeDot == 0 || opDot + 1 >= text.size())
        ctx.Fail("expected \"ObjectPath.Component.Operation\", got \"" + text + "\"");
    // A dotted component name: the longest split that names a registered component ("a.b.C" over an
    // older bare name "C" of the same or another type).
    const auto pathEnd = text.rfind('/', opDot);
    for (auto dot = typeDot; dot != std::string::npos && dot > 0 && (pathEnd == std::string::npos || dot > pathEnd);
         dot = text.rfind('.', dot - 1)) {
        if (Registry::Find(std::string_view(text).substr(dot + 1, opDot - dot - 1))) typeDot = dot;
    }
    const std::string path = text.substr(0, typeDot);
    const std::string typeName = text.substr(typeDot + 1, opDot - typeDot - 1);
    const std::string opName = text.substr(opDot + 1);
    const ComponentType* type = Registry::Find(typeName);
    if (!type) ctx.Fail("unknown component \"" + typeName + "\" in \"" + text + "\"");
    out.text = text;
    if (withArgument) {
        out.textOperation = type->FindTextOperation(opName);
        if (!out.textOperation) ctx.Fail(typeName + " has no operation \"" + opName + "\" that takes a text");
        out.argument = j["argument"].get<std::string>();
    } else {
        out.operation = type->FindOperation(opName);
        if (!out.operation) ctx.Fail(typeName + " has no operation \"" + opName + "\"");
    }
    LoadContext at = ctx;
    ctx.Defer([&out, path, type, typeName, at] {
        SceneObject& o = at.ResolveObject(path);
        for (const auto& c : o.Components())
            if (IsOfType(*c, type)) {
                out.target = c.get();
                return;
            }
        at.Fail("object '" + path + "' has no " + typeName);
    });
}

void Button::Click() {
    // A click walks copies: a listener may change the lists (or destroy this button's object). The
    // copies are kept, one pair per depth of clicks inside clicks, so a click allocates nothing once warm.
    struct Copies {
        std::vector<ButtonListener> scene;
        std::vector<std::shared_ptr<const std::function<void()>>> code;
    };
    static std::deque<Copies> kept;  // a deque: a nested click that adds a depth moves no outer copy
    static std::size_t depth = 0;
    if (kept.size() <= depth) kept.emplace_back();
    Copies& copies = kept[depth];
    struct Depth {
        Copies& c;
        Depth(Copies& copies) : c(copies) { ++depth; }
        ~Depth() {
            --depth;
            // Lets go of the listeners and targets; the room (and the texts' room) stays.
            c.code.clear();
            for (ButtonListener& l : c.scene) l.target.Reset();
        }
    } inside{copies};
    copies.scene.assign(OnClick.begin(), OnClick.end());
    copies.code.assign(_listeners.begin(), _listeners.end());
    for (const ButtonListener& l : copies.scene)
        Lifecycle::Guard(*this, "OnClick", [&] {
            Component& target = l.target.Require();
            if (l.textOperation)
                (*l.textOperation)(target, l.argument);
            else
                (*l.operation)(target);
        });
    for (const auto& fn : copies.code) Lifecycle::Guard([&] { (*fn)(); });
}

std::vector<Button*> Button::All() { return Engine::Current().FindObjectsOfType<Button>(true); }

}  // namespace engine
