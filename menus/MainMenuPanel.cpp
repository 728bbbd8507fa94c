/*
 * Registers MainMenuPanel with the engine and does nothing else.
 */
#include "menus/MainMenuPanel.h"

#include "engine/content/Registry.h"

SL_COMPONENT(MainMenuPanel);
