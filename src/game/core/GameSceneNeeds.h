#pragma once

// The components without which the game scene starts but never plays (each is reached as the one
// of its kind, or waited for), with the object that holds it in the game's own scene. A game scene
// file without one of them is refused at load, naming it.
struct GameSceneNeed {
    const char* type;    // its registered name
    const char* object;  // where the game's own scene has it
};

inline constexpr GameSceneNeed GameSceneNeeds[] = {
    {"LevelTracker", "Game"},
    {"ScoreTracker", "Game"},
    {"LastPlatformAssigner", "Game"},
    {"PlatformMoveAssigner", "Game"},
    {"io.tavlo.GameCounter", "Game"},
    {"TouchGesture", "Game"},
    {"io.tavlo.startmenu.StartMenuDidShow", "StartMenuFlag"},
    {"FrogMover", "Frog"},
    {"VevevodMover", "Vevevod"},
    {"PlatformCreator", "Platforms"},
    {"PlatformPositioner", "Probe"},
    {"BgStacker", "Backdrop"},
    {"Canvas", "Canvas"},
    {"io.tavlo.startmenu.StartMenu", "Canvas/StartMenu"},
};
