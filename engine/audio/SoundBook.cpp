/*
 * Loads clip recipes from JSON and hands them, by name, to the synthesizer. read works in two
 * passes: the first checks the files' clips into recipes_ through recipeOf and layerOf, the second
 * fills in clips that borrow another's layers, which has to wait until the files have all been
 * seen. A bad value is thrown as a Fault, gathers its place on the way up and ends in read as a
 * log line and one more in errors_. find and make then only look into the finished map.
 */
#include "engine/audio/SoundBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {

using Json = nlohmann::json;
using Kind = SoundLayer::Kind;

// A fault in one clip's recipe, said once with where it sits.
struct Fault {
    std::string text;
};

std::string plain(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct Bounds {
    float min, max;
    bool minOpen;  // the minimum itself is refused
};

float number(const Json& object, std::string_view key, Bounds b) {
    auto it = object.find(key);
    if (it == object.end()) throw Fault{"\"" + std::string(key) + "\" is missing"};
    if (!it->is_number()) throw Fault{"\"" + std::string(key) + "\" is not a number"};
    // The limits are tested on the double, before it is narrowed to float. Both comparisons are
    // false for NaN, so only isfinite would stop it.
    const double value = it->get<double>();
    const bool low = b.minOpen ? value <= b.min : value < b.min;
    if (!std::isfinite(value) || low || value > b.max)
        throw Fault{"\"" + std::string(key) + "\" is " + it->dump() + ", not " +
                    (b.minOpen ? "above " : "from ") + plain(b.min) + " up to " + plain(b.max)};
    return static_cast<float>(value);
}

// Only a missing field takes the fallback; one that is present but wrong still throws. The
// fallback is not held against the bounds, which lets recipeOf pass markers that the bounds
// refuse.
float optionalNumber(const Json& object, std::string_view key, Bounds b, float otherwise) {
    return object.contains(key) ? number(object, key, b) : otherwise;
}

constexpr Bounds kTime{0, 10, false};
// Zero is refused because the synthesizer divides by decays and by a scrape's length.
constexpr Bounds kSpan{0, 10, true};
// The minimum of 1 keeps a scrape's to / from and a knock's q / (pi * freq) from dividing by zero.
constexpr Bounds kHertz{1, 48000, false};
constexpr Bounds kGain{0, 100, false};

void onlyKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            throw Fault{"unknown field \"" + key + "\""};
}

std::uint32_t seed(const Json& layer) {
    auto it = layer.find("seed");
    if (it == layer.end()) throw Fault{"\"seed\" is missing"};
    // The order matters: a negative or fractional number is turned away before it is read as
    // unsigned. Reading 64 bits lets 4294967296 be refused instead of wrapping to 0, and 0 is
    // refused since the noise generator would swap it for 1.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0 ||
        it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        throw Fault{"\"seed\" is " + it->dump() + ", not a whole number from 1 to 4294967295"};
    return static_cast<std::uint32_t>(it->get<std::uint64_t>());
}

SoundLayer layerOf(const Json& j) {
    if (!j.is_object()) throw Fault{"a layer is not an object"};
    auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string()) throw Fault{"a layer has no \"kind\""};
    const std::string k = kind->get<std::string>();
    if (k != "noise" && k != "knock" && k != "thump" && k != "scrape")
        throw Fault{"unknown layer kind \"" + k + "\" (noise, knock, thump or scrape)"};
    SoundLayer l;
    l.at = optionalNumber(j, "at", kTime, 0);
    l.gain = number(j, "gain", kGain);
    if (k == "noise") {
        onlyKeys(j, {"kind", "at", "length", "attack", "decay", "low", "high", "gain", "seed"});
        l.kind = Kind::Noise;
        l.length = number(j, "length", kSpan);
        l.attack = number(j, "attack", kTime);
        l.decay = number(j, "decay", kSpan);
        l.low = number(j, "low", kHertz);
        l.high = number(j, "high", kHertz);
        if (l.high <= l.low) throw Fault{"\"high\" is not above \"low\""};
        l.seed = seed(j);
    } else if (k == "knock") {
        onlyKeys(j, {"kind", "at", "freq", "q", "decay", "gain"});
        l.kind = Kind::Knock;
        l.freq = number(j, "freq", kHertz);
        l.q = number(j, "q", {0.5f, 200, false});
        l.decay = number(j, "decay", kSpan);
    } else if (k == "thump") {
        onlyKeys(j, {"kind", "at", "from", "to", "attack", "decay", "gain"});
        l.kind = Kind::Thump;
        l.from = number(j, "from", kHertz);
        l.to = number(j, "to", kHertz);
        l.attack = number(j, "attack", kTime);
        l.decay = number(j, "decay", kSpan);
    } else {
        onlyKeys(j, {"kind", "at", "length", "from", "to", "attack", "decay", "gain", "seed"});
        l.kind = Kind::Scrape;
        l.length = number(j, "length", kSpan);
        l.from = number(j, "from", kHertz);
        l.to = number(j, "to", kHertz);
        l.attack = number(j, "attack", kTime);
        l.decay = number(j, "decay", kSpan);
        l.seed = seed(j);
    }
    return l;
}

SoundRecipe recipeOf(const Json& j) {
    if (!j.is_object()) throw Fault{"the recipe is not an object"};
    SoundRecipe r;
    if (j.contains("like")) {
        onlyKeys(j, {"like", "pitch", "pace", "peak", "drive"});
        if (!j["like"].is_string()) throw Fault{"\"like\" is not a clip name"};
        r.like = j["like"].get<std::string>();
        r.pitch = number(j, "pitch", {0, 10, true});
        r.pace = number(j, "pace", {0, 10, true});
        // The fallbacks 0 for peak and -1 for drive mean "not given", and read replaces them with
        // the base clip's values. The bounds refuse both numbers in a file, so they cannot be
        // mistaken for a choice.
        r.peak = optionalNumber(j, "peak", {0, 1, true}, 0);
        r.drive = optionalNumber(j, "drive", kTime, -1);
        return r;
    }
    onlyKeys(j, {"seconds", "peak", "drive", "layers"});
    r.seconds = number(j, "seconds", kSpan);
    r.peak = number(j, "peak", {0, 1, true});
    r.drive = optionalNumber(j, "drive", kTime, 0);
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
        throw Fault{"\"layers\" is not a list of layers"};
    for (std::size_t i = 0; i < layers->size(); ++i) {
        try {
            r.layers.push_back(layerOf((*layers)[i]));
        } catch (const Fault& f) {
            // Layers count from 1 here, so a fault in the second one reads: layer 2: "gain" is
            // missing. read then puts the file and clip in front.
            throw Fault{"layer " + std::to_string(i + 1) + ": " + f.text};
        }
    }
    return r;
}

}  // namespace

SoundBook SoundBook::read(const std::filesystem::path& folder) {
    SoundBook book;
    auto fault = [&](const std::string& text) {
        Log::error(text);
        ++book.errors_;
    };
    std::error_code ec;
    // A content folder without sounds (a test's, a small mod's) plays silently.
    if (!std::filesystem::exists(folder, ec)) return book;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        fault("sounds: cannot list " + folder.string() + ": " + ec.message());
        return book;
    }
    // Directory order is unspecified; sorting settles which of two files giving the same clip
    // comes first and so keeps it.
    std::sort(files.begin(), files.end());

    std::map<std::string, std::string, std::less<>> fileOf;  // for the faults of "like"
    for (const auto& file : files) {
        std::string error;
        std::optional<std::string> text = readFile(file, &error);
        if (!text) {
            fault("sounds: " + error);
            continue;
        }
        Json doc = Json::parse(*text, nullptr, false);
        const std::string where = "sounds/" + file.filename().string();
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") ||
            !doc["clips"].is_object()) {
            fault(where + ": not a JSON object with a \"clips\" object");
            continue;
        }
        for (const auto& [name, recipe] : doc["clips"].items()) {
            if (book.recipes_.contains(name)) {
                fault(where + ": clip \"" + name + "\" is given a second time");
                continue;
            }
            try {
                // The right side runs first, so a recipe that throws leaves no entry, and a later
                // file may still give that name.
                book.recipes_[name] = recipeOf(recipe);
                fileOf[name] = where;
            } catch (const Fault& f) {
                fault(where + ": clip \"" + name + "\": " + f.text);
            }
        }
    }

    // A voiced recipe takes the layers of a recipe that gives its own.
    std::set<std::string> spoiled;
    for (auto& [name, recipe] : book.recipes_) {
        if (recipe.like.empty()) continue;
        // Borrowing goes one level deep: a base with a "like" of its own is refused, which also
        // rules out a clip that names itself and any circle.
        auto base = book.recipes_.find(recipe.like);
        if (base == book.recipes_.end() || !base->second.like.empty()) {
            fault(fileOf[name] + ": clip \"" + name + "\": \"like\" names \"" + recipe.like +
                  "\", which is no clip with layers of its own");
            // Erasing right here would invalidate the loop's iterator.
            spoiled.insert(name);
            continue;
        }
        // Copied unscaled: pitch and pace stay on the recipe and are applied in synthesis. A base
        // of 0.5 seconds at pace 2 makes a clip of 1 second.
        recipe.seconds = base->second.seconds;
        recipe.layers = base->second.layers;
        if (recipe.peak == 0) recipe.peak = base->second.peak;
        if (recipe.drive < 0) recipe.drive = base->second.drive;
    }
    for (const std::string& name : spoiled) book.recipes_.erase(name);
    // Cleared only now: done inside the loop, it would make an already filled clip look like a
    // base, and the outcome would hang on name order.
    for (auto& [name, recipe] : book.recipes_) recipe.like.clear();
    return book;
}

std::vector<std::string> SoundBook::names() const {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes_) out.push_back(name);
    return out;
}

// The pointer leads into the book's own map, so it must not outlive the book.
const SoundRecipe* SoundBook::find(std::string_view name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
}

std::optional<ClipData> SoundBook::make(std::string_view name, int sampleRate) const {
    const SoundRecipe* recipe = find(name);
    if (!recipe) return std::nullopt;
    return synthesize(*recipe, name, sampleRate);
}

}  // namespace sl
