/*
 * Puts a KeyValueStore behind static calls: each one fetches the kept instance and forwards to its
 * store. onCreate builds that store for the instance that wins the claim, and onFrame repeats
 * writes that failed.
 */
#include "persistence/DataManager.h"

#include "engine/content/Registry.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"

SL_COMPONENT(DataManager);

DataManager& DataManager::instance() {
    return sl::KeptInstance<DataManager>::get("DataManager");
}

void DataManager::onCreate() {
    // A component that does not win the claim leaves here without a store, so onFrame has to test
    // `store_`.
    if (sl::KeptInstance<DataManager>::claim(*this) != sl::KeptInstance<DataManager>::Claim::New)
        return;
    // Must come first: the store is built on this folder.
    folderPath = sl::Application::persistentDataPath().string();
    store_ = std::make_unique<KeyValueStore>(sl::Engine::current().preferences(), folderPath);
}

void DataManager::onFrame() {
    if (!store_ || !store_->HasFailedWrites() || sl::Time::realTime() < nextRetry_) return;
    // Set before the attempt, so a retry that fails again also waits. `nextRetry_` starts at 0, so
    // the first failure is retried on the next frame; after a try at 10.0 s the next comes no
    // earlier than 12.0 s.
    nextRetry_ = sl::Time::realTime() + kRetrySeconds;
    store_->RetryFailedWrites();
}

void DataManager::onDestroy() {
    sl::KeptInstance<DataManager>::release(*this);
}

bool DataManager::SetInt(std::string_view key, int value) {
    return instance().store().SetInt(key, value);
}
bool DataManager::SetFloat(std::string_view key, float value) {
    return instance().store().SetFloat(key, value);
}
bool DataManager::SetString(std::string_view key, std::string_view value) {
    return instance().store().SetString(key, value);
}
bool DataManager::DeleteKey(std::string_view key) {
    return instance().store().DeleteKey(key);
}
bool DataManager::DeleteAll() {
    return instance().store().DeleteAll();
}

// Reads go through instance() as well, so even a first read can create the object.
int DataManager::GetInt(std::string_view key, int defValue) {
    return instance().store().GetInt(key, defValue);
}
float DataManager::GetFloat(std::string_view key, float defValue) {
    return instance().store().GetFloat(key, defValue);
}
std::string DataManager::GetString(std::string_view key, std::string_view defValue) {
    return instance().store().GetString(key, defValue);
}
bool DataManager::HasKey(std::string_view key) {
    return instance().store().HasKey(key);
}
