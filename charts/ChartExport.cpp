// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartExport.h"

#include "charts/ChartView.h"
#include "metafile/SaveFile.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace {

// Draws the chart as vectors (lines and text as such) on `device`, laid out
// at w x h. QCustomPlot's painter draws them so only in its vectorized mode,
// which toPainter() does not set by itself.
void DrawVectors(TChartView& chart, QPaintDevice& device, int w, int h)
{
    // The two calls add up, since setMode() sets one flag and leaves the others. The painter ends
    // when this function returns, so the SVG and PDF output, which is completed when painting
    // ends, is whole before the caller reads its buffer.
    QCPPainter painter(&device);
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    chart.toPainter(&painter, w, h);
}

} // namespace

void WriteChartBitmap(TChartView& chart, const QString& fileName)
{
    // Snapshot() supplies the picture, so this writer makes no UpdateView() or ReplotAfterExport()
    // call of its own. RGB888 drops any alpha channel.
    const QImage image = chart.Snapshot().toImage().convertToFormat(QImage::Format_RGB888);
    SaveWholeFile(fileName, [&image](QIODevice& out) { return image.save(&out, "BMP"); });
}

void WriteChartMetafile(TChartView& chart, const QString& fileName, TMetafileDevice::TFormat format)
{
    chart.UpdateView();
    // A chart 640 pixels wide gives 639. The floor of 1 matters because toPainter() takes a width
    // or height of 0 to mean the widget's own size.
    const int w = std::max(1, chart.width() - 1);
    const int h = std::max(1, chart.height() - 1);
    TMetafileDevice device(QSize(w, h), format);
    DrawVectors(chart, device, w, h);
    // The replot comes before the save, so that a save that throws cannot skip it; the writers
    // below keep this order.
    chart.ReplotAfterExport();
    SaveMetafile(device, fileName);
}

void WriteChartPng(TChartView& chart, const QString& fileName)
{
    chart.UpdateView();
    // The layout keeps the on-screen size and only the drawing is scaled: a chart of 400 x 300
    // gives 800 x 600 pixels, with text twice as large.
    const QPixmap pixmap = chart.toPixmap(chart.width(), chart.height(), 2.0);
    chart.ReplotAfterExport();
    SaveWholeFile(fileName, [&pixmap](QIODevice& out) { return pixmap.save(&out, "PNG"); });
}

void WriteChartSvg(TChartView& chart, const QString& fileName)
{
    chart.UpdateView();
    const int w = chart.width();
    const int h = chart.height();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setTitle(QStringLiteral("Vantrel"));
    DrawVectors(chart, svg, w, h);
    chart.ReplotAfterExport();
    SaveWholeFile(fileName, buffer.data());
}

void WriteChartPdf(TChartView& chart, const QString& fileName)
{
    chart.UpdateView();
    const int w = chart.width();
    const int h = chart.height();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // One page of the chart's size, one point a pixel, no margins.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Vantrel"));
        // At 72 dots an inch a device unit is one point, so a chart 600 wide fills 600 points. At
        // the writer's default of 1200 it would cover only 36.
        pdf.setResolution(72);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        DrawVectors(chart, pdf, w, h);
    }
    chart.ReplotAfterExport();
    SaveWholeFile(fileName, buffer.data());
}

void WriteChart(TChartView& chart, const QString& fileName, TChartSaveType type)
{
    switch (type) {
    case TChartSaveType::BMP: WriteChartBitmap(chart, fileName); break;
    case TChartSaveType::WMF: WriteChartMetafile(chart, fileName, TMetafileDevice::TFormat::Wmf); break;
    case TChartSaveType::EMF: WriteChartMetafile(chart, fileName, TMetafileDevice::TFormat::Emf); break;
    case TChartSaveType::PNG: WriteChartPng(chart, fileName); break;
    case TChartSaveType::SVG: WriteChartSvg(chart, fileName); break;
    case TChartSaveType::PDF: WriteChartPdf(chart, fileName); break;
    }
}
