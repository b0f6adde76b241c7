#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

// Whether a level is being played: from the start menu's hiding (or its skipping on a later load) to
// the game-over panel, in the scene where that happened. A phone's page keeps the screen awake
// meanwhile, and its back gesture then stays in the game.
class PlayState {
public:
    explicit PlayState(engine::Engine& engine);
    ~PlayState();
    PlayState(const PlayState&) = delete;
    PlayState& operator=(const PlayState&) = delete;

    bool Playing() const;

private:
    void Started();
    void Ended();

    engine::Engine& _engine;
    const engine::Scene* _scene = nullptr;  // the scene of the level in play, if any
};

}  // namespace app
