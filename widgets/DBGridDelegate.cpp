// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DBGridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

TDBGridDelegate::TDBGridDelegate(QObject* parent) : QStyledItemDelegate(parent) { }

bool TDBGridDelegate::IsCut(const QStyleOptionViewItem& viewOption, const QModelIndex& index) const
{
    if (!index.isValid()) return false;
    // The cell's option as the view paints it, completed by the delegate.
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    if (option.text.isEmpty() || option.rect.isEmpty()) return false;
    // The room the style leaves the text, less the margin it keeps inside
    // it on each side: what the style measures when it elides.
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const qreal room = textRect.width() - 2 * margin;
    // Half a pixel to spare against rounding: a tooltip on a cell that just
    // fits is better than none on one that is cut.
    return QFontMetricsF(option.font).horizontalAdvance(option.text) > room - 0.5;
}

bool TDBGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !view || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    cell.rect = view->visualRect(index);
    if (IsCut(cell, index)) {
        // The value as it stands, also where it looks like markup.
        QString text = index.data(Qt::DisplayRole).toString();
        if (Qt::mightBeRichText(text)) text = Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
        QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index));
    } else {
        QToolTip::hideText();
    }
    return true;
}
