// SPDX-License-Identifier: GPL-3.0-or-later
// What a metafile device records: the drawing operations of a painting
// session, already mapped to device pixels and reduced to what Windows
// metafiles can say (pens, solid or empty brushes, fonts, a few primitives,
// one clipping rectangle). The WMF and EMF writers serialize the same list.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// A pen as the metafile sees it. Cosmetic and hairline pens are 1 pixel wide.
struct TMetafilePen {
    enum class TStyle { None, Solid, Dash, Dot, DashDot, DashDotDot };
    enum class TCap { Round, Square, Flat };
    enum class TJoin { Round, Bevel, Miter };
    TStyle Style = TStyle::Solid;
    int Width = 1;  // device pixels, at least 1
    QRgb Color = 0; // alpha ignored
    TCap Cap = TCap::Square;
    TJoin Join = TJoin::Bevel;
    bool operator==(const TMetafilePen&) const = default;
};

// A brush: solid in one colour, or nothing.
struct TMetafileBrush {
    bool Solid = false;
    QRgb Color = 0;
    bool operator==(const TMetafileBrush&) const = default;
};

// A font. Height is the character (em) height in device pixels; Escapement
// is the baseline angle in tenths of a degree, counter-clockwise on screen.
struct TMetafileFont {
    QString Family;
    int Height = 12;
    int Escapement = 0;
    int Weight = 400; // 100 (thin) to 900 (black), 400 normal, 700 bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TMetafileFont&) const = default;
};

// One drawing operation in device pixels. Box is left, top inclusive and
// right, bottom exclusive (x + width, y + height), as the GDI's Rectangle and
// Ellipse take it: for a shape, the box already holds the pixel that the GDI
// leaves out on the right and at the bottom (see TMetafileEngine::AddRect).
struct TMetafileOp {
    enum class TKind { Polyline, Polygon, Rectangle, Ellipse, Text };
    TKind Kind = TKind::Polyline;
    TMetafilePen Pen;     // outline (shapes and lines)
    TMetafileBrush Brush; // fill (Polygon, Rectangle, Ellipse)
    QList<QPoint> Points; // Polyline, Polygon
    QRect Box;            // Rectangle, Ellipse; Text: the text's bounding box
    // Text: drawn in Font with its baseline's left end at Origin.
    TMetafileFont Font;
    QPoint Origin;
    QString Text;
    QRgb TextColor = 0;
    // The clipping rectangle in force (right and bottom exclusive), if any.
    bool Clipped = false;
    QRect Clip;
};

// A painting session: the picture's size, its resolution and what was drawn.
struct TMetafileRecording {
    QSize Size{1, 1};
    int DotsPerInch = 96;
    QList<TMetafileOp> Ops;
};
