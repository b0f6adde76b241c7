#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneData.h"
#include "engine/render/Renderer.h"

namespace frogtest {

// An engine with a scene built from JSON (or code) and a headless renderer of the given size.
class RenderTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;

    void Load(const std::string& json, int width = 108, int height = 192) {
        auto file = engine::SceneFile::Parse(json, "test.json");
        engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("t");
        MakeRenderer(width, height);
    }
    void MakeRenderer(int width, int height) {
        if (renderer) engine.RemoveService(renderer.get());
        renderer = engine::Renderer::CreateHeadless(width, height);
        engine.AddService(renderer.get());
    }
    engine::Rgba8 Pixel(int x, int y) { return renderer->ReadPixels().At(x, y); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = engine.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    void TearDown() override {
        if (renderer) engine.RemoveService(renderer.get());
    }
};

}  // namespace frogtest
