/*
 * Polls the back key once a frame and, on a press, logs it and has the loading handler load the
 * main scene.
 */
#include "game/privacy/AndroidBackButtonPrivacy.h"

#include "engine/core/FieldCodecs.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "game/loading/PrivacyLoadingHandler.h"

static engine::Registration<AndroidBackButtonPrivacy> reg("AndroidBackButtonPrivacy", [](auto& t) {
    t.Field("LoadingHandler", &AndroidBackButtonPrivacy::LoadingHandler);
});

void AndroidBackButtonPrivacy::AtCreation() {
    // Checked once here because EveryFrame uses the reference without testing it.
    if (!LoadingHandler) throw engine::NullReferenceError("LoadingHandler not set!");
}

void AndroidBackButtonPrivacy::EveryFrame() {
    if (!engine::Input::BackPressed()) return;
    engine::Log::Info("back button hit");
    LoadingHandler->LoadMainScene();
}
