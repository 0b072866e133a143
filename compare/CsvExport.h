// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison grid as a spreadsheet file: CSV in UTF-8 with a byte order
// mark, ';' between cells, so that spreadsheet programs open it with its
// accents and decimal commas right.
#pragma once

#include <QByteArray>

class TDBGrid;

/// The grid's columns in their on-screen order: a header line of the titles
/// (upper and lower line joined by a blank) and one line per row, in the
/// order shown, with the values as shown. Cells holding ';', '"' or a line
/// break are quoted.
QByteArray GridToCsv(const TDBGrid& grid);
