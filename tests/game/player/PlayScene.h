#pragma once
// Small scenes built in code for the aiming, jumping, landing and placement tests.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace playscene {

constexpr double Step = 1.0 / 60.0;  // one frame of one fixed step

// Attaches without running a step: the scene load (or the caller) runs them once fields are set.
template <class T>
T& Add(engine::SceneObject& o) {
    return static_cast<T&>(o.Attach(std::make_unique<T>(), false));
}

inline engine::SceneObject& Object(engine::Scene& s, const std::string& name, engine::Vector2 pos,
                                   engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = s.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition({pos.x, pos.y, 0.0f});
    return o;
}

inline engine::Rigidbody2D& Body(engine::SceneObject& o, engine::BodyType type, float gravityScale = 1.0f) {
    auto& rb = Add<engine::Rigidbody2D>(o);
    rb.Type = type;
    rb.GravityScale = gravityScale;
    rb.FreezeRotation = true;
    return rb;
}

inline engine::BoxCollider2D& Box(engine::SceneObject& o, engine::Vector2 size, float friction = 0.4f) {
    auto& box = Add<engine::BoxCollider2D>(o);
    box.Size = size;
    box.Friction = friction;
    return box;
}

// A solid static box: a wall, a border, a ceiling.
inline engine::SceneObject& StaticBox(engine::Scene& s, const std::string& name, engine::Vector2 center,
                                      engine::Vector2 size) {
    engine::SceneObject& o = Object(s, name, center);
    Box(o, size);
    return o;
}

// Builds a scene with the given builder and loads it: every component is created and enabled.
template <class Build>
engine::Scene& Load(engine::Engine& engine, Build build) {
    engine.RegisterScene("play", [build](engine::Scene& s) { build(s); });
    engine.LoadSceneNow("play");
    return engine.ActiveScene();
}

}  // namespace playscene
