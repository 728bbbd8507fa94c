#pragma once
// The attributes of an SVG text's root <svg> tag, found by plain scanning (sprite sizes,
// resized rasters). Double or single quotes; inner tags do not count.
#include <cstddef>
#include <optional>
#include <string_view>

namespace sl {

struct SvgAttribute {
    std::size_t begin = 0;   // the white space before the name
    std::size_t end = 0;     // past the closing quote
    std::string_view value;  // between the quotes
};

// The attribute `name` of the root tag of `svg`, positions in `svg`; nothing when it has none.
std::optional<SvgAttribute> svgRootAttribute(std::string_view svg, std::string_view name);

}  // namespace sl
