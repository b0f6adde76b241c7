#include "game/player/PathLine.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"

static engine::Registration<PathLine> reg("PathLine", [](auto& t) {
    t.Field("Frog", &PathLine::Frog)
        .Field("Fly", &PathLine::Fly)
        .Field("ShowDelay", &PathLine::ShowDelay)
        .Unit("seconds of game time")
        .Operation("ShowLine", &PathLine::ShowLine)
        .Operation("HideLine", static_cast<void (PathLine::*)()>(&PathLine::HideLine))
        .Operation("DestorySelf", &PathLine::DestorySelf);
});

namespace {
// HideLine is overloaded, so the cast picks the form that takes the position OnFall sends.
constexpr auto HideOnFall = static_cast<void (PathLine::*)(engine::Vector2)>(&PathLine::HideLine);
}

void PathLine::AtCreation() {
    _line = GetComponent<engine::LineRenderer>();
    if (!Fly || !Frog) throw engine::NullReferenceError("Object reference not set to an instance of an object");
    // Its ends are drawn where the frog and the Vevevod are drawn: points set at a step lag the
    // frog's glide by that step.
    _line->StartFollows = &Frog->Owner();
    _line->EndFollows = &Fly->Owner();
    _pathPoints.clear();
    _points.reserve(8);  // the frog, the aim's corners, the Vevevod: the steps allocate nothing
    HideLine();
}

void PathLine::DeclareHandlers(engine::Handlers& h) {
    h.On<&PathLine::CalcLine>(VevevodMoverEvents::OnReset, this)
        .On<&PathLine::DelayedShowLine>(PlatformCreatorEvents::OnCreate, this)
        .On<HideOnFall>(FrogMoverEvents::OnFall, this)
        .On<&PathLine::DestorySelf>(LevelTrackerEvents::OnLevelComplete, this);
}

void PathLine::CalcLine(const AimedPath& path, engine::Vector2 frogPos) {
    std::vector<engine::Vector3> points;
    points.reserve(path->size());
    engine::Vector2 p = frogPos;
    // Segments are offsets, so a running sum gives the corners: from (0, 0), segments (3, 4) and
    // (-2, 5) become (3, 4) and (1, 9). The start is left out, since CalcCurrPos adds the frog's
    // current position itself.
    for (engine::Vector2 segment : *path) {
        p = p + segment;
        points.emplace_back(p.x, p.y, 0.0f);
    }
    _pathPoints = std::move(points);
}

// ShowLine is named by a string here and in the registration above, so a rename has to cover both.
void PathLine::DelayedShowLine(engine::SceneObject*) { Invoke("ShowLine", ShowDelay); }

void PathLine::ShowLine() { _line->SetEnabled(true); }

void PathLine::HideLine() { _line->SetEnabled(false); }

// A show still pending when the frog falls was meant for the aim just left: it would stand a line
// in the air over the fall, so it goes.
void PathLine::HideLine(engine::Vector2) {
    CancelInvoke();
    HideLine();
}

void PathLine::DestorySelf() { engine::Destroy(Owner()); }

void PathLine::EveryFixedStep() {
    // Kept up to date while hidden too, so the line appears where the bodies are.
    CalcCurrPos(_points);
    _line->SetPositionCount(static_cast<int>(_points.size()));
    _line->SetPositions(_points);
}

std::vector<engine::Vector3> PathLine::CalcCurrPos() const {
    std::vector<engine::Vector3> points;
    CalcCurrPos(points);
    return points;
}

void PathLine::CalcCurrPos(std::vector<engine::Vector3>& points) const {
    const engine::Vector2 frog = Frog->Position();
    points.clear();
    points.emplace_back(frog.x, frog.y, 0.0f);
    // Before the first aim the line is the frog's point alone.
    if (_pathPoints.empty()) return;
    const engine::Vector2 fly = Fly->Position();
    // Stopping at the first corner too high relies on corners that rise along the path. With the
    // frog at y = 1, the fly at 6 and corners at 4 and 9, the line runs 1, 4, 6.
    for (const engine::Vector3& p : _pathPoints) {
        if (p.y <= frog.y) continue;  // a corner the frog has already passed
        if (p.y >= fly.y) break;      // the Vevevod has not reached this corner yet
        points.push_back(p);
    }
    points.emplace_back(fly.x, fly.y, 0.0f);
}
