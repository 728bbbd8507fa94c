#pragma once
// The tile data every part panel builds: what a tile shows and whether its variant is locked
// now. Plain stored values; storing a lock is the lock store's business, not the record's.
#include <string>

#include "builder/Interfaces.h"

namespace sl {
struct Sprite;
}

class GunPartTile : public ILockChangable {
  public:
    void setLocked(bool locked) override { locked_ = locked; }
    bool locked() const override { return locked_; }
    std::string id() const override { return id_; }
    std::string name() const override { return name_; }

    std::string name_;
    const sl::Sprite* sprite = nullptr;
    std::string id_;

  private:
    bool locked_ = false;
};
