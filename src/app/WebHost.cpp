#include "app/WebHost.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/GameSetup.h"
#include "app/WindowGame.h"
#include "engine/input/Input.h"
#include "engine/platform/BrowserSafeArea.h"
#include "engine/platform/BrowserWakeLock.h"
#include "engine/platform/DisplayPacer.h"
#include "engine/platform/FrameRate.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#endif

namespace app::web {

#ifndef __EMSCRIPTEN__

bool InBrowser() { return false; }
int RunInPage(const Options&, std::uint64_t) { return 1; }

#else

namespace {

struct Page {
    Options options;
    std::uint64_t seed = 0;
    std::unique_ptr<WindowGame> game;
    engine::DisplayPacer pacer;
};

// The stored settings live in IndexedDB, which every tab of the game (and its installed app) shares.
// Each copy from and to it happens under one lock all tabs respect; a save first copies the other
// tabs' writes in, so the store merges with them, and then tells the other tabs, which take them in.
// clang-format off
EM_JS(void, MountStorage, (), {
    var lockName = 'frogclimb-settings';
    var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(lockName) : null;
    var locked = function(job) {
        return navigator.locks ? navigator.locks.request(lockName, job) : job();
    };
    var sync = function(populate) {
        return new Promise(function(resolve) {
            FS.syncfs(populate, function(err) {
                if (err) console.error('frogclimb: the stored settings could not be ' + (populate ? 'read: ' : 'stored in the browser: ') + err);
                resolve();
            });
        });
    };
    var again = false;
    Module.frogStorageReady = false;
    Module.frogSaving = false;  // a save is on its way to the browser's storage
    Module.frogSaveSettings = function() {
        if (Module.frogSaving) { again = true; return; }
        Module.frogSaving = true;
        locked(async function() {
            await sync(true);
            _FrogWriteSettings();
            await sync(false);
        }).finally(function() {
            Module.frogSaving = false;
            if (channel) channel.postMessage('saved');
            if (again) { again = false; Module.frogSaveSettings(); }
        });
    };
    var takeIn = function() {
        if (!Module.frogStorageReady) return;
        locked(async function() { await sync(true); _FrogReloadSettings(); });
    };
    if (channel) channel.onmessage = takeIn;
    document.addEventListener('visibilitychange', function() { if (!document.hidden) takeIn(); });
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    locked(function() { return sync(true); }).then(function() { Module.frogStorageReady = true; });
});

EM_JS(int, StorageReady, (), { return Module.frogStorageReady ? 1 : 0; });

EM_JS(void, RequestSave, (), { Module.frogSaveSettings(); });

// The browser's back gesture or button is the game's back key. An entry of the page's own in the
// history catches it; where the game has no use for the key (its start menu, the game-over panel) the
// page goes back on, as the player asked. A browser lets back skip an entry added without the player's
// input, so the entry is added (again) at the player's next tap or key.
EM_JS(void, CatchBackGesture, (), {
    var caught = false;
    var catchNext = function() {
        if (caught) return;
        caught = true;
        history.pushState({frogclimb: "back"}, "");
    };
    ['pointerup', 'keydown'].forEach(function(type) { window.addEventListener(type, catchNext, true); });
    window.addEventListener('popstate', function(event) {
        if (event.state && event.state.frogclimb) { caught = true; return; }  // forward onto the entry again
        caught = false;
        if (!_FrogBack()) history.back();
    });
});
// clang-format on

void Frame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    try {
        if (!page->game) {
            if (!StorageReady()) return;
            OpenStore(page->options);
            engine::Store::SetSaveRequest([] { RequestSave(); });
            page->game = std::make_unique<WindowGame>(page->options, page->seed, true);
        }
        // The browser calls at the screen's rate, 90 or 120 a second on some phones; the game keeps to its own.
        if (!page->pacer.Due(emscripten_get_now() / 1000.0, engine::FrameRate::Target())) return;
        if (!page->game->Step()) emscripten_cancel_main_loop();
        engine::BrowserWakeLock::Want(page->game->LevelInPlay());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frogclimb: %s\n", e.what());
        emscripten_cancel_main_loop();
    }
}

Page* thePage = nullptr;

}  // namespace

// The back gesture of the browser; true when the game had a use for it.
extern "C" EMSCRIPTEN_KEEPALIVE int FrogBack() {
    if (!thePage || !thePage->game) return 0;
    engine::Input::PressBack();
    return thePage->game->WantsBackKey() ? 1 : 0;
}

// Called by the page under the storage's lock, with the other tabs' writes copied in.
extern "C" EMSCRIPTEN_KEEPALIVE void FrogWriteSettings() {
    try {
        engine::Store::Shared().SaveNow();  // a failure is reported by the store itself
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frogclimb: %s\n", e.what());
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void FrogReloadSettings() {
    try {
        engine::Store::Shared().Reload();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frogclimb: %s\n", e.what());
    }
}

bool InBrowser() {
    // clang-format off
    return EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; }) != 0;
    // clang-format on
}

int RunInPage(const Options& options, std::uint64_t seed) {
    auto* page = new Page{options, seed, nullptr};  // lives as long as the page
    thePage = page;
    MountStorage();
    CatchBackGesture();
    engine::BrowserSafeArea::Follow();
    emscripten_set_main_loop_arg(Frame, page, 0, 1);  // does not return: the page runs on
    return 0;
}

#endif

}  // namespace app::web
