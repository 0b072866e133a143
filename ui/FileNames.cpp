// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileNames.h"

#include <QList>

namespace {

// The longest name, in bytes, that Linux file systems take (NAME_MAX).
constexpr qsizetype kMaxNameBytes = 255;

// Characters that have no place in a proposed name: control characters, and
// the bidirectional marks, embeddings, overrides and isolates that would
// make the name read otherwise than it is stored.
bool Unwanted(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true;
    if (c == 0x200E || c == 0x200F || c == 0x061C) return true; // LRM, RLM, ALM
    if (c >= 0x202A && c <= 0x202E) return true;                // embeddings, overrides
    if (c >= 0x2066 && c <= 0x2069) return true;                // isolates
    if (c == 0x2028 || c == 0x2029) return true;                // line and paragraph separators
    return false;
}

} // namespace

QString ProposedFileName(const QString& text, const QString& extension, const QString& fallback)
{
    QString name;
    bool space = false;
    for (char32_t c : text.toUcs4()) {
        if (c == U'/') c = U'-';
        if (Unwanted(c) || c == U' ' || c == U'\t') {
            space = !name.isEmpty();
            continue;
        }
        if (space) name += QLatin1Char(' ');
        space = false;
        name += QString::fromUcs4(&c, 1);
    }
    auto trim = [](QString& s) {
        qsizetype from = 0;
        while (from < s.size() &&
               (s[from] == QLatin1Char('.') || s[from] == QLatin1Char('-') || s[from] == QLatin1Char(' ')))
            ++from;
        s.remove(0, from);
        while (!s.isEmpty() && (s.back() == QLatin1Char('.') || s.back() == QLatin1Char(' '))) s.chop(1);
    };
    trim(name);
    if (name.isEmpty()) name = fallback;
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // Cut by whole characters (a surrogate pair stays together) until the
    // name fits with its extension.
    const qsizetype room = kMaxNameBytes - suffix.toUtf8().size();
    while (name.toUtf8().size() > room) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
        trim(name);
    }
    if (name.isEmpty()) name = fallback.left(8);
    return name + suffix;
}
