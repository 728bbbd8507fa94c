// Play in the browser: the page's canvas is the window and the browser calls each frame
// (requestAnimationFrame), so main returns and the game lives on with the page. A hidden tab
// pauses the game as minimising does on the desktop. The data folder and the preferences are
// files on the browser's storage (IndexedDB), copied back after every durable write.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/Runs.h"
#include "app/WindowPlay.h"
#include "engine/backend/headless/Player.h"
#include "engine/backend/headless/Script.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Preferences.h"

namespace {
// The game of this page, from the first frame until the player quits.
WindowPlay* playing = nullptr;

// The page's script (web/storage.js) copies the in-memory files to IndexedDB.
EM_JS(void, keepFilesInBrowser, (), { Module.slidelockStorage.save(); });
EM_JS(void, reportEnd, (int status), { Module.slidelockEnded(status); });

void frame() {
    playing->frame();
    if (!playing->quitRequested()) return;
    emscripten_cancel_main_loop();
    playing->engine().preferences().flush();
    int status = playing->finish();
    delete playing;
    playing = nullptr;
    reportEnd(status);
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!playing) return EM_FALSE;
    if (event->hidden) {
        emscripten_pause_main_loop();
        // The player may not come back to this tab.
        playing->engine().preferences().flush();
        sl::Log::info("hidden: paused");
    } else {
        playing->window().resume(playing->engine());
        emscripten_resume_main_loop();
        sl::Log::info("shown: playing");
    }
    return EM_FALSE;
}
}  // namespace

// What the page's tests ask the running game, from the page's script (Module.ccall).
extern "C" {
// Where a player would touch `target` (an object's name or path, as scripts name it), as
// "x y" in CSS pixels of the page; "" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* slidelock_point_of(const char* target) {
    static std::string answer;
    answer.clear();
    if (!playing) return answer.c_str();
    sl::Player player(playing->engine());
    std::optional<sl::Vec2> at = player.screenPointOf(target);
    if (!at) return answer.c_str();
    sl::Rect picture = sl::Screen::picture();
    sl::Vec2 window = playing->window().toWindow({picture.x + at->x, picture.y + at->y});
    answer = std::to_string(window.x) + " " + std::to_string(window.y);
    return answer.c_str();
}

// Checks the game as it is against `lines`, each an `expect` line of a script
// (docs/script-verbs.md): "" when they all hold, else what failed. Other verbs are refused, so
// the check plays nothing.
EMSCRIPTEN_KEEPALIVE const char* slidelock_check(const char* lines) {
    static std::string answer;
    answer.clear();
    if (!playing) return (answer = "the game is not running").c_str();
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#' &&
            line.compare(first, 7, "expect ") != 0)
            return (answer = "only expect lines are checked: " + line).c_str();
    }
    std::optional<sl::Script> script = sl::Script::parse(lines, "check", answer);
    if (script && script->run(playing->engine(), answer)) answer.clear();
    return answer.c_str();
}
}

int runInBrowser(const Options& o) {
    sl::setAfterDurableChange(keepFilesInBrowser);
    auto play = std::make_unique<WindowPlay>(o);
    std::string why;
    switch (play->start(why)) {
        case WindowPlay::Start::NoWindow:
            std::fprintf(stderr, "slidelock: %s\n", why.c_str());
            return 2;
        case WindowPlay::Start::BadInput:
            return 2;
        case WindowPlay::Start::Playing:
            break;
    }
    playing = play.release();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // 0 frames a second: at the browser's refresh. Not simulating an endless loop lets main
    // return; the runtime stays for the frames.
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}
#endif
