#pragma once
#include "app/Options.h"

// Exit codes: 0 success, 1 a failed check or expectation, 2 bad input (a script, a scene).
int runCheck(const Options& o, int framesPerScene);
int runHeadless(const Options& o);
int runWindowed(const Options& o);
