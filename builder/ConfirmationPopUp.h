#pragma once
// A yes/no (or OK-only) question. The answer goes to the details' result action; hiding the
// pop-up is left to the scene's button wiring.
#include <functional>
#include <string>

#include "builder/Interfaces.h"
#include "engine/core/Component.h"

namespace sl {
class Text;
}

// What the pop-up shows (ConfirmationPopUp::PopUpDetails).
struct PopUpDetails {
    std::string message;
    std::string topHeader;
    std::function<void(bool)> OnResult;  // true for yes (or OK), false for no
    bool onlyOk = false;                 // one OK button instead of yes and no
};

class ConfirmationPopUp : public sl::Component, public IInitUI<PopUpDetails> {
  public:
    using PopUpDetails = ::PopUpDetails;

    void describe(sl::Fields& f) override;
    sl::GameObject& sceneObject() const override { return gameObject(); }
    sl::Transform& transform() const override { return Component::transform(); }
    PopUpDetails* tile() override { return &details_; }
    void Init(PopUpDetails& t, std::function<void()> clicked = {}) override;
    void OnClickPositive();
    void OnClickNegative();

    sl::Text* messageTxt = nullptr;
    sl::Text* topHeaderTxt = nullptr;
    sl::GameObject* yesButton = nullptr;
    sl::GameObject* noButton = nullptr;
    sl::GameObject* okButton = nullptr;

  private:
    PopUpDetails details_;
};
