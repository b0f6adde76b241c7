/*
 * Resolves a track's path to an object and turns played seconds into clip time. ClipTime and
 * NormalizedTime both ask PlayedThrough about the end, so a clip played once that stops a hair
 * short still counts as finished. Looping clips wrap and have no end.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

// "Arm/Hand" takes one child per step; a missing child ends the walk with null.
SceneObject* AnimTrack::FindTarget(SceneObject& animatorObject) const {
    SceneObject* o = &animatorObject;
    std::string_view rest = Path;
    while (o && !rest.empty()) {
        const auto slash = rest.find('/');
        Transform* child = o->GetTransform().Find(rest.substr(0, slash));
        o = child ? &child->Owner() : nullptr;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return o;
}

namespace {
// Far below a frame, above what summing float frame times loses over a clip.
constexpr double Tolerance = 1e-5;
}  // namespace

float AnimationClip::ClipTime(double playedSeconds) const {
    if (Length <= 0.0f) return 0.0f;
    // With Length 2, 5 played seconds give 1.
    if (Loop) return static_cast<float>(std::fmod(std::max(playedSeconds, 0.0), static_cast<double>(Length)));
    return PlayedThrough(playedSeconds) ? Length : static_cast<float>(std::max(playedSeconds, 0.0));
}

float AnimationClip::NormalizedTime(double playedSeconds) const {
    if (Length <= 0.0f) return 1.0f;
    const double n = playedSeconds / Length;
    // At the end, max lifts a value such as 0.999995 to 1.
    return static_cast<float>(!Loop && PlayedThrough(playedSeconds) ? std::max(n, 1.0) : n);
}

bool AnimationClip::PlayedThrough(double playedSeconds) const { return !Loop && playedSeconds + Tolerance >= Length; }

float AnimationClip::EndOfKeys() const {
    float end = 0.0f;
    for (const AnimTrack& t : Tracks)
        if (t.Curve) end = std::max(end, t.Curve->EndTime());
    return end;
}

}  // namespace engine
