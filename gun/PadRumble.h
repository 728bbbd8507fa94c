#pragma once
// The game controller's share of the "Vibration" option: a rumble on each shot, scaled by the
// gun's class of calibre, and a light tick when the action is racked or a magazine goes in.
// Requests are made while the option is on, a pad or not (the input service records them; a
// backend with a pad plays them).
#include "engine/input/Input.h"

class Shot;

// Pistols and the revolver short and light, rifles sharper, the shotgun heavy.
sl::Rumble shotRumble(const Shot& shot);
void rumbleShot(const Shot& shot);
// Racking and a magazine in.
void rumbleTick();
