// SPDX-License-Identifier: GPL-3.0-or-later
// A paint device that records what a QPainter draws and gives it back as a
// placeable Windows metafile (WMF) or an enhanced metafile (EMF).
#pragma once

#include "metafile/MetafileRecording.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class TMetafileEngine;

/// A picture of a fixed size in pixels that a QPainter draws on, saved as a
/// Windows metafile. Supported: lines, polylines, polygons, rectangles,
/// ellipses, text at any angle, solid/dashed/dotted pens, solid or no brush,
/// one clipping rectangle (a clip region or path counts as its bounding
/// rectangle) and any world transform (turned rectangles and ellipses become
/// polygons). Paths are drawn as polygons, gradients and patterns as their
/// colour; pixmaps and images are left out. Rectangles, ellipses and filled
/// shapes are written so that a player following the GDI's rules (right and
/// bottom edges left out) covers the pixels Qt covers for the same calls.
class TMetafileDevice : public QPaintDevice {
public:
    enum class TFormat { Wmf, Emf };

    /// `sizeInPixels` is clamped to at least 1 x 1; `dotsPerInch` (at least
    /// 1) fixes the physical size the file announces and the pixel size of
    /// fonts given in points.
    TMetafileDevice(QSize sizeInPixels, TFormat format, int dotsPerInch = 96);
    ~TMetafileDevice() override;

    QPaintEngine* paintEngine() const override;
    QSize Size() const;
    TFormat Format() const;
    int DotsPerInch() const;
    /// What the last painting session drew, as recorded.
    const TMetafileRecording& Recording() const;
    /// The file's bytes in the device's format, from what the last painting
    /// session drew (meant to be called once the QPainter has ended).
    QByteArray Bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    TFormat format_;
    TMetafileRecording recording_;
    std::unique_ptr<TMetafileEngine> engine_;
};

/// Writes the device's bytes to `fileName` whole or not at all (SaveWholeFile
/// in metafile/SaveFile.h): the target is never left half-written. Throws
/// EInOutError "Cannot create file <fileName>" when the file cannot be
/// created, and a message with the system's reason when writing it fails.
void SaveMetafile(const TMetafileDevice& device, const QString& fileName);
