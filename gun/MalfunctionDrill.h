#pragma once
// A malfunction drill: the gun of a drill scene fails as one kind again and again (the second
// shot, then every `every` shots), and the line under the drill's title times each clearing,
// from the failure to the next round fired, beside the best time on this drill. The best is
// kept in the preferences ("drill best " + scene), so it outlives a restart.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

class Malfunction;

class MalfunctionDrill : public sl::Component {
  public:
    // Editor values.
    std::string kind;  // the malfunction drilled, by its script name
    int every = 3;     // shots from one failure to the next

    void onSetup() override;
    void onAfterFrame() override;
    void describe(sl::Fields& f) override;

    // How many rounds of a drill are forced: more than a player fires in one visit.
    static constexpr int kForcedShots = 3000;

  private:
    std::string bestKey() const;

    Malfunction* jam_ = nullptr;
    sl::Text* label_ = nullptr;
    int seenClearings_ = 0;
};
