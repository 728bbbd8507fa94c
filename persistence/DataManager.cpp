#include "persistence/DataManager.h"

#include <exception>

#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

SL_COMPONENT(DataManager);

DataManager* DataManager::instance_ = nullptr;
std::string DataManager::folderPath;

std::mutex& DataManager::lockObj() {
    static std::mutex lock;
    return lock;
}

DataManager& DataManager::instance() {
    if (instance_) return *instance_;
    std::lock_guard lock(lockObj());
    if (instance_) return *instance_;
    if (!sl::Engine::running()) {
        sl::Log::error("DataManager used with no engine running");
        std::terminate();
    }
    auto& created = sl::Engine::current().createObject("DataManager").addComponent<DataManager>();
    // While a scene is being built the creation step comes later; the store is needed now.
    if (!instance_) created.BecomeInstance();
    return *instance_;
}

void DataManager::onCreate() {
    if (instance_ == this) return;  // made the instance by instance() before this step ran
    if (instance_) {
        sl::Engine::current().destroy(gameObject());
        return;
    }
    BecomeInstance();
}

void DataManager::BecomeInstance() {
    instance_ = this;
    sl::Engine::current().keepAcrossLoads(gameObject());
    folderPath = sl::Application::persistentDataPath().string();
    store_ = std::make_unique<KeyValueStore>(sl::Engine::current().preferences(), folderPath);
}

void DataManager::onDestroy() {
    if (instance_ == this) instance_ = nullptr;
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
