// SPDX-License-Identifier: GPL-3.0-or-later
// The choices the windows share: the element under the mouse, the element
// whose sheet is opened, the chart axis choice and the column chooser's
// choice. Each window reads and writes them here, never through another
// window's header.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

// The element under the mouse (atomic number = row of the data table), 0 at start.
extern std::int32_t HoverElement;
// The element whose property sheet is opened, 0 at start.
extern std::int32_t SheetElement;

// The chart axis choice: display captions and field names of the abscissa
// (X) and the ordinate (Y) property; empty when no property is chosen. The
// chart commands clear them, the property selector fills them, the chart
// windows read them. Field names are the data file's column names (ASCII).
extern QString XCaption;
extern QString YCaption;
extern std::string XField;
extern std::string YField;

// Clears the X and Y parts of the chart axis choice.
void ClearAxisChoice();

// The column chooser's remembered choice: title ("upper|lower"), field name
// and width in pixels of the next column to add. Empty and 0 at start, only
// a selection in the chooser's list writes them, and they are never reset.
extern QString ColCaption;
extern std::string ColField;
extern std::int32_t ColWidth;
