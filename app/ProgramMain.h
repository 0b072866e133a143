// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program: the command line, the display size, the application
// object and the session's windows, run to their end.
#pragma once

#include "app/startup.h"

// Reads the command line (--help, --version, --taille), applies the display
// size, makes the application object and runs the session (RunApplication)
// with `hooks`. Returns the program's exit code.
int RunVantrel(int argc, char** argv, const TStartHooks& hooks = {});
