#pragma once
// The game's file-backed key-value store as a component: one instance, on its own object
// "DataManager" that survives scene loads; every operation is static and acts on it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "persistence/KeyValueStore.h"

class DataManager : public sl::Component {
  public:
    // The single store, created with its object on first use.
    static DataManager& instance();

    // False when the change could not be written (the reason is logged); the change stays in
    // memory and the data file on disk as it was.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    // Deletes every file in the persistent data folder and loads again.
    static bool DeleteAll();

    static int GetInt(std::string_view key, int defValue = 0);
    static float GetFloat(std::string_view key, float defValue);
    static std::string GetString(std::string_view key, std::string_view defValue = "");
    static bool HasKey(std::string_view key);

    // Changes made while one lives are written together when it goes (see
    // KeyValueStore::HoldWrites); a failed write is logged by the store.
    struct WriteBatch {
        WriteBatch() { instance().store().HoldWrites(); }
        ~WriteBatch() { instance().store().ReleaseWrites(); }
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
    };

    // The persistent data folder, taken when the store loads.
    static inline sl::PerWorld<std::string> folderPath;

    KeyValueStore& store() { return *store_; }

    // A store created while another is the instance (one placed in a scene, say) removes its
    // own object; the first becomes the instance, survives scene loads and loads.
    void onCreate() override;
    void onDestroy() override;
    // Writes that failed are tried again every kRetrySeconds of real time until they land.
    void onFrame() override;
    static constexpr double kRetrySeconds = 2;

  private:
    std::unique_ptr<KeyValueStore> store_;
    double nextRetry_ = 0;
};
