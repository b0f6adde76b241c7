#pragma once
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/render/Renderer.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Rgba8& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

namespace frogtest {

// Colours equal within tol per channel (blending rounds differently by a unit here and there).
inline ::testing::AssertionResult Near(engine::Rgba8 got, engine::Rgba8 want, int tol = 2) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << got << " is not near " << want;
    return ::testing::AssertionFailure() << os.str();
}

constexpr engine::Rgba8 Red{255, 0, 0, 255};
constexpr engine::Rgba8 Green{0, 255, 0, 255};
constexpr engine::Rgba8 Blue{0, 0, 255, 255};
constexpr engine::Rgba8 Black{0, 0, 0, 255};
constexpr engine::Rgba8 White{255, 255, 255, 255};

// A camera with a blue background that shows 10 output pixels per world unit in a 108 x 192 picture.
inline const char* BlueCamera =
    R"({"name":"Cam","components":[{"type":"Camera","OrthographicSize":9.6,"BackgroundColor":[0,0,1]}]})";

// A coloured square sprite: white_pixel.svg stretched to size world units and tinted.
inline std::string Square(const std::string& name, float x, float y, float size, const std::string& color,
                          int order = 0) {
    return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) + "," + std::to_string(y) +
           R"(],"components":[{"type":"SpriteRenderer","Sprite":"sprites/white_pixel.svg","Size":[)" +
           std::to_string(size) + "," + std::to_string(size) + R"(],"Color":)" + color + R"(,"SortingOrder":)" +
           std::to_string(order) + "}]}";
}

// An engine with a scene built from JSON objects and a headless renderer.
class RenderTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;
    std::shared_ptr<engine::SceneFile> file;

    // objects: the JSON list's contents, e.g. BlueCamera + "," + Square(...), or a whole scene file.
    void Load(const std::string& objects, int width = 108, int height = 192, const std::string& templates = "") {
        std::string json = objects;
        if (objects.find(R"({"scene")") != objects.find_first_not_of(" \n\t")) {
            json = R"({"scene":"t","objects":[)" + objects + "]";
            if (!templates.empty()) json += R"(,"templates":[)" + templates + "]";
            json += "}";
        }
        file = engine::SceneFile::Parse(json, "test.json");
        auto f = file;
        engine.RegisterScene("t", [f](engine::Scene& s) { f->Build(s); });
        engine.LoadSceneNow("t");
        MakeRenderer(width, height);
    }
    void MakeRenderer(int width, int height) {
        if (renderer) engine.RemoveService(renderer.get());
        renderer = engine::Renderer::CreateHeadless(width, height);
        engine.AddService(renderer.get());
    }
    engine::Rgba8 Pixel(int x, int y) {
        renderer->DrawFrame();
        return renderer->ReadPixels().At(x, y);
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = engine.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    void TearDown() override {
        if (renderer) engine.RemoveService(renderer.get());
    }
};

}  // namespace frogtest
