// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison grid as a spreadsheet file: CSV in UTF-8 with a byte order
// mark, ';' between cells, so that spreadsheet programs open it with its
// accents and decimal commas right.
#pragma once

#include <QByteArray>
#include <QString>

class TDBGrid;

/// The grid's columns in their on-screen order: a header line of the titles
/// (upper and lower line joined by a blank) and one line per row with the
/// values as shown. Cells holding ';', '"' or a line break are quoted.
QByteArray GridToCsv(const TDBGrid& grid);

/// Writes `bytes` to `fileName` atomically (a temporary file, then renamed
/// over it); EInOutError "Cannot create file %s" when that fails, and the
/// file is then left as it was.
void SaveFileAtomically(const QString& fileName, const QByteArray& bytes);
