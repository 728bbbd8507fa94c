#pragma once
// Marks the main menu's panel; it has no fields and no behaviour of its own.
#include "engine/core/Component.h"

class MainMenuPanel : public sl::Component {};
