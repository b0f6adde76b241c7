/*
 * Runs the game inside a browser page; in builds without Emscripten it only answers that there is
 * no browser. RunInPage starts loading the stored settings and hands a Page to the main loop.
 * Frame returns early until the load is done, then opens the store and the game once and steps the
 * game until it ends or throws.
 */
#include "app/WebHost.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/GameSetup.h"
#include "app/WindowGame.h"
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
};

// clang-format off
EM_JS(void, MountStorage, (), {
    Module.frogStorageReady = false;
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    FS.syncfs(true, function(err) {
        if (err) console.warn('frogclimb: the stored settings could not be read: ' + err);
        // Set after a failed read too; otherwise Frame would wait for ever.
        Module.frogStorageReady = true;
    });
});

EM_JS(int, StorageReady, (), { return Module.frogStorageReady ? 1 : 0; });

// IDBFS works in memory; syncfs with false copies its files to the browser's database, so it has
// to run after a save.
EM_JS(void, WriteStorage, (), {
    FS.syncfs(false, function(err) {
        if (err) console.error('frogclimb: the settings could not be stored in the browser: ' + err);
    });
});
// clang-format on

void Frame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    try {
        if (!page->game) {
            if (!StorageReady()) return;
            // Opened before the load was done, the store would miss the settings kept by the
            // browser.
            OpenStore(page->options);
            engine::Store::SetAfterSave([] { WriteStorage(); });
            page->game = std::make_unique<WindowGame>(page->options, page->seed, true);
        }
        if (!page->game->Step()) emscripten_cancel_main_loop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frogclimb: %s\n", e.what());
        emscripten_cancel_main_loop();
    }
}

}  // namespace

bool InBrowser() {
    // clang-format off
    return EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; }) != 0;
    // clang-format on
}

int RunInPage(const Options& options, std::uint64_t seed) {
    auto* page = new Page{options, seed, nullptr};  // lives as long as the page
    MountStorage();
    // 0 leaves the frame rate to the browser; 1 leaves this function by a JavaScript exception, so
    // page must not be a local object.
    emscripten_set_main_loop_arg(Frame, page, 0, 1);  // does not return: the page runs on
    return 0;
}

#endif

}  // namespace app::web
