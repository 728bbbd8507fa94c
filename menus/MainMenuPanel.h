#pragma once
#include "engine/core/Component.h"

// Marks the main menu's panel; it has no fields and no behaviour of its own.
class MainMenuPanel : public sl::Component {};
