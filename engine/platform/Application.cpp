#include "engine/platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/platform/HostActivity.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace sl {
namespace {
#ifdef __EMSCRIPTEN__
// In the page's own new tab, with no way back to this one (noopener).
EM_JS(void, openInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

void launch(const std::string& url) {
    openInNewTab(url.c_str());
}
#else
void launch(const std::string& url) {
    // The link is one argument of xdg-open: no shell ever sees it.
    pid_t pid;
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::error("could not start xdg-open for " + url);
        return;
    }
    // Reaped in the background so no zombie stays; xdg-open returns at once.
    int status;
    waitpid(pid, &status, WNOHANG);
}
#endif

Application& app() {
    return Current<Application>::get();
}

bool isWebLink(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}
}  // namespace

void Application::quit() {
    app().requestQuit_();
}
bool Application::isEditor() {
    return app().devMode_;
}
bool Application::hostAttached() {
    return app().host != nullptr;
}
bool Application::testMode() {
    return app().testModeOn;
}
const std::filesystem::path& Application::persistentDataPath() {
    return app().dataFolder_;
}

void Application::openURL(const std::string& url) {
    Application& a = app();
    if (!isWebLink(url)) {
        if (a.host && a.host->offerLink(url)) {
            Log::info("not opened on the desktop: " + url);
            return;
        }
        Log::error("refused to open \"" + url + "\": only http and https links are opened");
        return;
    }
    a.openedUrls.push_back(url);
    Log::info("open URL " + url);
    if (a.launchBrowser) launch(url);
}

}  // namespace sl
