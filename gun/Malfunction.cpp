#include "gun/Malfunction.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/content/ScriptShorthands.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Reload.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "menus/GunRoster.h"

SL_COMPONENT(Malfunction);

// Scripts force the next shot's jam: `jam stovepipe`.
[[maybe_unused]] static const bool kJamVerb =
    sl::addScriptShorthand({"jam",
                            "jam KIND (dud, stovepipe, failure-to-feed, double-feed, short-stroke)",
                            {"set", "Malfunction", "Malfunction.jam"},
                            1});

namespace {

using Kind = Malfunction::Kind;

sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

struct Odds {
    Kind kind;
    float share;  // of the failures of that action
};
// Which jams each action meets and how often among its failures: rounds that do not go off
// come with every action; a magazine gun's cycle fails most often at the ejection.
constexpr Odds kRevolverOdds[] = {{Kind::Dud, 1.0f}};
constexpr Odds kPumpOdds[] = {{Kind::Dud, 0.4f}, {Kind::ShortStroke, 0.6f}};
constexpr Odds kMagazineOdds[] = {{Kind::Dud, 0.25f},
                                  {Kind::Stovepipe, 0.35f},
                                  {Kind::FailureToFeed, 0.25f},
                                  {Kind::DoubleFeed, 0.15f}};

// The double feed's clearing, step by step.
enum DoubleFeedStep { Jammed, LockedBack, MagazineOut, RackedOnce, RackedTwice, MagazineIn };

// How long the text of a refused step stays under the fire button, seconds of real time.
constexpr double kRefusalSeconds = 2.5;
// How far a stovepiped or double-fed action stands out of battery, of its full travel.
constexpr float kOutOfBattery = 0.12f;
// Above the gun's body, so what sticks out of the port shows.
constexpr int kArtOrder = 100;

}  // namespace

void Malfunction::describe(sl::Fields& f) {
    f.field("oneIn", oneIn);
    f.field("forcedShots", forcedShots);
    f.field("forcedKinds", forcedKinds);
    f.field("kind", kind);
    f.field("step", step);
    f.field("enabled", enabled);
    f.field("shots", shots);
    f.field("refusal", refusal);
    f.field("clearings", clearings);
    f.field("lastClearing", lastClearing);
    // Scripts force the next shot's jam by writing its kind here (`jam KIND`).
    f.custom("jam", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_string()) {
            error = "a malfunction is named by a word, e.g. stovepipe";
            return false;
        }
        return jamNextShot(v.get<std::string>(), error);
    });
}

const char* Malfunction::nameOf(Kind k) {
    switch (k) {
        case Kind::Dud:
            return "dud";
        case Kind::Stovepipe:
            return "stovepipe";
        case Kind::FailureToFeed:
            return "failure-to-feed";
        case Kind::DoubleFeed:
            return "double-feed";
        case Kind::ShortStroke:
            return "short-stroke";
        default:
            return "none";
    }
}

bool Malfunction::kindNamed(const std::string& name, Kind& out) {
    for (Kind k : Malfunction::kKinds)
        if (name == nameOf(k)) return out = k, true;
    return false;
}

bool Malfunction::fits(Kind k) const {
    if (!shot_) return false;
    switch (k) {
        case Kind::Dud:
            return !shot_->isLauncher;
        case Kind::ShortStroke:
            return shot_->isShotgun;
        case Kind::None:
            return false;
        default:
            return magazine_ != nullptr;
    }
}

void Malfunction::onCreate() {
    instance = this;
}

void Malfunction::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Malfunction::onSetup() {
    sl::GameObject* parts = partsRoot();
    shot_ = require(componentOn<Shot>(parts), "the parts root with a Shot");
    action_ = require(componentOn<Repertir>(parts), "the parts root with a Repertir");
    toggle_ = require(componentOn<sl::Toggle>(sl::GameObject::find("Malfunctions Toggle")),
                      "the toggle \"Malfunctions Toggle\"");
    fireButton_ = require(componentOn<sl::Button>(sl::GameObject::find("Fire Button")),
                          "the button \"Fire Button\"");
    slider_ = require(sl::GameObject::findWithTag("slider"), "the slider (tag \"slider\")");
    throwOut_ =
        require(componentOn<sl::ParticleEmitter>(sl::GameObject::findWithTag("eject bullet")),
                "the particle emitter tagged \"eject bullet\"");
    caseOut_ = require(componentOn<sl::ParticleEmitter>(sl::GameObject::findWithTag("eject shell")),
                       "the particle emitter tagged \"eject shell\"");
    // The gun's rate is in the roster; a scene that is no gun of the roster (a drill) gives its
    // own.
    const roster::Gun* gun = roster::byScene(sl::SceneManager::activeSceneName());
    if (gun && gun->malfunctionOneIn > 0) oneIn = gun->malfunctionOneIn;
    if (oneIn < 1) require<Shot>(nullptr, "a oneIn of at least 1");
    if (inert()) return;
    magazine_ = componentOn<Reload>(parts);
    restX_ = slider_->transform().localPosition().x;
    outOfBattery_ = kOutOfBattery * action_->horizontalLimitSet;

    enabled = prefs().getInt("malfunctions", 0) == 1;
    toggle_->setIsOnWithoutNotify(enabled);
    toggle_->onValueChanged.addListener(*this, [this](bool on) {
        enabled = on;
        prefs().setInt("malfunctions", on ? 1 : 0);
    });

    // A stream of its own, so that the shot's sound variation is the same with or without it.
    const std::string scene = sl::SceneManager::activeSceneName();
    randomState_ = static_cast<std::uint32_t>(sl::Engine::current().options().seed ^
                                              std::hash<std::string>{}(scene + " malfunction")) |
                   1u;
    dudSound_ = &gameObject().addComponent<sl::SoundSource>();
    dudSound_->clip = "dud";
    jamSound_ = &gameObject().addComponent<sl::SoundSource>();
    jamSound_->clip = "jam";
}

void Malfunction::onFrame() {
    if (inert()) return;
    if (!refusal.empty() && sl::Time::realTime() >= refusalUntil_) refusal.clear();
    // A revolver's dud clears when the cylinder turns on to the next chamber.
    if (kind_ == Kind::Dud && shot_->isRevolver && shot_->curPosCount != seenChamber_) clear();
    showLook();
}

float Malfunction::nextRandom() {
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return static_cast<float>(randomState_ >> 8) / 16777216.0f;
}

Malfunction::Kind Malfunction::rollShot() {
    ++shots;
    for (std::size_t i = 0; i < forcedShots.size() && i < forcedKinds.size(); ++i) {
        Kind k;
        if (forcedShots[i] == shots && kindNamed(forcedKinds[i], k) && fits(k)) return k;
    }
    if (!enabled || nextRandom() * static_cast<float>(oneIn) >= 1.0f) return Kind::None;
    const float pick = nextRandom();
    auto choose = [pick](const auto& odds) {
        float sum = 0;
        for (const Odds& o : odds)
            if (pick < (sum += o.share)) return o.kind;
        return odds[0].kind;
    };
    if (shot_->isRevolver) return choose(kRevolverOdds);
    if (shot_->isShotgun) return choose(kPumpOdds);
    return magazine_ ? choose(kMagazineOdds) : Kind::Dud;
}

bool Malfunction::jamNextShot(const std::string& name, std::string& error) {
    Kind k;
    if (!kindNamed(name, k)) {
        error = "no malfunction \"" + name +
                "\": dud, stovepipe, failure-to-feed, double-feed or short-stroke";
        return false;
    }
    if (!fits(k)) {
        error = std::string("this gun has no ") + nameOf(k);
        return false;
    }
    forcedShots.push_back(shots + 1);
    forcedKinds.push_back(name);
    return true;
}

bool Malfunction::misfires() {
    if (inert() || kind_ != Kind::None) return false;
    pending_ = Kind::None;
    const Kind k = rollShot();
    if (k != Kind::Dud) {
        pending_ = k;
        recordShot();
        return false;
    }
    startJam(Kind::Dud);
    dudSound_->play();
    shot_->canFire = false;
    shot_->readyToFire = false;
    if (shot_->isRevolver) {
        // The dead round stays in its chamber and counts no more; the hammer falls on it.
        shot_->spoilChamber();
        shot_->loseRound();
        seenChamber_ = shot_->curPosCount;
        action_->startTaskByName("HammerAttack");
    } else {
        fireButton_->interactable = false;
    }
    return true;
}

bool Malfunction::jamsCycle() {
    const Kind k = pending_;
    if (inert() || k == Kind::None || k == Kind::ShortStroke) return false;
    pending_ = Kind::None;
    // With no round left to feed, or the magazine out, the action has nothing to jam on.
    if (shot_->countt <= 0 || shot_->magOut) return false;
    startJam(k);
    jamSound_->play();
    shot_->readyToFire = false;
    fireButton_->interactable = false;
    // The chamber holds nothing the next pull could throw out as a round.
    action_->firstTimeRep = false;
    action_->PrviReload = false;
    shot_->chamberRound()->setActive(k == Kind::DoubleFeed);
    return true;
}

void Malfunction::settleCycle() {
    if (kind_ != Kind::Stovepipe && kind_ != Kind::DoubleFeed) return;
    sl::Transform& t = slider_->transform();
    sl::Vec3 at = t.localPosition();
    t.setLocalPosition({restX_ - outOfBattery_, at.y, at.z});
}

bool Malfunction::blocksChambering() const {
    if (pending_ == Kind::ShortStroke) return true;
    switch (kind_) {
        case Kind::FailureToFeed:
            return step < 1;
        case Kind::DoubleFeed:
            return step < MagazineIn;
        case Kind::ShortStroke:
            return step < 1;
        default:
            return false;
    }
}

void Malfunction::actionOpened() {
    switch (kind_) {
        case Kind::Dud:
            // The action throws the dead round out whole, as it throws out a live one.
            if (!shot_->isRevolver) clear();
            break;
        case Kind::Stovepipe:
            caseOut_->play();
            clear();
            break;
        case Kind::FailureToFeed:
            if (step < 1)
                refuse("jam refused seat");
            else
                clear();
            break;
        case Kind::DoubleFeed:
            if (step == Jammed) {
                step = LockedBack;
            } else if (step == MagazineOut || step == RackedOnce) {
                throwOutStuckRound();
                ++step;
            } else if (step == MagazineIn) {
                clear();
            }
            break;
        case Kind::ShortStroke:
            step = 1;
            break;
        default:
            break;
    }
}

void Malfunction::pumpClosed() {
    if (pending_ == Kind::ShortStroke) {
        pending_ = Kind::None;
        startJam(Kind::ShortStroke);
        jamSound_->play();
        // The stroke stopped short of the chamber: the next pull has nothing to throw out.
        action_->firstTimeRep = false;
        fireButton_->interactable = false;
    } else if (kind_ == Kind::ShortStroke && step == 1) {
        clear();
    }
}

bool Malfunction::holdsActionOpen() {
    if (kind_ != Kind::DoubleFeed || step != LockedBack) return false;
    const float rear = -Repertir::horizontalLimitDefault;
    if (slider_->transform().localPosition().x <= rear) return true;
    step = Jammed;
    refuse("jam refused hold");
    return false;
}

bool Malfunction::takesMagazineTap() {
    if (inert() || !magazine_) return false;
    if (kind_ == Kind::FailureToFeed) {
        if (step < 1) {
            magazine_->PlaySoundIn();
            step = 1;
        }
        return true;
    }
    if (kind_ != Kind::DoubleFeed) return false;
    switch (step) {
        case Jammed:
            refuse("jam refused lock");
            break;
        case LockedBack:
            magazine_->startTask(magazine_->MagazineOutCor());
            action_->releaseHeldAction();
            step = MagazineOut;
            break;
        case MagazineOut:
        case RackedOnce:
            refuse("jam refused racks");
            break;
        case RackedTwice:
            magazine_->startTask(magazine_->MagazineInCor());
            step = MagazineIn;
            break;
        default:
            break;
    }
    return true;
}

void Malfunction::throwOutStuckRound() {
    // The chambered round comes out first, then the one jammed behind it; each is lost.
    sl::GameObject* round = shot_->chamberRound();
    sl::GameObject* stuck = round->activeSelf() ? round : secondRound_;
    if (stuck) stuck->setActive(false);
    throwOut_->playbackSpeed = 1;
    throwOut_->play();
    shot_->loseRound();
}

std::string Malfunction::reasonKey() const {
    if (!refusal.empty()) return refusal;
    return reasonKeyOf(kind_, step);
}

bool Malfunction::mayJam() const {
    if (kind_ != Kind::None) return false;
    if (enabled) return true;
    for (int forced : forcedShots)
        if (forced > shots) return true;
    return false;
}

std::vector<std::string> Malfunction::upcomingReasonKeys() const {
    return atFirstStepOfComingJams(&Malfunction::reasonKeyOf);
}

std::vector<std::string> Malfunction::atFirstStepOfComingJams(std::string (Malfunction::*of)(Kind,
                                                                                             int)
                                                                  const) const {
    std::vector<std::string> out;
    if (!mayJam()) return out;
    for (Kind k : kKinds)
        if (fits(k)) out.push_back((this->*of)(k, 0));
    return out;
}

std::string Malfunction::reasonKeyOf(Kind k, int atStep) const {
    switch (k) {
        case Kind::Dud:
            return shot_->isRevolver  ? "jam dud revolver"
                   : shot_->isShotgun ? "jam dud pump"
                                      : "jam dud";
        case Kind::Stovepipe:
            return "jam stovepipe";
        case Kind::FailureToFeed:
            return atStep < 1 ? "jam feed" : "jam feed seated";
        case Kind::DoubleFeed: {
            static const char* const kSteps[] = {"jam double",        "jam double locked",
                                                 "jam double out",    "jam double out",
                                                 "jam double racked", "jam double in"};
            return kSteps[atStep];
        }
        case Kind::ShortStroke:
            return "jam short";
        default:
            return "";
    }
}

std::string Malfunction::hintAction() const {
    return hintActionOf(kind_, step);
}

std::vector<std::string> Malfunction::upcomingHintActions() const {
    return atFirstStepOfComingJams(&Malfunction::hintActionOf);
}

std::string Malfunction::hintActionOf(Kind k, int atStep) const {
    switch (k) {
        case Kind::Dud:
            return shot_->isRevolver ? "cock" : shot_->isShotgun ? "pump" : "rack";
        case Kind::Stovepipe:
            return "rack";
        case Kind::FailureToFeed:
            return atStep < 1 ? "reload" : "rack";
        case Kind::DoubleFeed:
            return atStep == LockedBack || atStep == RackedTwice ? "reload" : "rack";
        case Kind::ShortStroke:
            return "pump";
        default:
            return "";
    }
}

void Malfunction::startJam(Kind k) {
    kind_ = k;
    kind = nameOf(k);
    step = 0;
    jammedAt_ = sl::Time::gameTime();
    timedKind_ = k;
    if (enabled) prefs().setInt(statKey("met"), prefs().getInt(statKey("met")) + 1);
    showLook();
}

void Malfunction::clear() {
    kind_ = Kind::None;
    kind = nameOf(kind_);
    step = 0;
    refusal.clear();
    if (enabled) prefs().setInt(statKey("cleared"), prefs().getInt(statKey("cleared")) + 1);
    showLook();
}

void Malfunction::refuse(const char* key) {
    refusal = key;
    refusalUntil_ = sl::Time::realTime() + kRefusalSeconds;
}

void Malfunction::recordShot() {
    if (enabled) prefs().setInt(statKey("rounds"), prefs().getInt(statKey("rounds")) + 1);
    if (timedKind_ == Kind::None) return;
    // The clearing is timed from the failure to the next round that fires.
    lastClearing = static_cast<float>(sl::Time::gameTime() - jammedAt_);
    ++clearings;
    const Kind timed = timedKind_;
    timedKind_ = Kind::None;
    if (!enabled) return;
    const std::string best = statKey(std::string("best ") + nameOf(timed));
    const float before = prefs().getFloat(best, -1);
    if (before < 0 || lastClearing < before) prefs().setFloat(best, lastClearing);
}

std::string Malfunction::statKey(const std::string& what) const {
    return "malfunction " + sl::SceneManager::activeSceneName() + " " + what;
}

void Malfunction::showLook() {
    const bool stovepipe = kind_ == Kind::Stovepipe;
    const bool doubleFeed = kind_ == Kind::DoubleFeed && step < RackedTwice;
    const bool coming = mayJam();
    // Made once a jam that shows them may come, beside the gun rather than in its part tree, so
    // that a gun that can never jam has exactly the objects it always had. Until the jam shows
    // them they are only readied, where they would show, so its first frame rasterizes nothing.
    auto make = [this](sl::GameObject*& art, const char* name, const std::string& sprite) {
        if (art) return;
        art = &gameObject().scene()->createObject(name, &transform());
        art->setOrder(kArtOrder);
        art->addComponent<sl::SpriteRenderer>().spritePath = sprite;
        art->setActive(false);
    };
    // Drawn with the sprites of the case and the round the action throws out.
    auto spriteOf = [](const sl::ParticleEmitter* e) {
        return e->bursts.empty() ? std::string() : e->bursts.front().sprite;
    };
    if (stovepipe || (coming && fits(Kind::Stovepipe)))
        make(stovepipeCase_, "stovepipe case", spriteOf(caseOut_));
    if (doubleFeed || (coming && fits(Kind::DoubleFeed)))
        make(secondRound_, "double-fed round", spriteOf(throwOut_));
    // The case stands upright in the ejection port; the second round rides up behind the first.
    auto place = [this](sl::GameObject* art, sl::Vec3 offset, float degrees) {
        sl::Transform& from = shot_->chamberRound()->transform();
        art->transform().setPosition(from.transformPoint(offset));
        art->transform().setRotation(from.rotation() * sl::Quat::euler(0, 0, degrees));
        art->transform().setLocalScale(from.lossyScale());
    };
    auto readiedOnly = [](sl::GameObject* art, bool readied) {
        art->getComponent<sl::SpriteRenderer>()->onlyReadied = readied;
    };
    if (stovepipeCase_) {
        if (stovepipe || coming) place(stovepipeCase_, {0.1f, 0.25f, 0}, 70);
        stovepipeCase_->setActive(stovepipe || coming);
        readiedOnly(stovepipeCase_, !stovepipe);
    }
    if (secondRound_) {
        if (doubleFeed || coming) place(secondRound_, {-0.25f, 0.2f, 0}, 12);
        if (!doubleFeed || step < MagazineOut) secondRound_->setActive(doubleFeed || coming);
        readiedOnly(secondRound_, !doubleFeed);
    }
}
