// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SharedChoice.h"

// Empties captions and field names together, so neither outlives the other.
void TAxisChoice::Clear()
{
    XCaption.clear();
    YCaption.clear();
    XField.clear();
    YField.clear();
}
