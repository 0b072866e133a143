// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the metafile device tests: painting into a device, one text
// line per recorded operation, the drawings used as cases, and what the
// structural reader must find for each recorded operation.
#pragma once

#include "MetafileReader.h"
#include "metafile/MetafileDevice.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

using TFormat = TMetafileDevice::TFormat;
using TDraw = std::function<void(QPainter&)>;
Q_DECLARE_METATYPE(TDraw)
Q_DECLARE_METATYPE(TMetafileDevice::TFormat)

inline const char* FormatName(TFormat format)
{
    return format == TFormat::Wmf ? "wmf" : "emf";
}

// One line per recorded operation, for readable expectations.
inline QString Describe(const TMetafileOp& op)
{
    static const char* const kinds[] = {"Polyline", "Polygon", "Rectangle", "Ellipse", "Text"};
    static const char* const styles[] = {"none", "solid", "dash", "dot", "dashdot", "dashdotdot"};
    const auto box = [](const QRect& r) {
        return QString::asprintf(" %d,%d %d,%d", r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    };
    QString s = kinds[static_cast<int>(op.Kind)];
    if (op.Kind == TMetafileOp::TKind::Text)
        return s + QString::asprintf(" '%s' at %d,%d size %d angle %d %s", qPrintable(op.Text), op.Origin.x(),
                                     op.Origin.y(), op.Font.Height, op.Font.Escapement,
                                     qPrintable(QColor(op.TextColor).name()));
    for (const QPoint& p : op.Points) s += QString::asprintf(" %d,%d", p.x(), p.y());
    if (op.Kind == TMetafileOp::TKind::Rectangle || op.Kind == TMetafileOp::TKind::Ellipse) s += box(op.Box);
    s += QString::asprintf(" pen %s %d %s", styles[static_cast<int>(op.Pen.Style)], op.Pen.Width,
                           qPrintable(QColor(op.Pen.Color).name()));
    if (op.Kind != TMetafileOp::TKind::Polyline)
        s += " brush " + (op.Brush.Solid ? QColor(op.Brush.Color).name() : QStringLiteral("none"));
    if (op.Clipped) s += " clip" + box(op.Clip);
    return s;
}

inline void Paint(TMetafileDevice& device, const TDraw& draw)
{
    QPainter painter(&device);
    draw(painter);
}

inline QStringList Record(const TDraw& draw, int dpi)
{
    TMetafileDevice device(QSize(200, 100), TFormat::Emf, dpi);
    Paint(device, draw);
    QStringList lines;
    for (const TMetafileOp& op : device.Recording().Ops) lines << Describe(op);
    return lines;
}

inline QFont TestFont(int points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    return font;
}

// Every primitive the charts use, a clip set and cleared, a pen chosen
// inside the clip and used again after it, text upright and turned.
inline void DrawPrimitives(QPainter& p)
{
    p.fillRect(QRect(0, 0, 320, 240), Qt::white);
    p.setPen(QPen(QColor(0x11, 0x22, 0x33), 0));
    p.drawLine(10, 10, 100, 10);
    p.drawPolyline(QPolygon({QPoint(10, 20), QPoint(50, 40), QPoint(90, 20)}));
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(QPolygon({QPoint(10, 60), QPoint(60, 60), QPoint(35, 90)}));
    p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(120, 20, 60, 40);
    p.setClipRect(QRect(100, 100, 100, 80));
    p.setBrush(Qt::blue);
    p.drawEllipse(90, 90, 60, 40);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(100, 170, 250, 170);
    p.setFont(TestFont(10));
    p.drawText(110, 150, QStringLiteral("Lignes"));
    p.setClipping(false);
    p.drawLine(100, 190, 250, 190);
    p.setPen(Qt::black);
    p.drawText(200, 60, QStringLiteral("Fe"));
    p.save();
    p.translate(20, 200);
    p.rotate(-90);
    p.drawText(0, 0, QStringLiteral("T fus (K)"));
    p.restore();
    p.drawText(200, 220, QStringLiteral("Fé€ 中"));
    p.setClipRect(QRect(0, 0, 50, 50));
    p.drawRect(5, 5, 60, 60);
}

// Ten thousand changes of pen, brush, font and clip.
inline void DrawStateChanges(QPainter& p)
{
    for (int i = 0; i < 10000; ++i) {
        p.setPen(QPen(QColor::fromHsv(i % 360, 255, 100 + i % 150), i % 3, i % 2 ? Qt::DotLine : Qt::SolidLine));
        p.setBrush(i % 5 ? QBrush(QColor::fromHsv((i * 7) % 360, 200, 200)) : QBrush());
        p.setFont(TestFont(6 + i % 9));
        if (i % 3 == 0) p.setClipRect(QRect(i % 50, i % 30, 100, 60));
        if (i % 3 == 2) p.setClipping(false);
        switch (i % 4) {
        case 0: p.drawRect(i % 200, i % 100, 20, 10); break;
        case 1: p.drawText(i % 200, i % 100, QString::number(i)); break;
        case 2: p.drawLine(0, i % 100, i % 200, 0); break;
        default: p.drawEllipse(i % 200, i % 100, 15, 9); break;
        }
    }
}

inline QString Join(const QStringList& list)
{
    return list.join(QStringLiteral("\n  "));
}

// What the reader must find for a recorded operation: the same primitive,
// pen, brush, font, text attributes and clip.
inline TMetafileReader::TDrawn Expected(const TMetafileOp& op, TFormat format)
{
    static const quint32 styles[] = {5, 0, 1, 2, 3, 4};
    const auto colorRef = [](QRgb c) { return quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16; };
    TMetafileReader::TDrawn d;
    d.Kind = static_cast<TMetafileReader::TKind>(op.Kind);
    d.Points = op.Points;
    d.Clipped = op.Clipped;
    d.Clip = op.Clip;
    d.TextAlign = 24; // baseline, left
    d.BkMode = 1;     // transparent
    if (op.Kind == TMetafileOp::TKind::Rectangle || op.Kind == TMetafileOp::TKind::Ellipse) d.Box = op.Box;
    if (op.Kind == TMetafileOp::TKind::Text) {
        d.Font = {-op.Font.Height, op.Font.Escapement, op.Font.Weight, op.Font.Family};
        d.Text = format == TFormat::Wmf ? QString::fromStdString(Cp1252ToUtf8(Utf8ToCp1252(op.Text.toStdString())))
                                        : op.Text;
        d.Origin = op.Origin;
        d.TextColor = colorRef(op.TextColor);
    } else {
        d.Pen = {styles[static_cast<int>(op.Pen.Style)], op.Pen.Width, colorRef(op.Pen.Color)};
        if (op.Kind != TMetafileOp::TKind::Polyline) d.Brush = {op.Brush.Solid, colorRef(op.Brush.Color)};
    }
    return d;
}

// The reader's view with the fields that do not apply to a kind cleared.
inline TMetafileReader::TDrawn Comparable(TMetafileReader::TDrawn d)
{
    if (d.Kind == TMetafileReader::TKind::Text) {
        d.Pen = {};
        d.Brush = {};
    } else {
        d.Pen.Style &= 0xF; // dash style only: cosmetic/geometric and end bits aside
        d.Font = {};
        d.TextColor = 0;
        d.Text.clear();
        d.Origin = {};
        if (d.Kind == TMetafileReader::TKind::Polyline) d.Brush = {};
    }
    if (!d.Clipped) d.Clip = {};
    return d;
}
