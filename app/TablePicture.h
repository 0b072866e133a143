// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic table as a picture, for paper and files: the element boxes in
// the colours the window shows (ordinary, heat map, or any fill the buttons
// carry), the period and group numbers, the heat map's legend, a title line
// and the date. It is drawn with QPainter from the data and the colours,
// not grabbed from the screen, so that it is sharp at any size and its
// texts stay texts in PDF and SVG.
#pragma once

#include <QColor>
#include <QDate>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class MainWindow;

/// One element box: its place in the window's table (client pixels), its
/// symbol and its look.
struct TTableBox {
    int z = 0;
    QString symbol;
    QRectF rect;
    QColor fill;
    QColor text;
    bool hatched = false;
};

/// A period or group number and its place.
struct TTableLabel {
    QString text;
    QRectF rect;
};

/// The heat map's legend: what it names and the ends of its scale.
struct TTableLegend {
    QString caption;
    QString scale;     // "échelle linéaire", "échelle logarithmique"
    QString bottom;    // the texts of the ends, as stored
    QString top;
    QRectF rect;       // its place in the window's table
};

struct TTablePicture {
    QString title;     // the property and its scale, or the plain title
    QDate date;
    QColor background;
    QSizeF tableSize;  // the window's table area, in its pixels
    std::vector<TTableBox> boxes;
    std::vector<TTableLabel> labels;
    std::optional<TTableLegend> legend;
};

/// The plain title, when the table shows its ordinary colours.
QString PlainTableTitle();

/// The table as `window` shows it now, dated `date`.
TTablePicture TablePictureOf(const MainWindow& window, const QDate& date = QDate::currentDate());

/// Draws `picture` into `target` (in the painter's coordinates): the title
/// line on top, the table below it scaled to the rest with its proportions
/// kept and centred.
void PaintTablePicture(QPainter& painter, const TTablePicture& picture, const QRectF& target);

/// The picture's own size at 100 %: the table and its title line.
QSizeF TablePictureSize(const TTablePicture& picture);

/// Prints `picture` on one landscape page of `printer` with 10 mm margins.
/// Returns false when the printer cannot be painted on.
bool PrintTablePicture(const TTablePicture& picture, QPrinter& printer);

/// Writes `picture` to `path`, of the type its extension names: ".pdf"
/// (one landscape A4 page, 10 mm margins), ".svg" or ".png" (twice the
/// picture's size, for print), made in memory and written whole
/// (SaveWholeFile: on failure an old file stays as it was). Returns an empty
/// string on success, else a message that names the file.
QString ExportTablePicture(const TTablePicture& picture, const QString& path);
