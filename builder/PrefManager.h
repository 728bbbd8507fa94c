#pragma once
// The unlock state of sold-locked variants in the key-value store: "locked_" + the variant's id
// holds 1 once it has been unlocked; absent or 0 is locked.
#include <string>

class PrefManager {
  public:
    static constexpr const char* LOCKED_PREFIX = "locked_";
    static void SetLocked(const std::string& itemUniqueId, bool locked = false);
    static bool IsLocked(const std::string& itemUniqueID);
};
