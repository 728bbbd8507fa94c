/*
 * Runs one menu button, whose `name` value decides whether it shows at all. onSetup() asks
 * shown(), which goes by the host's channel or reward setting, and the age badge then gets its
 * picture or text from showAge(). The click handlers are bound by string in describe() and pass on
 * to the host bridge, the preferences or the scene manager.
 */
#include "menus/ButtonMgr.h"

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "menus/LocalizationManager.h"
#include "menus/Progress.h"
#include "menus/RewardController.h"
#include "menus/UiSound.h"

SL_COMPONENT(ButtonMgr);

namespace {
// What the main menu's free-reward video gives, shown on the menu's gold counter.
constexpr int kFreeRewardGold = 200;
}  // namespace

// The lambdas capture this component, so the operations may be run only while it exists.
void ButtonMgr::describe(sl::Fields& f) {
    f.field("name", name);
    f.op("exit", [this] { exit(); });
    f.op("clickYS", [this] { clickYS(); });
    f.op("more", [this] { more(); });
    f.op("changeLang", [this] { changeLang(); });
    f.op("clickReward", [this] { clickReward(); });
    f.op("StartGame", [this] { StartGame(); });
}

bool ButtonMgr::shown() {
    // Each comparison asks the bridge again, as the host may answer differently.
    auto channelIs = [](const char* c) { return host::getChannel() == c; };
    // On the channel "vivo", YINSI, KEFU, AGE and EXIT show, while MOREGAME and LANG do not;
    // REWARD depends on getReward() alone. A name without a case stays hidden.
    switch (name) {
        case REWARD:
            return host::getReward();
        case MOREGAME:
            return channelIs("oppo");
        case YINSI:
            return !channelIs("none") && !channelIs("overseas");
        case KEFU:
            return channelIs("oppo") || channelIs("vivo") || channelIs("hwedu");
        case EXIT:
            return true;
        case AGE:
            return channelIs("vivo");
        case LANG:
            return channelIs("hw");
        default:
            return false;
    }
}

void ButtonMgr::onSetup() {
    // Hidden first, so a button that shown() turns down simply stays off.
    gameObject().setActive(false);
    if (!shown()) return;
    gameObject().setActive(true);
    if (name == AGE) showAge();
}

void ButtonMgr::showAge() {
    sl::Transform* img = transform().find("img");
    sl::Transform* text = transform().find("Text");
    if (!img || !text) {
        sl::Log::error(gameObject().path() +
                       ": ButtonMgr: the age badge needs \"img\" and \"Text\"");
        return;
    }
    int age = host::getAge();
    // Above 17 only the text is left showing. Otherwise the text is hidden and the image takes the
    // sprite named by the age, so 12 loads "My/Textrues/12".
    if (age > 17) {
        img->gameObject().setActive(false);
        return;
    }
    text->gameObject().setActive(false);
    if (auto* image = img->gameObject().getComponent<sl::Image>())
        image->overrideSprite = sl::Resources::sprite("My/Textrues/" + std::to_string(age));
}

void ButtonMgr::exit() {
    host::exit();
}

void ButtonMgr::clickYS() {
    host::clickYS();
}

void ButtonMgr::more() {
    host::moreGame();
}

void ButtonMgr::changeLang() {
    sl::Preferences& prefs = sl::Engine::current().preferences();
    // Any stored value other than "zh" switches to "zh", so after that the presses alternate
    // between the two. The choice is both saved and applied at once.
    std::string next = prefs.getString("lang") == "zh" ? "en" : "zh";
    prefs.setString("lang", next);
    LocalizationManager::GetInstance().setLang(next);
}

void ButtonMgr::clickReward() {
    // The gold is added in the callback, not on the click. The callback captures nothing, so it
    // does not depend on this button still existing when it runs.
    host::openVideo([] {
        sl::Log::info("激励回调成功");
        ui_sound::play(ui_sound::Cue::Reward);
        progress::addGold(kFreeRewardGold);
        ui_sound::play(ui_sound::Cue::Gold);
    });
}

void ButtonMgr::StartGame() {
    sl::SceneManager::load("Main");
    RewardController::ReportGunSelection();
}
