// SPDX-License-Identifier: GPL-3.0-or-later
// The choices the windows share: the element under the mouse, the last
// chart axis choice, the column chooser's choice
// and the selection by criteria. The application owns one TSharedChoice and hands it to each window
// that reads or writes it, in the window's constructor; no window reaches
// another window's header for them.
#pragma once

#include "ui/Selection.h"

#include <QString>

#include <cstdint>
#include <string>

// A property chosen in the property selector: its axis caption and its
// field name (the data file's column name, ASCII).
struct TChosenProperty {
    QString caption;
    std::string field;
};

// The chart axis choice: display captions and field names of the abscissa
// (X) and the ordinate (Y) property; empty when no property is chosen. The
// chart commands clear and fill it from the property selector's answers, and
// construct the chart window they open with it.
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
struct TColumnChoice {
    QString Caption;
    std::string Field;
    std::int32_t Width = 0;

    // True once a selection wrote the choice.
    bool Made() const { return !Field.empty() || !Caption.isEmpty() || Width != 0; }
};

// Everything the windows share in one session. It outlives the windows:
// they are destroyed and built again without losing it. Not copied: the
// windows hold references to it and connect to its selection.
struct TSharedChoice {
    // The element under the mouse (atomic number = row of the data table),
    // 0 at start.
    std::int32_t HoverElement = 0;
    // The last axes chosen for a chart; the period and group chart keeps
    // the ordinate of the XY chart before it.
    TAxisChoice Axes;
    TColumnChoice Column;
    // The elements selected by criteria: the criteria dialog sets it, the
    // main window's "Tout afficher" clears it, the periodic table, the
    // comparison window and the charts show it.
    TElementSelection Selection;
    // A chart's request for an element's sheet, answered by the main window.
    TElementRequests Requests;
};
