#pragma once
// The gun's malfunctions. With the "Malfunctions" option on, a shot may fail at the gun's rate:
// a dud (any gun), a stovepipe, a failure to feed or a double feed (magazine guns) or a short
// stroke of the pump (the shotgun), each with its look on the gun and its clearing worked with
// the ordinary controls. Jams forced for a shot (scripts, tests, drills) come whether the option
// is on or not. One per gun scene, on the object "Malfunction": it owns the jam state. The
// firing controller, the action and the magazine ask it at the few points where a jam changes
// what they do; with no jam it answers no to each of them, so the gun works as without it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace sl {
class Button;
class GameObject;
class ParticleEmitter;
class SoundSource;
class Toggle;
}  // namespace sl

class Repertir;
class Reload;
class Shot;

class Malfunction : public sl::Component {
  public:
    enum class Kind { None, Dud, Stovepipe, FailureToFeed, DoubleFeed, ShortStroke };
    static constexpr Kind kKinds[] = {Kind::Dud, Kind::Stovepipe, Kind::FailureToFeed,
                                      Kind::DoubleFeed, Kind::ShortStroke};

    // Editor values.
    // With the option on, a shot fails once in this many on average; a gun of the roster takes
    // its "malfunctionOneIn" instead.
    int oneIn = 40;
    // Forced jams: the shot of that number since the scene started (1 is the first) fails as
    // the kind at the same place of `forcedKinds`.
    std::vector<int> forcedShots;
    std::vector<std::string> forcedKinds;

    // The state, shown to scripts and the inspector.
    std::string kind = "none";  // the jam the gun has now
    int step = 0;               // the steps of its clearing done so far
    bool enabled = false;       // the "Malfunctions" option
    int shots = 0;              // rounds that left the chamber or failed to, since the start
    std::string refusal;        // the text key of the last wrong step, while it shows
    int clearings = 0;          // jams followed by a round fired, since the start
    float lastClearing = -1;    // seconds from the last failure to the next round fired

    static inline sl::PerWorld<Malfunction*> instance;

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    static const char* nameOf(Kind k);
    // The kind of that name, or nothing for a name that is none of them.
    static bool kindNamed(const std::string& name, Kind& out);
    // Whether the gun's action can suffer the kind.
    bool fits(Kind k) const;
    Kind current() const { return kind_; }

    // Forces `name` on the next shot; false with `error` for an unknown kind or one the gun
    // cannot have.
    bool jamNextShot(const std::string& name, std::string& error);

    // The firing controller, as a round is about to fire: true when it is a dud and nothing
    // fires (the click, the hammer, the round stays).
    bool misfires();
    // The firing controller, where the recoil lets the next round rise: true when the action
    // jams instead and no round rises.
    bool jamsCycle();
    // The firing controller, once the recoil has run back: the jammed action stays out of
    // battery.
    void settleCycle();
    // The action: no round may be chambered while the jam holds the chamber.
    bool blocksChambering() const;
    // The action reached its rear (a rack, the automatic cycle) or the pump opened.
    void actionOpened();
    // The pump closed.
    void pumpClosed();
    // The slide let go at its rear: true to keep it there (the double feed's locked action).
    bool holdsActionOpen();
    // A tap on the magazine: true when the jam takes it (seating, the magazine out or in by
    // itself, or a refusal), so the ordinary change does not run.
    bool takesMagazineTap();

    // The text key of why the gun will not fire, empty while it is clear.
    std::string reasonKey() const;
    // Whether a jam may come at a coming shot: the option is on or a forced jam lies ahead,
    // and none holds the gun now.
    bool mayJam() const;
    // The text keys a jam that may come shows first, one for each kind the gun can have (empty
    // when none may come): what the labels ready before the shot.
    std::vector<std::string> upcomingReasonKeys() const;
    // The control the first-use hint points at to clear it ("rack", "reload", "pump",
    // "cock"), empty while it is clear.
    std::string hintAction() const;
    // The controls the first-use hint points at first for each jam that may come (empty when
    // none may come).
    std::vector<std::string> upcomingHintActions() const;

  private:
    std::string reasonKeyOf(Kind k, int atStep) const;
    std::string hintActionOf(Kind k, int atStep) const;
    // `of` each kind the gun can have at its first step, while a jam may come.
    std::vector<std::string> atFirstStepOfComingJams(std::string (Malfunction::*of)(Kind, int)
                                                         const) const;
    Kind rollShot();
    float nextRandom();
    void startJam(Kind k);
    void clear();
    void refuse(const char* key);
    void throwOutStuckRound();
    void showLook();
    void recordShot();
    std::string statKey(const std::string& what) const;

    Kind kind_ = Kind::None;
    Kind pending_ = Kind::None;  // rolled at the shot, shown when the action cycles
    std::uint32_t randomState_ = 1;
    double jammedAt_ = -1;         // game time of the failure, for the clearing time
    Kind timedKind_ = Kind::None;  // the kind whose clearing time runs
    double refusalUntil_ = 0;
    int seenChamber_ = 0;  // the revolver's chamber under the hammer at the dud

    Shot* shot_ = nullptr;
    Repertir* action_ = nullptr;
    Reload* magazine_ = nullptr;
    sl::Button* fireButton_ = nullptr;
    sl::Toggle* toggle_ = nullptr;
    sl::GameObject* slider_ = nullptr;
    sl::GameObject* stovepipeCase_ = nullptr;  // the case caught upright in the port
    sl::GameObject* secondRound_ = nullptr;    // the double feed's round behind the first
    sl::ParticleEmitter* throwOut_ = nullptr;  // live rounds thrown out of the action
    sl::ParticleEmitter* caseOut_ = nullptr;   // spent cases thrown out
    sl::SoundSource* dudSound_ = nullptr;
    sl::SoundSource* jamSound_ = nullptr;
    float restX_ = 0;  // the slider's rest position
    float outOfBattery_ = 0;
};
