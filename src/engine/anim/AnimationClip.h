#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimCurve.h"

namespace engine {

class SceneObject;

// One track of a clip: a property of an object below the animator, keyed over time.
struct AnimTrack {
    std::string Path;      // object path relative to the animator's object; "" = that object
    std::string Property;  // "position", "color", or qualified: "SpriteRenderer.color"
    std::shared_ptr<const AnimCurveBase> Curve;

    // The object Path names below the animator's object, or null.
    SceneObject* FindTarget(SceneObject& animatorObject) const;
};

// Tracks played together, once (then held at the end) or looping.
struct AnimationClip {
    float Length = 0.0f;  // seconds of the animator's clock
    bool Loop = false;
    std::vector<AnimTrack> Tracks;

    // The time within the clip after playing for this many seconds.
    float ClipTime(double playedSeconds) const;
    // Played seconds over the length: 1 or more once played through (1 for a clip of no length).
    float NormalizedTime(double playedSeconds) const;
    // A clip played once has reached its end (frame times summing to the length count as reaching it).
    bool PlayedThrough(double playedSeconds) const;
    // Last key time over all tracks.
    float EndOfKeys() const;
};

}  // namespace engine
