#pragma once
// The table behind generation-checked handles (`ObjectId`, `Handle`): each live item holds a
// slot; releasing it bumps the slot's generation, so a handle taken before never finds the item
// that takes the slot next.
#include <cstdint>
#include <vector>

namespace sl {

struct SlotKey {
    std::uint32_t index = 0;  // slot + 1; zero is none
    std::uint32_t generation = 0;
    friend bool operator==(SlotKey, SlotKey) = default;
};

template <class T>
class SlotTable {
  public:
    SlotKey acquire(T& item) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[slot].item = &item;
        return {slot + 1, slots_[slot].generation};
    }
    void release(SlotKey key) {
        Slot& s = slots_[key.index - 1];
        s.item = nullptr;
        ++s.generation;
        free_.push_back(key.index - 1);
    }
    // The item a key was taken for, or null once it was released.
    T* find(SlotKey key) const {
        if (key.index == 0 || key.index > slots_.size()) return nullptr;
        const Slot& s = slots_[key.index - 1];
        return s.generation == key.generation ? s.item : nullptr;
    }

  private:
    struct Slot {
        T* item = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;  // indices of released slots
};

}  // namespace sl
