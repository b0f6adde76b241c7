#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Registry.h"

namespace engine {

// One state: the clip it plays and where its triggers lead.
struct AnimatorState {
    std::string Name;
    AnimationClip Clip;
    std::string Next;  // state entered when the clip (not looping) is done; "" holds its end
    std::map<std::string, std::string, std::less<>> On;  // trigger -> state it leads to
};

// States of an animator with their clips and trigger transitions. In a scene file (the Animator's
// "States" field) a state name maps to its description; "*" holds transitions from any state:
//   "States": {
//     "Idle": {"entry": true, "loop": true, "on": {"jump": "Jump"},
//              "tracks": [{"property": "scale", "keys": [[0, [1, 1]], [0.5, [1.1, 0.9]], [1, [1, 1]]]}]},
//     "Jump": {"next": "Idle", "tracks": [{"path": "Body", "property": "rotation", "keys": [[0, 0], [0.3, 15]]}]},
//     "*":    {"on": {"fail": "Idle"}}
//   }
// A state: "entry" (the state the animator starts in; may be left out when there is one state),
// "loop" (false: play once and hold the last pose), "length" (seconds; default: the last key's
// time), "next", "on" {trigger: state}, and "tracks": each a "property", the object "path" below
// the animator ("" or left out: its own object) and "keys" [[time in seconds, value], ...].
struct AnimatorStateMachine {
    std::vector<AnimatorState> States;
    std::map<std::string, std::string, std::less<>> AnyState;  // trigger -> state, from every state
    int Entry = 0;

    // Index of the state of this name, or -1.
    int Find(std::string_view state) const;
    // Where the trigger leads from the state: its own transition first, then the any-state one; -1 when none.
    int Target(int from, std::string_view trigger) const;
    bool UsesTrigger(std::string_view trigger) const;

    // Reads the scene-file form above; fails through ctx naming the field. With a scene being
    // built, checks once every object exists that each track's target carries its property.
    static void Read(AnimatorStateMachine& out, const nlohmann::json& j, LoadContext& ctx);
    // The same form from a text, for animators made in code. Throws SceneFileError.
    static AnimatorStateMachine FromJson(std::string_view text, const std::string& displayName = "animator");
};

template <>
struct FieldCodec<AnimatorStateMachine> {
    static void Read(AnimatorStateMachine& out, const nlohmann::json& j, LoadContext& ctx) {
        AnimatorStateMachine::Read(out, j, ctx);
    }
};
// The check of the tracks' targets, left for when the objects exist, finds the same objects at every
// build of the same text, so the first build's is enough.
template <>
struct FieldIsValue<AnimatorStateMachine> : std::true_type {};

}  // namespace engine
