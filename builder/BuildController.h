#pragma once
// Switches a gun scene between handling the gun and building it: drives the build canvas,
// opens and closes the part lists, labels the build button, and puts the gun back to its saved
// configuration whenever a list is left without equipping. While any of the three public flags
// is set the gun ignores its own input.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace sl {
class GameObject;
class StateMachine;
class Text;
}  // namespace sl
class SaveAndRestore;

class BuildController : public sl::Component {
  public:
    static inline sl::PerWorld<BuildController*> instance;

    sl::StateMachine* currItemAni = nullptr;
    sl::StateMachine* buildAnimator = nullptr;
    sl::Text* buildButtonTxt = nullptr;
    bool isBuilding = false;
    bool isItemsShowing = false;
    bool isItemsExtraShowing = false;
    bool isShowingExtraButton = false;
    sl::GameObject* lastExtraButon = nullptr;
    SaveAndRestore* gunSaveAndRestore = nullptr;
    sl::StateMachine* lastAnimator = nullptr;
    sl::StateMachine* lastExtraAnimator = nullptr;

    void describe(sl::Fields& f) override;
    void onCreate() override { instance = this; }
    void onFrame() override;
    void onDestroy() override;

    void ShowHideBuild();
    void ShowItemSelected(sl::StateMachine* scrollViewAnimator);
    void ShowExtraItemSeleced(sl::StateMachine* scrollViewAnimator);
    void ShowExtraButton(sl::GameObject* extraButton);

  private:
    // The list a bound call names by its object path; logs and gives none when it is missing.
    sl::StateMachine* listAt(const std::string& path, const char* operation);
    sl::GameObject* objectAt(const std::string& path, const char* operation);
    void restoreGun();
    std::string label() const;
    void setLabel(const std::string& text);
};
