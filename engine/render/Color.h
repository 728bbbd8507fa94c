#pragma once
// A colour with alpha, 0 to 1 a part, and its reading from a scene file.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sl {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// A colour tinted by another, part by part.
inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Reads [r, g, b] or [r, g, b, a], parts from 0 to 1.
bool readColor(const nlohmann::json& v, Color& out, std::string& error);

}  // namespace sl
