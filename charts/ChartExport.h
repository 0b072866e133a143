// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files the chart toolbar makes of a chart: bitmap, Windows
// metafile and enhanced metafile, and today's PNG, SVG and PDF.
//
// Each is made in memory, then written whole or not at all (SaveWholeFile):
// an existing file of that name is replaced only by a complete new one.
// They throw EInOutError "Cannot create file <name>" when the file cannot
// be created, and a message with the system's reason when writing fails.
#pragma once

#include "metafile/MetafileDevice.h"

class QString;
class TChartView;

/// The picture formats a chart is saved in, in the order of the save
/// dialog's file types.
enum class TChartSaveType {
    BMP, ///< bitmap
    WMF, ///< Windows metafile
    EMF, ///< enhanced metafile
    PNG,
    SVG,
    PDF
};

/// Writes the chart as a picture of type `type` (one of the functions below).
void WriteChart(TChartView& chart, const QString& fileName, TChartSaveType type);

/// A bitmap (BMP, 24 bits) of the chart's on-screen size.
void WriteChartBitmap(TChartView& chart, const QString& fileName);
/// A metafile one pixel narrower and lower than the chart on screen (at
/// least 1 x 1).
void WriteChartMetafile(TChartView& chart, const QString& fileName, TMetafileDevice::TFormat format);
/// A PNG picture at twice the chart's on-screen size, for sharp printing.
void WriteChartPng(TChartView& chart, const QString& fileName);
/// An SVG or a one-page PDF of the chart's on-screen size, as vectors with
/// text as text.
void WriteChartSvg(TChartView& chart, const QString& fileName);
void WriteChartPdf(TChartView& chart, const QString& fileName);
