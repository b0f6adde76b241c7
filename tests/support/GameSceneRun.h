#pragma once
// The real game scene (assets/scenes/game.json) over a store in memory, for tests of its make-up.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/store/Store.h"
#include "game/ui/StartMenu.h"

struct GameSceneRun {
    engine::Engine engine;
    engine::TouchService touches{engine};  // the game's tap recognizer needs it, as in the app

    explicit GameSceneRun(int storedLevel = 0) {
        engine::Store::OpenInMemory();
        if (storedLevel) engine::Store::Shared().SetInt("LevelKey", storedLevel);
        engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
        engine.LoadSceneNow("game");
        engine.Frame(1.0 / 60.0);  // the first frame shows the start menu
    }
    // Presses the menu's play control, as the player does.
    void Play() {
        io::tavlo::startmenu::StartMenu::Instance->HideMenuAndPlay();
        engine.Frame(1.0 / 60.0);
    }
    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* o = engine.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path + " in the game scene");
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Obj(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
};
