// SPDX-License-Identifier: GPL-3.0-or-later
// Vantrel: an interactive periodic table of the elements, in French.
#include "app/ProgramMain.h"

int main(int argc, char** argv)
{
    return RunVantrel(argc, argv);
}
