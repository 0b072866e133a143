// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/WordElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("…");

} // namespace

TWordElidedLabel::TWordElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Typed values may hold "<": never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The label takes the width its layout gives it; its text follows.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TWordElidedLabel::SetFullText(const QString& text)
{
    fullText_ = text;
    Relayout();
}

QSize TWordElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void TWordElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Relayout();
}

void TWordElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) Relayout();
}

void TWordElidedLabel::Relayout()
{
    const QRect room = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    // As many lines as the height holds, one at least.
    const int lines = std::max(1, (room.height() + metrics.leading()) / std::max(1, metrics.lineSpacing()));
    setText(Lines(fullText_, metrics, room.width() - 2 * margin(), lines).join(QLatin1Char('\n')));
}

QStringList TWordElidedLabel::Lines(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    QStringList shown;
    if (lines < 1) return shown;
    const auto fits = [&metrics, width](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    // The words of every paragraph, and where each paragraph ends.
    struct TWord {
        QString text;
        bool endsParagraph;
    };
    std::vector<TWord> words;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        const QStringList parts = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < parts.size(); ++i) words.push_back({parts[i], i + 1 == parts.size()});
        if (parts.isEmpty()) words.push_back({QString(), true});
    }
    std::size_t next = 0;
    while (next < words.size()) {
        const bool last = shown.size() + 1 == lines;
        // As many words as fit, up to the end of the paragraph.
        QString line = words[next].text;
        std::size_t end = next + 1;
        if (!fits(line)) {
            // A word wider than a line: it cannot be shown whole.
            shown << kEllipsis;
            if (last) return shown;
            next = end;
            continue;
        }
        while (!words[end - 1].endsParagraph && end < words.size() && fits(line + QLatin1Char(' ') + words[end].text))
            line += QLatin1Char(' ') + words[end++].text;
        if (last && end < words.size()) {
            // Words remain: the line ends at the last word that leaves room
            // for the "…".
            while (!fits(line + kEllipsis)) {
                const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
                if (blank < 0) {
                    line.clear();
                    break;
                }
                line.truncate(blank);
            }
            shown << line + kEllipsis;
            return shown;
        }
        shown << line;
        next = end;
    }
    return shown;
}
