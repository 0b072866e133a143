// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/MetafileDevice.h"

#include "metafile/EmfWriter.h"
#include "metafile/MetafileEngine.h"
#include "metafile/SaveFile.h"
#include "metafile/WmfWriter.h"

#include <algorithm>

// Gives a QPainter an engine that fills one recording, then encodes that recording on request. The
// engine keeps a pointer to the recording, which is declared before it in the class and so
// outlives it. Each new painting session clears the recorded operations, so the bytes must be
// taken before painting again.
TMetafileDevice::TMetafileDevice(QSize sizeInPixels, TFormat format, int dotsPerInch)
    : format_(format), engine_(std::make_unique<TMetafileEngine>(&recording_))
{
    recording_.Size = QSize(std::max(1, sizeInPixels.width()), std::max(1, sizeInPixels.height()));
    // Later code divides by this resolution, so it must not be zero.
    recording_.DotsPerInch = std::max(1, dotsPerInch);
}

// Defined here, where the engine's type is complete, as the unique_ptr needs to delete it.
TMetafileDevice::~TMetafileDevice() = default;

QPaintEngine* TMetafileDevice::paintEngine() const
{
    return engine_.get();
}

QSize TMetafileDevice::Size() const
{
    return recording_.Size;
}

TMetafileDevice::TFormat TMetafileDevice::Format() const
{
    return format_;
}

int TMetafileDevice::DotsPerInch() const
{
    return recording_.DotsPerInch;
}

const TMetafileRecording& TMetafileDevice::Recording() const
{
    return recording_;
}

QByteArray TMetafileDevice::Bytes() const
{
    return format_ == TFormat::Wmf ? TWmfWriter().Write(recording_) : TEmfWriter().Write(recording_);
}

int TMetafileDevice::metric(PaintDeviceMetric metric) const
{
    const int dpi = recording_.DotsPerInch;
    // Adding 0.5 rounds to nearest: 800 pixels at 96 dpi give 211.67, hence 212 mm.
    const auto millimetres = [dpi](int pixels) { return static_cast<int>(pixels * 25.4 / dpi + 0.5); };
    switch (metric) {
    case PdmWidth: return recording_.Size.width();
    case PdmHeight: return recording_.Size.height();
    case PdmWidthMM: return millimetres(recording_.Size.width());
    case PdmHeightMM: return millimetres(recording_.Size.height());
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    // The engine converts point sizes with this same resolution: 12 points at 96 dpi make 16
    // pixels.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi;
    case PdmDevicePixelRatio: return 1;
    // The ratio 1 in Qt's fixed-point form.
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

void SaveMetafile(const TMetafileDevice& device, const QString& fileName)
{
    SaveWholeFile(fileName, device.Bytes());
}
