// SPDX-License-Identifier: GPL-3.0-or-later
// A value the user typed, made safe to quote in a message.
#pragma once

#include <QString>

inline constexpr int kQuotedValueLength = 24;

/// At most the first kQuotedValueLength characters of `typed`, then "…"
/// when it was cut. Control characters, format characters (the direction
/// marks, embeddings and overrides among them) and line or paragraph
/// separators are written as their code, "<U+202E>", so that nothing typed
/// can turn the message around, break it or make it wider than its window.
QString QuotedValue(const QString& typed);
