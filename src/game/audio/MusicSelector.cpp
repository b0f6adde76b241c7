/*
 * Switches one AudioSource between three clips. Start-menu events choose the menu or normal piece,
 * while Normal and Dramatic can also be called from outside; each choice ends in Play, which swaps
 * the clip and starts it. Only the selector that claimed Instance binds handlers or starts the
 * first piece.
 */
#include "game/audio/MusicSelector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

using io::tavlo::startmenu::StartMenuEvents;

static engine::Registration<MusicSelector> reg("MusicSelector", [](auto& t) {
    t.Field("_normal", &MusicSelector::_normal)
        .Field("_dramatic", &MusicSelector::_dramatic)
        .Field("_startMenu", &MusicSelector::_startMenu)
        .Operation("Normal", &MusicSelector::Normal)
        .Operation("Dramatic", &MusicSelector::Dramatic);
});

void MusicSelector::AtCreation() {
    // A spare that loses the claim skips Init, so its _audio stays unset; the Instance checks
    // further down keep events and the first frame from using it.
    if (!Instance.Claim(*this)) return;
    Init();
}

void MusicSelector::Init() {
    _audio = GetComponent<engine::AudioSource>();
    if (!_normal || !_dramatic) throw engine::NullReferenceError("MusicSelector needs its normal and dramatic music!");
}

void MusicSelector::DeclareHandlers(engine::Handlers& h) {
    // A second selector, gone at the end of this frame, never listens; unbinding stays unconditional.
    if (h.Binding() && Instance.Get() != this) return;
    h.On<&MusicSelector::PlayStartMenu>(StartMenuEvents::OnShow, this)
        .On<&MusicSelector::Normal>(StartMenuEvents::OnHide, this);
}

void MusicSelector::OnFirstFrame() {
    if (Instance.Get() == this) PlayStartMenu();
}

void MusicSelector::PlayStartMenu() { Play(_startMenu); }

void MusicSelector::Normal() { Play(_normal); }

void MusicSelector::Dramatic() { Play(_dramatic); }

void MusicSelector::Play(const engine::AudioClip& clip) {
    _audio->Clip = clip;
    _audio->Play();
}
