// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic table as a picture, for paper and files: the element boxes in
// the colours the window shows (ordinary, heat map, states at a temperature,
// families or blocks with the staircase between metals and non-metals),
// dimmed outside a selection by criteria as on screen, the period and group
// numbers, the legend of the colours shown, a title line that names the view
// and the criteria, and the date. Everything in it is derived from what the
// window shows (MainWindow::ShownView) and nothing else. It is drawn with QPainter from the data and the colours,
// not grabbed from the screen, so that it is sharp at any size and its
// texts stay texts in PDF and SVG.
#pragma once

#include <QColor>
#include <QDate>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QIODevice;
class QPageLayout;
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
    bool dimmed = false; // outside the selection by criteria
    // The heat map's value written under the symbol ("1811,00",
    // "0,08 g/L"), when the window writes values on its tiles; empty when
    // it does not, and for an element without a value.
    QString value;
};

/// A period or group number and its place.
struct TTableLabel {
    QString text;
    QRectF rect;
};

/// One sample of a legend: a fill and what it stands for.
struct TLegendSample {
    QColor fill;
    bool hatched = false;
    QString text;
};

/// The legend of the colours shown: the heat map's (what it names, its
/// scale and the ends of its colour bar, the "no value" sample), the
/// states' (the temperature, one sample per state with its count) or the
/// discoveries' (the year, the count known, one sample per class of
/// centuries with its count, those not yet discovered and without a date).
struct TTableLegend {
    QString caption;
    QString scale;  // "échelle linéaire", "= 226,85 °C"
    QString bottom; // the texts of the colour bar's ends, as stored;
    QString top;    // no bar when empty
    // The ticks under the colour bar: place on the bar (0 = bottom, 1 =
    // top) and value; when there are ticks they are written instead of
    // the ends above.
    std::vector<std::pair<double, QString>> ticks;
    std::vector<TLegendSample> samples;
    int columns = 1; // the samples fill the columns one after the other
    // The left edge of each column from the legend's left, when the legend
    // places its columns itself; else each is as wide as its longest text.
    std::vector<double> columnLefts;
    QRectF rect; // its place in the window's table
};

struct TTablePicture {
    QString title; // the view shown, then the criteria of a selection
    QDate date;
    QColor background;
    QSizeF tableSize; // the window's table area, in its pixels
    std::vector<TTableBox> boxes;
    std::vector<TTableLabel> labels;
    std::optional<TTableLegend> legend;
    // The staircase between the metals and the non-metals, over the boxes
    // (the families' and the blocks' views), in the table's coordinates.
    std::vector<QLineF> staircase;
};

/// The plain title, when the table shows its ordinary colours.
QString PlainTableTitle();

/// The table as `window` shows it now, dated `date`.
TTablePicture TablePictureOf(const MainWindow& window, const QDate& date = QDate::currentDate());

/// Draws `picture` into `target` (in the painter's coordinates): the title
/// line on top, the table below it scaled to the rest with its proportions
/// kept and centred.
void PaintTablePicture(QPainter& painter, const TTablePicture& picture, const QRectF& target);

/// Draws `legend` at its place, in the painter's coordinates (the table's
/// pixels): white texts and the samples, for the table's navy.
void PaintTableLegend(QPainter& painter, const TTableLegend& legend);

/// The picture's own size at 100 %: the table and its title line (which
/// wraps onto more lines when the title is long).
QSizeF TablePictureSize(const TTablePicture& picture);

/// The page the table is printed and exported on: A4, landscape, with
/// 10 mm margins.
QPageLayout TablePageLayout();

/// Writes a PDF document named `title` to `device`: `copies` pages (at least
/// one), each drawn by `paint` into the printable area of `layout` (the
/// rectangle it is given, from the painter's corner inside the margins).
/// False when the document cannot be written.
bool PaintPdfPages(QIODevice& device, const QPageLayout& layout, int copies, const QString& title,
                   const std::function<void(QPainter&, const QRectF&)>& paint);

/// Writes `picture` as a PDF document to `device`: `copies` pages (at least
/// one), each the picture within the margins of `layout`. False when the
/// document cannot be written.
bool PaintTablePdf(const TTablePicture& picture, QIODevice& device, const QPageLayout& layout, int copies);

/// Writes that document to `path`, whole or not at all (SaveWholeFile).
/// Returns an empty string on success, else a message that names the file.
QString WriteTablePdf(const TTablePicture& picture, const QString& path, const QPageLayout& layout, int copies);

/// Writes `picture` to `path`, of the type its extension names: ".pdf"
/// (one landscape A4 page, 10 mm margins), ".svg" or ".png" (twice the
/// picture's size, for print), made in memory and written whole
/// (SaveWholeFile: on failure an old file stays as it was). Returns an empty
/// string on success, else a message that names the file.
QString ExportTablePicture(const TTablePicture& picture, const QString& path);
