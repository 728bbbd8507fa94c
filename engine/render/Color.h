#pragma once
// A colour with alpha, 0 to 1 a part, and its reading from a scene file.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sl {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Reads [r, g, b] or [r, g, b, a], parts from 0 to 1.
bool readColor(const nlohmann::json& v, Color& out, std::string& error);

}  // namespace sl
