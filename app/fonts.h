// The fonts of the windows. The windows were drawn in "MS Sans Serif" and
// "Times New Roman"; Liberation Sans and Liberation Serif stand in for them,
// at the same character heights in pixels.
#pragma once

#include <QFont>

inline QFont SansFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

inline QFont SerifFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
