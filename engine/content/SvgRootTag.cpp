/*
 * Finds one attribute in the opening tag of an SVG text by plain search, without an XML parser,
 * and returns where it stands and its value.
 */
#include "engine/content/SvgRootTag.h"

#include <algorithm>

namespace sl {
namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

std::optional<SvgAttribute> svgRootAttribute(std::string_view svg, std::string_view name) {
    std::size_t start = svg.find("<svg");
    if (start == std::string_view::npos || name.empty()) return std::nullopt;
    std::size_t end = std::min(svg.find('>', start), svg.size());
    for (std::size_t at = svg.find(name, start + 4); at < end; at = svg.find(name, at + 1)) {
        if (!isSpace(svg[at - 1])) continue;  // part of a longer name, such as stroke-width
        std::size_t i = at + name.size();
        while (i < end && isSpace(svg[i])) ++i;
        if (i == end || svg[i] != '=') continue;
        for (++i; i < end && isSpace(svg[i]);) ++i;
        if (i == end || (svg[i] != '"' && svg[i] != '\'')) continue;
        std::size_t close = svg.find(svg[i], i + 1);
        if (close >= end) return std::nullopt;
        // The range runs from the space before the name to just past the closing quote: width="24"
        // after a space at offset 4 gives 4, 15 and 24.
        return SvgAttribute{at - 1, close + 1, svg.substr(i + 1, close - i - 1)};
    }
    return std::nullopt;
}

}  // namespace sl
