#pragma once
// A tile panel paged by a step scroller: the centred tile is the current index, the equipped
// one the selection index, stored in the key-value store under the scene's name followed by
// the panel object's name (read from the store every time, never cached). A tap on the centred
// tile equips it, or, when it is locked, offers it for a rewarded video and unlocks it.
#include <memory>
#include <string>

#include "bridges/Host.h"
#include "builder/GlobalHandler.h"
#include "builder/ScrollTilePanel.h"
#include "builder/StepScroller.h"
#include "engine/core/FrameTask.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "persistence/DataManager.h"

template <class T>
class ScrollTilePanelWithStepScroller : public ScrollTilePanel<T>, public IShowHideable {
    using Base = ScrollTilePanel<T>;

  public:
    StepScroller* stepScroller = nullptr;
    std::vector<sl::GameObject*> equipedAndNonEqupiedGos;

    void describe(sl::Fields& f) override {
        Base::describe(f);
        f.field("stepScroller", stepScroller);
        f.field("equipedAndNonEqupiedGos", equipedAndNonEqupiedGos);
        f.field("currentIndex", _currentIndex);
    }

    bool isShowing() const override { return isShowing_; }
    int currentIndex() const { return _currentIndex; }
    void setCurrentIndex(int index) {
        _currentIndex = index;
        showEquippedMarks();
    }
    int selectionIndex() const { return DataManager::GetInt(selectionKey(), 0); }
    void setSelectionIndex(int index) {
        // Opening a list stores the selection again: an unchanged value costs no disk write.
        std::string key = selectionKey();
        if (!DataManager::HasKey(key) || DataManager::GetInt(key, 0) != index)
            DataManager::SetInt(key, index);
        showEquippedMarks();
    }
    std::string selectionKey() const {
        return sl::SceneManager::activeSceneName() + this->gameObject().name();
    }

    void onCreate() override {
        if (!stepScroller) stepScroller = this->gameObject().template getComponent<StepScroller>();
        Base::onCreate();
    }
    void onEnable() override {
        if (stepScroller)
            subscription_ = stepScroller->OnSelectionChanged.add(
                [this](int index) { OnSelectionChanged(index); });
    }
    void onDisable() override {
        if (stepScroller) stepScroller->OnSelectionChanged.remove(subscription_);
    }

    virtual void OnSelectionChanged(int index) {
        if (isShowing_) setCurrentIndex(index);
    }

    // False when the centred tile is the equipped one already.
    virtual bool CommitSelection() {
        if (selectionIndex() == currentIndex()) return false;
        setSelectionIndex(currentIndex());
        return true;
    }

    void OnShow() override {
        isShowing_ = true;
        int stored = selectionIndex();
        if (stepScroller) stepScroller->SetPostion(stored, false);
        SetSelectedIndexAtStart();
        // A stored index that disagreed with the part on the gun was just mended: centre the
        // part the gun wears, or the list would mark a different tile as equipped.
        if (stepScroller && selectionIndex() != stored)
            stepScroller->SetPostion(selectionIndex(), false);
        setCurrentIndex(selectionIndex());
    }
    virtual void SetSelectedIndexAtStart() {}
    void OnHide() override { isShowing_ = false; }

    void CreateItems(std::vector<std::shared_ptr<T>> list) override {
        Base::CreateItems(std::move(list));
        if (!stepScroller) return;
        stepScroller->RequestToSetup();
        if (this->enabled()) this->startTask(PageToSelection());
    }

    void OnItemClicked(T& tile) override {
        if (!tile.locked()) {
            CommitSelection();
            return;
        }
        sl::Handle<ScrollTilePanelWithStepScroller> self(this);
        T* unlocked = &tile;
        host::openVideo([self, unlocked] {
            auto* panel = self.get();
            if (!panel) return;  // the panel went with its scene
            sl::Log::info("解锁装备：" + unlocked->id());
            GlobalHandler::SetItemLocked(*unlocked, false);
            unlocked->setLocked(false);
            if (auto* view = dynamic_cast<IRefreshable*>(panel->GetUITileForTile(unlocked)))
                view->Refresh();
            panel->showEquippedMarks();
        });
    }

  protected:
    // The tile at `index`, or none outside the list.
    T* tileAt(int index) const {
        if (index < 0 || index >= static_cast<int>(this->tiles.size())) return nullptr;
        return this->tiles[index].get();
    }

  private:
    sl::FrameTask PageToSelection() {
        co_await sl::endOfFrame();
        int stored = selectionIndex();
        if (!tileAt(stored))
            sl::Log::info("\"" + selectionKey() + "\" holds " + std::to_string(stored) +
                          ", not one of the " + std::to_string(this->tiles.size()) +
                          " tiles: no tile is shown as equipped");
        stepScroller->SetPostion(stored, false);
    }

    void showEquippedMarks() {
        if (equipedAndNonEqupiedGos.size() != 2 || !equipedAndNonEqupiedGos[0] ||
            !equipedAndNonEqupiedGos[1])
            return;
        bool equipped = currentIndex() == selectionIndex();
        if (!equipped)
            if (auto* label =
                    equipedAndNonEqupiedGos[1]->template getComponentInChildren<sl::Text>(true)) {
                T* tile = tileAt(currentIndex());
                label->text = tile && tile->locked() ? "Tap To Unlock" : "Tap To Equiped";
            }
        equipedAndNonEqupiedGos[0]->setActive(equipped);
        equipedAndNonEqupiedGos[1]->setActive(!equipped);
    }

    int _currentIndex = 0;
    bool isShowing_ = false;
    int subscription_ = -1;
};
