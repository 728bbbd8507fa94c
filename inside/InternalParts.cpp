#include "inside/InternalParts.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "inside/GunLists.h"

namespace inside {
namespace {
constexpr const char* kFile = "inside";

std::optional<std::vector<GunInside>>& cached() {
    static std::optional<std::vector<GunInside>> guns;
    return guns;
}

// Each engine reads its own content's internals.
[[maybe_unused]] const bool kResetPerEngine = [] {
    sl::Engine::addStartupHook([] { cached().reset(); });
    return true;
}();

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
    readGunLists(
        text, where, "part",
        [&](const std::string& gun) {
            out.push_back({gun, {}});
        },
        [&](const nlohmann::json& e, std::string& error) {
            std::optional<InternalPart> part = readPart(e, error);
            if (!part) return false;
            for (const InternalPart& p : out.back().parts)
                if (p.part == part->part) {
                    error = "the part \"" + part->part + "\" is listed twice";
                    return false;
                }
            out.back().parts.push_back(std::move(*part));
            return true;
        });
    return out;
}

const std::vector<GunInside>& all() {
    if (cached()) return *cached();
    std::string where;
    std::optional<std::string> text = gunListsText(kFile, "internals", where);
    cached() = text ? parse(*text, where) : std::vector<GunInside>{};
    return *cached();
}

const GunInside* of(std::string_view scene) {
    for (const GunInside& g : all())
        if (g.gun == scene) return &g;
    return nullptr;
}

}  // namespace inside
