#pragma once
// The language of the labels the gun scene writes itself (fire mode, zoom): Chinese when the
// stored language is "zh", English otherwise.
#include <string>

bool chineseLabels();

inline std::string label(const char* english, const char* chinese) {
    return chineseLabels() ? chinese : english;
}
