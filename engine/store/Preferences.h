#pragma once
// The persistent preference store: typed int, float and string values by key, kept in one JSON
// file. Changes live in memory and are written together, atomically: by the engine at the end
// of the frame they were made in (at most one write a second while they keep coming, as while
// a slider is dragged), on quit, on focus loss, and when a caller needs them on disk now
// (flush).
#include <filesystem>
#include <future>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {

class Preferences {
  public:
    // Deeper nesting than this is not a preference file: the writer would recurse through it.
    static constexpr int kMaxDepth = 64;
    // The shortest time between two writes at the end of frames, seconds.
    static constexpr double kWriteInterval = 1.0;

    // Loads `file`, removing what interrupted writes left beside it. A missing file is an empty
    // store. A file that is not a JSON object, or that nests deeper than kMaxDepth, is moved
    // aside to "<file>.corrupt" (or ".corrupt.1", ".corrupt.2", ... when older copies are
    // there: they are kept) with an error line, and the store starts empty; a file that exists
    // but cannot be read is never written over.
    explicit Preferences(std::filesystem::path file);
    // Writes what is still pending.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A key holding another type reads as absent (the default), like any typed store; so does
    // a float that is not finite or does not fit a float.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;

    // A change is kept in memory and written with the next flush; setting the value a key
    // already holds changes nothing. False when the store cannot write at present (its last
    // write failed, or its file could not be read at start): the change then waits for the
    // next write that succeeds. Non-finite floats are stored as null, so read back as absent.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);
    bool deleteAll();

    // Writes pending changes now; false when that write failed, and the changes stay pending.
    // A failure is logged, once for a run of failed tries; the first write that succeeds again
    // says so.
    bool flush();
    // The end of a frame at `realTime` seconds: writes pending changes unless the last write
    // (or failed try) was less than kWriteInterval ago, so a failing disk costs one try a
    // second.
    void flushAtEndOfFrame(double realTime);
    // For what the frame being made will show (the player's gold): written now, or with writes
    // behind on its way now, to be on disk before the frame is shown (the engine waits for it
    // with landBeforeShown), so no frame shows what a crash could take back. False when the
    // write failed (or, behind, could not start), as for flush.
    bool flushBeforeShown();
    // Waits for a write flushBeforeShown sent behind, if one is on its way.
    void landBeforeShown();
    // The whole store, written now whether or not anything changed.
    bool save(std::string* error);
    // With `on`, the writes at the ends of frames are made on a thread of their own, so that no
    // frame waits for the disk: the frame's values are handed over whole and written as every
    // write is, atomically and flushed to disk. Everything else that writes (flush, save, the
    // destructor) first waits for the write on its way, and a failed one is told, and its
    // changes kept pending, at the next end of a frame or flush. Not for a file system whose
    // durable-change hook (setAfterDurableChange) must run on the program's own thread.
    void setWriteBehind(bool on);

    // Changes not known to be on disk yet: not written, or on their way.
    bool pending() const { return dirty_ || inFlight_.valid(); }
    // Durable writes of the file made by this store (one made behind counts once it is seen
    // done).
    int writes() const { return writes_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    bool set(std::string_view key, nlohmann::json value);
    bool changed();
    // Starts the write of the values on a thread; false when none could be started.
    bool startWriteBehind();
    // Takes in the outcome of the write on its way, waiting for it when `wait`, else only when
    // it has ended.
    void finishWriteBehind(bool wait);
    // The outcome of a write: null when it succeeded, else why it failed.
    void written(const std::string* error);
    void moveAside(std::string_view why);
    void removeLeftoverTempFiles();

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool unreadable_ = false;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
    double lastTry_ = -std::numeric_limits<double>::infinity();
    int writes_ = 0;
    bool writeBehind_ = false;
    std::future<std::string> inFlight_;  // why the write on its way failed; empty if it did not
    bool inFlightIsShown_ = false;       // it carries what the frame being made will show
};

}  // namespace sl
