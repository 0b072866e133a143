// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts of the windows. The windows were drawn in "MS Sans Serif" and
// "Times New Roman"; Liberation Sans and Liberation Serif stand in for them,
// at the same character heights in pixels.
#pragma once

#include <QFont>

inline QFont StandInFont(const QString& family, QFont::StyleHint hint, int pixelSize, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

inline QFont SansFont(int pixelSize, bool bold = false)
{
    return StandInFont(QStringLiteral("Liberation Sans"), QFont::SansSerif, pixelSize, bold);
}

inline QFont SerifFont(int pixelSize, bool bold = false)
{
    return StandInFont(QStringLiteral("Liberation Serif"), QFont::Serif, pixelSize, bold);
}
