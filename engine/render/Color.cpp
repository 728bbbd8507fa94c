/*
 * Turns a JSON array into a Color, checking every part before writing, so that a failed read
 * leaves the caller's colour as it was.
 */
#include "engine/render/Color.h"

#include <nlohmann/json.hpp>

namespace sl {

bool readColor(const nlohmann::json& v, Color& out, std::string& error) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) {
        error = "expected [r, g, b] or [r, g, b, a]";
        return false;
    }
    for (auto& e : v)
        if (!e.is_number()) {
            error = "colour parts are numbers from 0 to 1";
            return false;
        }
    // Without a fourth part, alpha is 1.
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
           v.size() == 4 ? v[3].get<float>() : 1.0f};
    return true;
}

}  // namespace sl
