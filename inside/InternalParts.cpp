#include "inside/InternalParts.h"

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"

namespace inside {
namespace {
constexpr const char* kFile = "inside";

// Each world reads its own content's internals.
struct Read {
    std::optional<std::vector<GunInside>> guns;
};
std::optional<std::vector<GunInside>>& cached() {
    return sl::worldLocal<Read>().guns;
}

std::optional<Follows> followsNamed(const std::string& name) {
    if (name == "slider") return Follows::Slider;
    if (name == "hammer") return Follows::Hammer;
    if (name == "trigger") return Follows::Trigger;
    if (name == "magazine") return Follows::Magazine;
    if (name == "chamber") return Follows::Chamber;
    return std::nullopt;
}

// A part name becomes a file name and a text key, so it is lower-case letters and underscores.
bool isPartName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(c >= 'a' && c <= 'z') && c != '_') return false;
    return true;
}

std::optional<InternalPart> readPart(const nlohmann::json& e, std::string& error) {
    if (!e.is_object()) {
        error = "a part is an object";
        return std::nullopt;
    }
    auto part = e.find("part");
    if (part == e.end() || !part->is_string() || !isPartName(part->get<std::string>())) {
        error = "\"part\" is not a name of lower-case letters and underscores";
        return std::nullopt;
    }
    auto follows = e.find("follows");
    std::optional<Follows> motion;
    if (follows != e.end() && follows->is_string())
        motion = followsNamed(follows->get<std::string>());
    if (!motion) {
        error = "\"follows\" is not one of slider, hammer, trigger, magazine, chamber";
        return std::nullopt;
    }
    return InternalPart{part->get<std::string>(), *motion};
}
}  // namespace

std::string InternalPart::sprite(std::string_view gun) const {
    return "inside/" + std::string(gun) + "/" + part;
}

std::vector<GunInside> parse(const std::string& text, const std::string& where) {
    std::vector<GunInside> out;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("guns") || !j["guns"].is_object()) {
        sl::Log::error(where + ": not a JSON object with a \"guns\" object");
        return out;
    }
    for (const auto& [gun, list] : j["guns"].items()) {
        if (!list.is_array()) {
            sl::Log::error(where + ": " + gun + ": not a list of parts; left out");
            continue;
        }
        GunInside entry{gun, {}};
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string error;
            std::optional<InternalPart> part = readPart(list[i], error);
            if (part)
                for (const InternalPart& p : entry.parts)
                    if (p.part == part->part)
                        error = "the part \"" + part->part + "\" is listed twice";
            if (error.empty() && part) {
                entry.parts.push_back(std::move(*part));
                continue;
            }
            sl::Log::error(where + ": " + gun + ": part " + std::to_string(i + 1) + ": " + error +
                           "; left out");
        }
        out.push_back(std::move(entry));
    }
    return out;
}

const std::vector<GunInside>& all() {
    if (cached()) return *cached();
    std::string where = std::string("resources/") + kFile + ".json";
    if (auto text = sl::Resources::text(kFile)) {
        cached() = parse(*text, where);
    } else {
        sl::Log::error("the guns' internals \"" + where + "\" are missing");
        cached() = std::vector<GunInside>{};
    }
    return *cached();
}

const GunInside* of(std::string_view scene) {
    for (const GunInside& g : all())
        if (g.gun == scene) return &g;
    return nullptr;
}

}  // namespace inside
