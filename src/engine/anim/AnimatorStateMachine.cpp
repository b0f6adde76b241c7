/*
 * Reads an animator's states from JSON and answers the lookups by state name and trigger. Read
 * goes over the states twice, first for their names and then for their contents, so a transition
 * may lead to a state described further down. It fills a local machine and hands it over only at
 * the end, so a failure leaves the output as it was. The code after each ctx.Fail relies on that
 * call not returning, and ctx.field is moved along so that the message names the right place.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include "engine/anim/AnimProperties.h"
#include "engine/core/FieldCodecs.h"

namespace engine {

using nlohmann::json;

// A linear search; of several states with the same name the first one wins.
int AnimatorStateMachine::Find(std::string_view state) const {
    for (std::size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorStateMachine::Target(int from, std::string_view trigger) const {
    if (from >= 0 && from < static_cast<int>(States.size())) {
        const auto& on = States[static_cast<std::size_t>(from)].On;
        // A transition of the state's own settles the matter: if its target does not exist the
        // result is -1, and the any-state transition is not tried.
        if (auto it = on.find(trigger); it != on.end()) return Find(it->second);
    }
    // Also reached with a state index of -1, so these transitions work before any state is
    // entered.
    if (auto it = AnyState.find(trigger); it != AnyState.end()) return Find(it->second);
    return -1;
}

bool AnimatorStateMachine::UsesTrigger(std::string_view trigger) const {
    if (AnyState.find(trigger) != AnyState.end()) return true;
    for (const AnimatorState& s : States)
        if (s.On.find(trigger) != s.On.end()) return true;
    return false;
}

namespace {

// A track whose target can only be checked once every object of the scene exists.
struct TargetCheck {
    // Kept because ctx.field has moved on by the time the check runs.
    std::string field;
    std::string path;
    std::string property;
};

// Reads one track and notes its target for the later check. The property must be known before the
// keys are read, because it is the property that turns them into a curve of its value type.
AnimTrack ReadTrack(const json& spec, LoadContext& ctx, std::vector<TargetCheck>& checks) {
    const std::string field = ctx.field;
    if (!spec.is_object()) ctx.Fail("expected a track {\"property\": ..., \"keys\": [...]}");
    // Unknown names are refused first, so a misspelt "path" fails instead of silently animating
    // the animator's own object.
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (it.key() != "path" && it.key() != "property" && it.key() != "keys") {
            ctx.field = field + "." + it.key();
            ctx.Fail("unknown track field (a track has \"path\", \"property\" and \"keys\")");
        }
    AnimTrack track;
    if (auto p = spec.find("path"); p != spec.end()) {
        ctx.field = field + ".path";
        FieldCodec<std::string>::Read(track.Path, *p, ctx);
    }
    ctx.field = field + ".property";
    auto p = spec.find("property");
    if (p == spec.end()) ctx.Fail("every track needs a \"property\"");
    FieldCodec<std::string>::Read(track.Property, *p, ctx);
    const AnimProperty* property = AnimProperties::Find(track.Property);
    if (!property)
        ctx.Fail("unknown property \"" + track.Property + "\" (animated properties: " + AnimProperties::KnownNames() +
                 ")");
    ctx.field = field + ".keys";
    auto k = spec.find("keys");
    if (k == spec.end()) ctx.Fail("every track needs \"keys\"");
    track.Curve = property->ReadKeys(*k, ctx);
    checks.push_back({field, track.Path, track.Property});
    ctx.field = field;
    return track;
}

// The object whose component is being read, once every object exists.
SceneObject& ReadingObject(const LoadContext& at) {
    // With a template name set, an object called Door is looked up as "$Door".
    return at.ResolveObject(at.templateName.empty() ? at.object : "$" + at.object);
}

}  // namespace

void AnimatorStateMachine::Read(AnimatorStateMachine& out, const json& j, LoadContext& ctx) {
    const std::string base = ctx.field;
    // With a base of "States", at("Idle.next") makes the field "States.Idle.next".
    auto at = [&](const std::string& sub) { ctx.field = base + "." + sub; };
    if (!j.is_object()) ctx.Fail("expected {\"StateName\": {...}, ...}");
    AnimatorStateMachine m;
    // The first pass adds every name. The list does not grow after this, so the pointers into it
    // taken below stay valid.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "*") m.States.push_back(AnimatorState{it.key(), {}, {}, {}});
    if (m.States.empty()) ctx.Fail("an animator needs at least one state");

    int entries = 0;
    std::vector<TargetCheck> checks;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        const json& spec = it.value();
        const bool any = name == "*";
        at(name);
        if (!spec.is_object()) ctx.Fail("expected a state description {...}");
        // Cannot fail for a state, since the first pass added this very name.
        const int index = any ? -1 : m.Find(name);
        AnimatorState* state = any ? nullptr : &m.States[static_cast<std::size_t>(index)];
        auto& on = any ? m.AnyState : state->On;
        bool hasLength = false;
        for (auto f = spec.begin(); f != spec.end(); ++f) {
            const std::string& key = f.key();
            const json& v = f.value();
            at(name + "." + key);
            if (key == "on") {
                if (!v.is_object()) ctx.Fail("expected {\"trigger\": \"State\", ...}");
                for (auto t = v.begin(); t != v.end(); ++t) {
                    at(name + ".on." + t.key());
                    if (!t->is_string()) ctx.Fail("expected the name of a state");
                    const std::string target = t->get<std::string>();
                    // "*" is not in the list of states, so it is refused as a target like any
                    // unknown name.
                    if (m.Find(target) < 0) ctx.Fail("no state \"" + target + "\"");
                    on[t.key()] = target;
                }
            } else if (any) {
                ctx.Fail("\"*\" holds only the transitions from any state (\"on\")");
            } else if (key == "entry") {
                bool entry = false;
                FieldCodec<bool>::Read(entry, v, ctx);
                // "entry": false counts the same as leaving it out.
                if (entry) {
                    ++entries;
                    m.Entry = index;
                }
            } else if (key == "loop") {
                FieldCodec<bool>::Read(state->Clip.Loop, v, ctx);
            } else if (key == "length") {
                FieldCodec<float>::Read(state->Clip.Length, v, ctx);
                if (state->Clip.Length < 0.0f) ctx.Fail("a length must not be negative");
                // Tells a length given as 0 from one left out.
                hasLength = true;
            } else if (key == "next") {
                FieldCodec<std::string>::Read(state->Next, v, ctx);
                if (m.Find(state->Next) < 0) ctx.Fail("no state \"" + state->Next + "\"");
            } else if (key == "tracks") {
                if (!v.is_array()) ctx.Fail("expected a list of tracks");
                for (std::size_t i = 0; i < v.size(); ++i) {
                    at(name + ".tracks[" + std::to_string(i) + "]");
                    state->Clip.Tracks.push_back(ReadTrack(v[i], ctx, checks));
                }
            } else {
                ctx.Fail("unknown state field (a state has entry, loop, length, next, on and tracks)");
            }
        }
        if (state) {
            // Only after all fields, since the tracks may follow anything else. Keys at 0 and 0.3
            // without a "length" give 0.3.
            if (!hasLength) state->Clip.Length = state->Clip.EndOfKeys();
            // Checked here because "loop" and "next" may come in either order.
            if (state->Clip.Loop && !state->Next.empty()) {
                at(name + ".next");
                ctx.Fail("a looping state never ends, so it cannot lead on to another");
            }
        }
    }
    ctx.field = base;
    if (entries > 1) ctx.Fail("only one state can be the entry");
    // A single state needs no mark: Entry is 0 by default, which is its index.
    if (entries == 0 && m.States.size() > 1) ctx.Fail("one state needs \"entry\": true");

    // Without a scene there are no objects to check against; a track without a target is then
    // reported when Animator::Bind runs.
    if (ctx.deferred && ctx.scene && !checks.empty()) {
        // A copy, because the check runs after this call has returned.
        const LoadContext reading = ctx;
        ctx.Defer([reading, checks = std::move(checks)] {
            SceneObject& owner = ReadingObject(reading);
            for (const TargetCheck& c : checks) {
                LoadContext at = reading;
                at.field = c.field + ".path";
                // A track with nothing but its path, so that the check searches exactly as Bind
                // will.
                AnimTrack track;
                track.Path = c.path;
                SceneObject* target = track.FindTarget(owner);
                if (!target) at.Fail("no object \"" + c.path + "\" below '" + owner.Path() + "'");
                Component* component = nullptr;
                if (!AnimProperties::FindOn(*target, c.property, component)) {
                    at.field = c.field + ".property";
                    at.Fail("object '" + target->Path() + "' has nothing that carries \"" + c.property + "\"");
                }
            }
        });
    }
    out = std::move(m);
}

AnimatorStateMachine AnimatorStateMachine::FromJson(std::string_view text, const std::string& displayName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // Malformed text becomes the same exception type that callers of FromJson are told to
        // expect.
        throw SceneFileError(displayName + ": malformed JSON: " + e.what());
    }
    LoadContext ctx;
    ctx.file = displayName;
    AnimatorStateMachine m;
    Read(m, j, ctx);
    return m;
}

}  // namespace engine
