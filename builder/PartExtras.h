#pragma once
// The extra buttons a variant brings with it (a reticle switch on an optic, a light's switch):
// shown with the variant, pressable only once it is the equipped one.
#include <vector>

namespace sl {
class GameObject;
}

namespace PartExtras {
void ShowExtras(const std::vector<sl::GameObject*>& extras, bool enabled = true);
void HideExtras(const std::vector<sl::GameObject*>& extras);
}  // namespace PartExtras
