#pragma once
// The share, toast, quit-question and vibration calls to the phone's host activity, used
// through its static operations only. Nothing is called when no host is attached.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Engine;
class HostActivity;
}  // namespace sl

class SocialPlugin : public sl::Component {
  public:
    // The engine's side of the bridge, and the host activity it holds. The activity is asked
    // for on each call rather than kept: a kept pointer would outlive the engine that lent it.
    static sl::Engine& jc();
    static sl::HostActivity* jo();

    static void callShareOnFacebook(const std::string& fbId);
    static void callShareOnTwitter(const std::string& twID);
    static void makeToast(const std::string& toast);
    static void alert(const std::string& message);
    static void openShareIntent(const std::string& message, const std::string& extraSub);
    static void Vibrate(int time);
    static void callShareOnGooglePlus(const std::string& gpId);
};
