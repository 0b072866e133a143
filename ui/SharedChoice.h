// SPDX-License-Identifier: GPL-3.0-or-later
// The choices the windows share: the element under the mouse, the element
// whose sheet is opened, the chart axis choice and the column chooser's
// choice. Each window reads and writes them here, never through another
// window's header; the axis choice is an object the application owns.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

// The element under the mouse (atomic number = row of the data table), 0 at start.
extern std::int32_t HoverElement;
// The element whose property sheet is opened, 0 at start.
extern std::int32_t SheetElement;

// A property chosen in the property selector: its axis caption and its
// field name (the data file's column name, ASCII).
struct TChosenProperty {
    QString caption;
    std::string field;
};

// The chart axis choice: display captions and field names of the abscissa
// (X) and the ordinate (Y) property; empty when no property is chosen. The
// application owns one; the chart commands clear and fill it from the
// property selector's answers, and hand it to the chart window they open.
struct TAxisChoice {
    QString XCaption;
    QString YCaption;
    std::string XField;
    std::string YField;

    // Clears the X and Y parts.
    void Clear();
};

// The column chooser's remembered choice: title ("upper|lower"), field name
// and width in pixels of the next column to add. Empty and 0 at start, only
// a selection in the chooser's list writes them, and they are never reset.
extern QString ColCaption;
extern std::string ColField;
extern std::int32_t ColWidth;
