#pragma once
// Every game event, grouped per publisher. A publisher derives from its group; a subscriber needs
// only this header. Raise only when HasSubscribers() says someone listens.
#include <cstdint>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/math/Vector.h"
#include "game/core/AimedPath.h"

namespace engine {
// A declaration is enough, since the events only pass pointers to it.
class GestureRecognizer;
}

// Handler types shared by several events.
using LandAction =
    engine::Event<engine::Vector2 /*frogLandPos*/, engine::SceneObject* /*platform*/, bool /*isLastPlatform*/>;
using NewLevelAction = engine::Event<std::int32_t /*level*/, std::int32_t /*size*/>;
using GameCountAction = engine::Event<std::int32_t /*count*/>;

struct TouchGestureEvents {
    static inline engine::Event<engine::GestureRecognizer*> OnTouch;
    static inline engine::Event<engine::GestureRecognizer*> OnTouching;
    static inline engine::Event<engine::GestureRecognizer*> OnRelease;
};

// A path travels as a shared pointer, so its segments live as long as some receiver still holds
// it.
struct VevevodMoverEvents {
    static inline engine::Event<float /*t*/> OnMove;
    static inline engine::Event<AimedPath /*path*/, float /*t*/> OnTarget;
    static inline engine::Event<AimedPath /*path*/, engine::Vector2 /*frogPos*/> OnReset;
};

// OnJump reaches sound, music and platform removal alike: JumpSound, MusicTrigger and
// PlatformDestroyer each bind it, so a change to its argument touches them all.
struct FrogMoverEvents {
    static inline engine::Event<> OnBounce;
    static inline engine::Event<engine::Vector2 /*startPos*/> OnJump;
    static inline engine::Event<engine::Vector2 /*fallPos*/> OnFall;
    static inline engine::Event<> OnFail;
};

// OnContact and OnLand share one signature, so a handler bound to the wrong one still compiles.
// ContactSound listens to the first, LandingSounds to the second.
struct FrogLandDetectorEvents {
    static inline LandAction OnContact;
    static inline engine::Event<engine::Vector2 /*frogPos*/> OnBeforeLand;
    static inline LandAction OnLand;
    static inline engine::Event<engine::Vector2 /*pos*/> OnAfterLand;
};

// OnFail also exists in FrogMoverEvents; the group name is what tells the two apart.
struct PlatformPositionerEvents {
    static inline engine::Event<engine::Vector2 /*pos*/, float /*t*/> OnSelectPos;
    static inline engine::Event<> OnFail;
};

// The platform is passed as a raw pointer. PlatformDestroyer may destroy platforms on a later
// jump, so a receiver that keeps one must allow for its end.
struct PlatformCreatorEvents {
    static inline engine::Event<engine::SceneObject* /*platform*/> OnCreate;
    static inline engine::Event<> OnRatioReset;
};

// The enumerators have fixed values because they are stored: renumbering them would change what
// existing data means.
struct PlatformMoveAssignerEvents {
    // How a created platform moves; stored as a 32-bit integer.
    enum class MoveType : std::int32_t { None = 0, Vertical = 1, Horizontal = 2 };
    static inline engine::Event<MoveType /*moveType*/> OnAssign;
};

struct PlatformMoverEvents {
    static inline engine::Event<engine::SceneObject* /*platform*/> OnMove;
};

struct PlatformStopTriggerEvents {
    static inline engine::Event<> OnStop;
};

struct RunOverTriggerEvents {
    static inline engine::Event<> OnRunOver;
};

// OnNewLevel passes two integers of one type, level first and size second; swapping them would
// compile and give LandingSounds a wrong size. OnLevelComplete drives both LevelCompleteSound and
// the pause in MusicTrigger.
struct LevelTrackerEvents {
    static inline NewLevelAction OnNewLevel;
    static inline engine::Event<> OnAfterInit;
    static inline engine::Event<engine::SceneObject* /*platform*/> OnLastPlatform;
    static inline engine::Event<> OnLevelComplete;
};

struct ScoreTrackerEvents {
    static inline engine::Event<std::int32_t /*score*/> OnIncrement;
};

namespace io::tavlo {
struct GameCounterEvents {
    static inline GameCountAction OnGameCountIncr;
};
}  // namespace io::tavlo

struct SuperlativeShowerEvents {
    static inline engine::Event<> OnShowPraise;  // a praise picture (not the level-complete one) pops up
};

struct BgStackerEvents {
    static inline engine::Event<> OnLevelChange;                      // the score reached a new background level
    static inline engine::Event<std::size_t /*stacks*/> OnAddStacks;  // stacks added: the column's length now
};

struct LevelCompleteEffectsEvents {
    static inline engine::Event<> OnShow;
};

namespace io::tavlo::startmenu {
// MusicSelector binds OnShow to the menu piece and OnHide to the normal one, so raising either
// restarts the music.
struct StartMenuEvents {
    static inline engine::Event<> OnShow;
    static inline engine::Event<> OnHide;
    static inline engine::Event<> OnHighScores;
};
}  // namespace io::tavlo::startmenu

struct GameOverUiEvents {
    static inline engine::Event<> OnShow;
};

struct CurrBgFinderEvents {
    static inline engine::Event<engine::SceneObject* /*bg*/> OnNewBg;
};

struct FreezeTutorialEvents {
    static inline engine::Event<> OnWillShow;
    static inline engine::Event<> OnBeforeFreeze;
    static inline engine::Event<> OnTap;
};

namespace settings {
struct SettingsPrivacyEvents {
    static inline engine::Event<> OnPrivacyButtonTap;
};
struct SettingsVibrationsEvents {
    static inline engine::Event<bool /*isOn*/> OnToggleVibrations;
};
}  // namespace settings

namespace loading {
struct LevelFadeInBeforeLoadEvents {
    static inline engine::Event<> OnFadeOutStart;
    static inline engine::Event<> OnFadeOutDone;
};
struct PrivacyLoadingHandlerEvents {
    static inline engine::Event<std::string /*sceneName*/> OnShowLoading;
};
}  // namespace loading
