#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorStateMachine.h"
#include "engine/core/Component.h"

namespace engine {

class AnimProperty;

// Which clock drives an animator's clips.
enum class AnimatorUpdateMode {
    Normal,    // game time: stands still at time scale 0, slower in slow motion
    RealTime,  // real time: plays on whatever the time scale
};

// A state machine of clips driven by named triggers. Enabling it (or activating its object) starts
// it in its entry state; while it is disabled or its object inactive it plays nothing and drops
// the triggers and Play calls it is given. Triggers set between two of its every-frame steps are
// taken at the next one, in the order they were set: each moves the animator at most once, along
// the transition from the state it is then in (or from any state), and is dropped otherwise.
// The current state's pose is written when the animator starts or is sent to a state by Play, and
// in every every-frame step until its clip is held at its end, which is written once; properties
// that no track of the state drives keep their values.
class Animator : public Component {
public:
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;  // clock of the clips: game or real time
    AnimatorStateMachine States;  // states, their clips (seconds of that clock) and trigger transitions

    void SetTrigger(std::string_view trigger);
    // Goes to the state at once, from the start of its clip.
    void Play(std::string_view state);
    // Replaces the states; a playing animator starts again in the new entry state.
    void SetStates(AnimatorStateMachine states);

    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Name of the state it is in ("" before it first starts).
    const std::string& CurrentState() const;
    // Seconds played in the current state over its clip's length (past 1 once played through).
    float NormalizedTime() const;
    // The current state's clip does not loop and has played to its end.
    bool IsDone() const;

    void AtCreation() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EveryFrame() override;

private:
    struct Binding {
        Ref<SceneObject> object;
        Ref<Component> component;
        const AnimProperty* property = nullptr;
        const AnimCurveBase* curve = nullptr;
    };

    void Bind();
    void Enter(int state);
    void TakeTriggers();
    void Advance(double seconds);
    void WritePose();
    const AnimatorState* Current() const;

    int _state = -1;
    double _time = 0.0;      // seconds played in the current state
    bool _poseHeld = false;  // the current state's clip is held at its end and its pose written
    std::vector<std::string> _triggers;
    std::vector<std::vector<Binding>> _bindings;  // per state, per track
};

}  // namespace engine
