// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/QuotedValue.h"

#include <QList>

namespace {

// Characters that are not shown as themselves: C0 and C1 controls (Cc), the
// invisible format characters (Cf: U+200E/F, U+202A-U+202E, U+2066-U+2069,
// U+061C, the zero-width joiners, the byte order mark...), the line and
// paragraph separators (Zl, Zp) and a surrogate without its pair.
bool ShownAsCode(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: return true;
    default: return false;
    }
}

} // namespace

QString QuotedValue(const QString& typed)
{
    QString out;
    const QList<uint> codes = typed.toUcs4();
    for (uint code : codes) {
        const auto c = static_cast<char32_t>(code);
        const QString piece =
            ShownAsCode(c) ? QStringLiteral("<U+%1>").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper()
                           : QString::fromUcs4(&c, 1);
        if (out.size() + piece.size() > kQuotedValueLength) return out + QStringLiteral("…");
        out += piece;
    }
    return out;
}
