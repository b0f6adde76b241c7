/*
 * Switches between a normal and a dramatic mood as platforms are assigned, and lets a fall start
 * slow motion only in the dramatic one. ToggleDrama keeps _isDrama in step with the crosshair,
 * music and red alert; StartSlowMo reads that flag and starts a routine that later restores normal
 * speed.
 */
#include "game/slowmo/DramaticJumpToggler.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/platform/Log.h"
#include "game/audio/MusicSelector.h"
#include "game/player/CrosshairColor.h"
#include "game/slowmo/RedAlert.h"
#include "game/slowmo/SlowMoToggler.h"
#include "game/ui/ExtraHardJumpShower.h"

using tavlo::slowmo::SlowMoToggler;

static engine::Registration<DramaticJumpToggler> reg("DramaticJumpToggler", [](auto& t) {
    t.Field("IsTest", &DramaticJumpToggler::IsTest)
        .Field("SlowMoTime", &DramaticJumpToggler::SlowMoTime)
        .Unit("seconds of real time")
        .Field("CrosshairColor", &DramaticJumpToggler::CrosshairColor);
});

void DramaticJumpToggler::AtCreation() {
    if (IsTest) engine::Log::Error("Disable IsTest before building!");
    if (!CrosshairColor) throw engine::NullReferenceError("CrosshairColor not set!");
}

void DramaticJumpToggler::DeclareHandlers(engine::Handlers& h) {
    h.On<&DramaticJumpToggler::ToggleDrama>(PlatformMoveAssignerEvents::OnAssign, this)
        .On<&DramaticJumpToggler::StartSlowMo>(FrogMoverEvents::OnFall, this);
}

void DramaticJumpToggler::ToggleDrama(MoveType moveType) {
    if (moveType == MoveType::Horizontal || IsTest) {
        // In a run of sideways platforms only the first gets past this check, so the notice is not
        // triggered again for the second.
        if (_isDrama) return;
        _isDrama = true;
        CrosshairColor->Dramatic();
        MusicSelector::Instance->Dramatic();
        RedAlert::Instance->Show();
        ExtraHardJumpShower::Instance->Show();
    } else {
        if (!_isDrama) return;
        _isDrama = false;
        CrosshairColor->Normal();
        MusicSelector::Instance->Normal();
        RedAlert::Instance->Hide();
    }
}

void DramaticJumpToggler::StartSlowMo(engine::Vector2) {
    if (!_isDrama) return;
    SlowMoToggler::Instance->StartSlowMo();
    StartRoutine(StopSlowMo());
}

engine::Routine DramaticJumpToggler::StopSlowMo() {
    // Counted in real time: at a time scale of 0.25, a game-time wait of 1.2 seconds would last
    // 4.8 real seconds.
    co_await engine::WaitRealSeconds(SlowMoTime);
    SlowMoToggler::Instance->StopSlowMo();
}
