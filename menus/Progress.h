#pragma once
// The player's progress in the preference store: the gold balance, the gun unlock flags and
// the level progress. A stored value of the wrong type or out of its range reads as the
// default, with one error line per key and engine; nothing is written over it by reading.
#include <string>
#include <string_view>

namespace progress {

// Gold above this is taken for a damaged value; rewards stop adding at it.
constexpr int kMaxGold = 99'999'999;

int gold();
// Sets an int of the player's progress and writes the store now, so what the screen shows next
// is on disk before that frame ends. Every change below goes through it.
void store(std::string_view key, int value);
void addGold(int amount);
bool unlocked(std::string_view key);  // a nonzero flag
void unlock(std::string_view key);
// Takes `price` gold and sets the flag together, so a crash never takes the gold and leaves the
// gun locked. False (nothing changed) when the gold is short.
bool buy(std::string_view key, int price);
// Whether every gun a video unlocks is unlocked (the roster's video guns).
bool allVideoGunsUnlocked();
// Unlocks the first locked video gun in roster order, as a reward panel grants them; false when
// all are unlocked.
bool unlockNextVideoGun();
// An int of the store in [min, max]: absent reads `def` quietly; a bad value reads `def`
// with an error line.
int readInt(std::string_view key, int def, int min, int max);

}  // namespace progress
