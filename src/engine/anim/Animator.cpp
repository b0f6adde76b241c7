/*
 * Plays a state machine's clips on the objects its tracks name. Enabling resolves the tracks into
 * bindings, enters the entry state and writes its first pose; each frame then takes the queued
 * triggers, moves the clock and writes the pose, in that order. The bindings hold plain pointers
 * to curves that States keeps alive, so they must be rebuilt whenever States is replaced.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimProperties.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

template <>
struct EnumNames<AnimatorUpdateMode> {
    // The numbers must equal the enumerators' values: Normal is 0, RealTime 1.
    static constexpr std::pair<const char*, int> values[] = {{"Normal", 0}, {"RealTime", 1}};
};

namespace {
const Registration<Animator> g_reg("Animator", [](auto& t) {
    t.Field("UpdateMode", &Animator::UpdateMode).Field("States", &Animator::States);
});
}  // namespace

void Animator::SetTrigger(std::string_view trigger) {
    if (!IsActiveAndEnabled()) return;
    // Asks the whole machine, not just the current state: a trigger that only another state knows
    // is queued without a warning and dropped when taken.
    if (!States.UsesTrigger(trigger)) {
        Log::Warning("Animator on '" + Owner().Path() + "' has no transition on the trigger \"" + std::string(trigger) +
                     "\"");
        return;
    }
    _triggers.emplace_back(trigger);
}

void Animator::Play(std::string_view state) {
    if (!IsActiveAndEnabled()) return;
    const int index = States.Find(state);
    if (index < 0) {
        Log::Error("Animator on '" + Owner().Path() + "' has no state \"" + std::string(state) + "\"");
        return;
    }
    // Enter also forgets a held pose, so playing the current state again writes its pose anew.
    // Triggers already queued stay, and are taken from this state at the next step.
    Enter(index);
    WritePose();
}

void Animator::SetStates(AnimatorStateMachine states) {
    States = std::move(states);
    _state = -1;
    _time = 0.0;
    _triggers.clear();
    // These point into the curves of the old states. A disabled animator gets new ones when it is
    // next enabled.
    _bindings.clear();
    if (IsActiveAndEnabled()) WhenEnabled();
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    const AnimatorState* s = Current();
    return s ? s->Name : none;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = Current();
    return s ? s->Clip.NormalizedTime(_time) : 0.0f;
}

bool Animator::IsDone() const {
    const AnimatorState* s = Current();
    return s && s->Clip.PlayedThrough(_time);
}

void Animator::AtCreation() {
    // Room for every state's bindings now, so that switching the animator on allocates nothing.
    _bindings.resize(States.States.size());
    for (std::size_t s = 0; s < States.States.size(); ++s) _bindings[s].reserve(States.States[s].Clip.Tracks.size());
}

void Animator::WhenEnabled() {
    _triggers.clear();
    // Before WritePose, which finds its targets only through the bindings.
    Bind();
    Enter(States.States.empty() ? -1 : States.Entry);
    WritePose();
}

void Animator::WhenDisabled() { _triggers.clear(); }

void Animator::EveryFrame() {
    if (!Current()) return;
    // Before Advance, so a state entered by a trigger already gets this frame's time: with a step
    // of 0.02 its first pose is the one at 0.02, not at 0.
    TakeTriggers();
    Advance(UpdateMode == AnimatorUpdateMode::RealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    WritePose();
}

const AnimatorState* Animator::Current() const {
    if (_state < 0 || _state >= static_cast<int>(States.States.size())) return nullptr;
    return &States.States[static_cast<std::size_t>(_state)];
}

// Tracks that cannot be bound are left out with a warning, so a binding's index is not its track's
// index.
void Animator::Bind() {
    // Each state's list keeps its memory: an animator switched on again allocates nothing.
    _bindings.resize(States.States.size());
    for (auto& b : _bindings) b.clear();
    for (std::size_t s = 0; s < States.States.size(); ++s) {
        for (const AnimTrack& track : States.States[s].Clip.Tracks) {
            if (!track.Curve) continue;
            auto missing = [&](const std::string& what) {
                Log::Warning("Animator on '" + Owner().Path() + "', state '" + States.States[s].Name + "': " + what);
            };
            SceneObject* target = track.FindTarget(Owner());
            if (!target) {
                missing("no object \"" + track.Path + "\" below it");
                continue;
            }
            Component* component = nullptr;
            const AnimProperty* property = AnimProperties::FindOn(*target, track.Property, component);
            // A property of another value type counts as missing, since Apply is handed the curve
            // as a plain AnimCurveBase.
            if (!property || property->ValueType() != track.Curve->ValueType()) {
                std::string why = target->Path();  // built step by step: g++ 12 misreads the one-liner at -O3
                why.insert(0, 1, '\'');
                why += "' has nothing that carries \"" + track.Property + "\"";
                missing(why);
                continue;
            }
            _bindings[s].push_back({Ref<SceneObject>(target), Ref<Component>(component), property, track.Curve.get()});
        }
    }
}

void Animator::Enter(int state) {
    _state = state;
    _time = 0.0;
    _poseHeld = false;
}

void Animator::TakeTriggers() {
    if (_triggers.empty()) return;
    const std::vector<std::string> triggers = std::move(_triggers);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    _triggers.clear();
    for (const std::string& trigger : triggers) {
        // Looked up from the state the previous trigger led to: if A goes to B on x and B to C on
        // y, then x, y ends in C, while y, x ends in B.
        const int target = States.Target(_state, trigger);
        if (target >= 0) Enter(target);
    }
}

void Animator::Advance(double seconds) {
    _time += seconds;
    // A state played through hands its overshoot on to the next; a chain of empty clips ends here.
    for (std::size_t hops = 0; hops < States.States.size(); ++hops) {
        const AnimatorState* s = Current();
        if (!s || s->Next.empty() || !s->Clip.PlayedThrough(_time)) return;
        // With a length of 1, a time of 0.9 and a step of 0.25, the next state starts at 0.15. The
        // floor at 0 covers a clip that counts as played through slightly short of its length.
        const double over = std::max(_time - s->Clip.Length, 0.0);
        Enter(States.Find(s->Next));
        _time = over;
    }
}

void Animator::WritePose() {
    const AnimatorState* s = Current();
    if (!s || _state >= static_cast<int>(_bindings.size()) || _bindings[static_cast<std::size_t>(_state)].empty())
        return;
    // A clip held at its end (or of no length) has nothing new to write once its pose is down.
    const bool held = s->Clip.Length <= 0.0f || s->Clip.PlayedThrough(_time);
    if (held && _poseHeld) return;
    _poseHeld = held;
    const float t = s->Clip.ClipTime(_time);
    // Fixed for the whole loop, so a track that makes the animator change state does not mix two
    // states' poses.
    const std::size_t state = static_cast<std::size_t>(_state);
    // A track may switch objects on or off, and so run other components' steps: index afresh each time.
    for (std::size_t i = 0; state < _bindings.size() && i < _bindings[state].size(); ++i) {
        // A reference into a list that Apply may rebuild: nothing may read it after that call.
        const Binding& b = _bindings[state][i];
        SceneObject* object = b.object.Get();
        if (!object) continue;
        Component* component = nullptr;
        if (!b.property->OnObject()) {
            component = b.component.Get();
            if (!component) continue;
        }
        b.property->Apply(*object, component, *b.curve, t);
    }
}

}  // namespace engine
