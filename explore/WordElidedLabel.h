// SPDX-License-Identifier: GPL-3.0-or-later
// A label for a text that may not fit: it wraps between words and, when the
// lines it has room for are not enough, ends the last one at a word with
// "…". No word is ever cut.
#pragma once

#include <QLabel>
#include <QStringList>

class TWordElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TWordElidedLabel(QWidget* parent = nullptr);

    /// The whole text; a line break starts a new line. What is shown is
    /// laid out again whenever the label's size or font changes.
    void SetFullText(const QString& text);
    QString FullText() const { return fullText_; }

    /// `text` laid out in at most `lines` lines of at most `width` pixels
    /// in `metrics`, broken at blanks (a non-breaking blank holds its two
    /// words together) and at the line breaks of `text`. When it does not
    /// fit, the last line ends at a word followed by "…", or is "…" alone; a
    /// single word wider than a line is given that line alone, ended by
    /// "…" in place of its letters.
    static QStringList Lines(const QString& text, const QFontMetrics& metrics, int width, int lines);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Relayout();

    QString fullText_;
};
