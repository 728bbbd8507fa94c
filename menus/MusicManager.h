#pragma once
// The sound switch: the stored "music" flag mutes (0) or unmutes (1) all game audio and shows
// the matching control; any other stored value changes nothing.
#include "engine/core/Component.h"

namespace sl {
class GameObject;
}

class MusicManager : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onFrame() override;
    void setMusic(int num);

    sl::GameObject* music_on = nullptr;
    sl::GameObject* music_off = nullptr;
};
