#pragma once
// The phone's side of a run: the host activity and the ad network the command line asks for,
// attached to the engine for as long as this lives. A headless run records the host's calls
// and answers them from the options; a windowed run, or --host simulated, attaches the visible
// stand-in, whose screens the engine draws. --host none runs off the phone.
#include <memory>

#include "app/Options.h"

namespace CLI {
class App;
}
namespace sl {
class Engine;
class RecordingHost;
class SimulatedHost;
class SimulatedAds;
}  // namespace sl

// The options of this file's part of the command line.
void addStandInOptions(CLI::App& cli, Options& o);

class StandIns {
  public:
    StandIns(const Options& o, sl::Engine& engine, bool windowed);
    ~StandIns();
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    // The visible host, when one is attached.
    sl::SimulatedHost* simulatedHost() const;

  private:
    sl::Engine& engine_;
    std::unique_ptr<sl::RecordingHost> host_;
    std::unique_ptr<sl::SimulatedAds> ads_;
};
