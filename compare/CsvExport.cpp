// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/CsvExport.h"

#include "widgets/DBGrid.h"
#include "widgets/MultiTitleHeader.h"

#include <QHeaderView>

namespace {

// A cell is wrapped in quotes only when it holds a character that would break the line apart, and
// quotes inside it are doubled: a;"b" becomes "a;""b""".
QByteArray CsvCell(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QString HeaderText(const QString& title)
{
    const TMultiTitleHeader::TitleParts parts = TMultiTitleHeader::SplitTitle(title);
    if (!parts.split) return title;
    // The outer trim drops the joining blank when one of the two parts is empty.
    return (parts.upper.trimmed() + QLatin1Char(' ') + parts.lower.trimmed()).trimmed();
}

} // namespace

QByteArray GridToCsv(const TDBGrid& grid)
{
    const QHeaderView* header = grid.horizontalHeader();
    const QAbstractItemModel* model = grid.model();
    QList<int> columns;
    // Logical indexes are collected by visual position, so the title line and every row below
    // follow the same order after columns have been moved.
    for (int visual = 0; visual < header->count(); ++visual) columns << header->logicalIndex(visual);

    QByteArray out("\xEF\xBB\xBF");
    QList<QByteArray> cells;
    for (int c : columns) cells << CsvCell(HeaderText(grid.Column(c).title));
    out += cells.join(';') + "\r\n";
    for (int r = 0; r < model->rowCount(); ++r) {
        cells.clear();
        // A value that has no text form gives an empty cell, so each line keeps the same number of
        // cells.
        for (int c : columns) cells << CsvCell(model->data(model->index(r, c)).toString());
        out += cells.join(';') + "\r\n";
    }
    return out;
}
