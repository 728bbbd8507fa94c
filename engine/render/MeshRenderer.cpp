#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"

namespace sl {

SL_COMPONENT(MeshRenderer);

void MeshRenderer::describe(Fields& f) {
    f.custom("shape", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_string() || (v != "box" && v != "circle" && v != "capsule"))
            return error = "expected \"box\", \"circle\" or \"capsule\"", false;
        shape = v.get<std::string>();
        return true;
    });
    f.field("size", size);
    f.custom("color",
             [this](const nlohmann::json& v, std::string& e) { return readColor(v, color, e); });
}

}  // namespace sl
