/*
 * Setup checks the two references and starts a one-shot task, which measures the view and the item
 * a frame later and writes equal left and right padding to the layout group.
 */
#include "flow/CenterAligner.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

SL_COMPONENT(CenterAligner);

void CenterAligner::describe(sl::Fields& f) {
    f.field("sampleTemplate", sampleTemplate);
    f.field("horizontalLayoutGroup", horizontalLayoutGroup);
}

void CenterAligner::onSetup() {
    if (!require(sampleTemplate, "its sampleTemplate") ||
        !require(horizontalLayoutGroup, "its horizontalLayoutGroup"))
        return;
    startTask(center());
}

sl::FrameTask CenterAligner::center() {
    co_await sl::nextFrame();
    auto* view = gameObject().getComponent<sl::ScrollView>();
    // With no scroll view, or one without a viewport, the object's own rectangle is measured.
    sl::RectTransform* viewport =
        view && view->viewport ? view->viewport : gameObject().getComponent<sl::RectTransform>();
    auto* item = sampleTemplate->gameObject().getComponent<sl::LayoutElement>();
    if (!require(viewport, "a ScrollView or RectTransform on the same object") ||
        !require(item, "a LayoutElement on its sampleTemplate"))
        co_return;
    // The item's width comes from its LayoutElement, not from its rectangle. A viewport of 800 and
    // an item of 201 give 400 - 100.5 = 299.5, which the cast below cuts to 299.
    float padding = viewport->canvasRect().width * 0.5f - item->preferredWidth * 0.5f;
    horizontalLayoutGroup->padding.left = static_cast<float>(static_cast<int>(padding));
    horizontalLayoutGroup->padding.right = horizontalLayoutGroup->padding.left;
}
