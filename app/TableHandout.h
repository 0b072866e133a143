// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic table as a handout for the class: one A4 landscape page that a
// black-and-white printer or a photocopier renders without loss. A white
// page with black text; each tile holds the atomic number, the symbol, the
// name and the atomic mass of its element as the data file stores them; the
// colours of the view shown are replaced by light tints whose classes
// differ in lightness, so that they stay apart in greys (a light-to-dark
// ramp for a heat map, three clearly different fills and a hatching for the
// states at a temperature, white tiles with grey text outside a selection),
// with the legend of that view.
#pragma once

#include "app/TablePicture.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class MainWindow;
class QIODevice;
class QPageLayout;
class QPainter;
enum class TPhase;

/// What "Imprimer le tableau..." and "Exporter le tableau..." put on paper
/// or into the file: the picture of the window as it is shown, or the
/// handout.
enum class TTableForm { Picture, Handout };

/// One tile of the handout.
struct THandoutTile {
    int z = 0;
    int row = 0; // 1 to 7 the periods, 8 and 9 the two rows below
    int col = 0; // 1 to 18
    QString symbol;
    QString name; // as stored (_NOM)
    QString mass; // as stored, with its decimal comma (_M__AT)
    // What the view's colour stands for: the place on the heat map's scale
    // (0 to 1; nothing without a value or outside a heat map), the state at
    // the temperature shown (nothing outside that view).
    std::optional<double> place;
    std::optional<TPhase> phase;
    // For a view of classes (families, blocks, centuries of discovery): the
    // index of the tile's class among the legend's samples.
    std::optional<int> sample;
    QString value;       // the heat map's value written on the tile, or nothing
    bool dimmed = false; // outside the selection by criteria
};

struct TTableHandout {
    // Classes: one fill per sample of the legend (families, blocks, the
    // centuries of the discoveries); OrderedClasses keeps their order in
    // lightness, the first the darkest.
    enum class TColours { Normal, HeatMap, States, Classes, OrderedClasses };
    TColours colours = TColours::Normal;
    bool selection = false; // a selection by criteria is in force
    // For a view of classes: how many of the legend's samples are classes
    // (the others stand for dimmed tiles or for no value); 0 for all.
    int classCount = 0;
    TTablePicture picture;           // the title, the date and the legend's texts
    std::vector<THandoutTile> tiles; // in atomic number order
};

/// The handout of the table `window` shows, from `picture`, the picture of
/// that same view (TablePictureOf).
TTableHandout TableHandoutOf(MainWindow& window, TTablePicture picture);

/// The handout's fill for place `t` (0 to 1) on a heat map's scale: from a
/// near white to a mid tone on which black text still reads, in even steps
/// of perceived lightness, lightly tinted (pale yellow to blue).
QColor HandoutScaleColour(double t);

/// Where the tiles stand when the handout is painted into `target`: the
/// rectangle of element z at index z - 1. The layout is the same for every
/// view: the handout has the proportions of a landscape A4 page within its
/// margins, scaled to fit `target` and centred.
std::vector<QRectF> HandoutTileRects(const QRectF& target);

/// Paints `handout` into `target` (the painter's coordinates).
void PaintTableHandout(QPainter& painter, const TTableHandout& handout, const QRectF& target);

/// Writes the handout as a PDF document: `copies` pages (at least one) laid
/// out by `layout`, to `device`, or to `path` whole or not at all. The
/// writer to a path returns an empty string on success, else a message that
/// names the file.
bool PaintHandoutPdf(const TTableHandout& handout, QIODevice& device, const QPageLayout& layout, int copies);
QString WriteHandoutPdf(const TTableHandout& handout, const QString& path, const QPageLayout& layout, int copies);
