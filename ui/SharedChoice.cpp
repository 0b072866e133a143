// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SharedChoice.h"

std::int32_t HoverElement = 0;
std::int32_t SheetElement = 0;

void TAxisChoice::Clear()
{
    XCaption.clear();
    YCaption.clear();
    XField.clear();
    YField.clear();
}

QString ColCaption;
std::string ColField;
std::int32_t ColWidth = 0;
