#pragma once
// Loads the pump shotgun's tube one shell at a time, from the "Reload Button": adds a shell to
// the round count and shows a shell being pushed in. On the scene object "shotgun ammo".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectId.h"
#include "engine/core/PerWorld.h"

namespace sl {
class Button;
class GameObject;
class SoundSource;
class Transform;
}  // namespace sl

class Repertir;
class Shot;

class ShotgunAmmo : public sl::Component {
  public:
    // Editor values.
    sl::Transform* point = nullptr;  // where a loaded shell is shown
    std::string shellTemplate;  // prefab of the animated shell, with the clip "shotgun ammo in"
    float waitForSoundToPlay = 0.3f;  // delay of the shell-in sound after the tap

    static inline sl::PerWorld<ShotgunAmmo*> instance;

    bool delay = true;  // a shell may be loaded now
    Shot* shot = nullptr;
    Repertir* slider = nullptr;
    sl::GameObject* sliderGm = nullptr;
    sl::Button* reloadButton = nullptr;
    sl::SoundSource* shellInSound = nullptr;
    std::string sceneName;

    void onCreate() override;
    void onSetup() override;
    void onPhysicsStep() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void TestAnimClone();

  private:
    bool pumpClosed() const;
    sl::GameObject* copyShell();
    sl::FrameTask ReleaseDelay();
    sl::FrameTask RemoveShell(sl::ObjectId shell);
};
