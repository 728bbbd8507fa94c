/*
 * Fills in a question's texts, shows either the OK button or the yes and no pair, and reports the
 * choice through the details' OnResult. Init has to come first, because until then the stored
 * details hold no action and a click does nothing.
 */
#include "builder/ConfirmationPopUp.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

SL_COMPONENT(ConfirmationPopUp);

void ConfirmationPopUp::describe(sl::Fields& f) {
    f.field("messageTxt", messageTxt);
    f.field("topHeaderTxt", topHeaderTxt);
    f.field("yesButton", yesButton);
    f.field("noButton", noButton);
    f.field("okButton", okButton);
    f.op("OnClickPositive", [this] { OnClickPositive(); });
    f.op("OnClickNegative", [this] { OnClickNegative(); });
}

void ConfirmationPopUp::Init(PopUpDetails& t, std::function<void()>) {
    // A copy is kept, so later changes to the caller's record do not alter the pending answer. A
    // second Init replaces the first question's action, answered or not.
    details_ = t;
    if (messageTxt) messageTxt->text = t.message;
    if (topHeaderTxt) topHeaderTxt->text = t.topHeader;
    gameObject().setActive(true);
    if (okButton) okButton->setActive(t.onlyOk);
    if (yesButton) yesButton->setActive(!t.onlyOk);
    if (noButton) noButton->setActive(!t.onlyOk);
}

void ConfirmationPopUp::OnClickPositive() {
    if (details_.OnResult) details_.OnResult(true);
}

void ConfirmationPopUp::OnClickNegative() {
    if (details_.OnResult) details_.OnResult(false);
}
