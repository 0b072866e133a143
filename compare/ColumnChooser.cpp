// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/ColumnChooser.h"

#include "compare/ComparisonWindow.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PropertyCatalogue.h"
#include "ui/Screen.h"
#include "ui/SharedChoice.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 323;
constexpr int kButtonPanelHeight = 41;
constexpr int kItemHeight = 13;
} // namespace

ColumnChooser::ColumnChooser(ComparisonWindow* target, TSharedChoice& choice, QWidget* parent)
    : QDialog(parent), target_(target), choice_(choice)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Ajouter un Ensemble"));
    setFont(SansFont(11));
    // A fixed frame with a title bar, at a fixed place on the screen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    move(330, 117);
    KeepOnScreen(this); // enlarged for a projector, it may not fit there

    // Panel1 fills the client area above Panel2; the list fills it inside
    // its 1-px border.
    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setLineWidth(1);
    panel1->setGeometry(0, 0, kClientWidth, kClientHeight - kButtonPanelHeight);
    ListBox1 = new QListWidget(panel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(1, 1, kClientWidth - 2, kClientHeight - kButtonPanelHeight - 2);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListBox1->setUniformItemSizes(true);
    for (const TProperty* p : PropertiesOf(TPropertyPlace::Column)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(p->columnText), ListBox1);
        item->setSizeHint(QSize(0, kItemHeight));
    }

    auto* panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel2->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    Button1 = new QPushButton(QStringLiteral("&Annuler"), panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(32, 8, 75, 25);
    Button2 = new QPushButton(QStringLiteral("&OK"), panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(136, 8, 75, 25);
    // Neither button answers Enter.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, GuardedSlot([this] { ListBox1Click(); }));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, GuardedSlot([this] { Button2Click(); }));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, GuardedSlot([this] { Button2Click(); }));
}

void ColumnChooser::ListBox1Click()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) return;
    const int index = ListBox1->row(selected.first());
    const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::Column);
    if (index < 0 || index >= static_cast<int>(properties.size())) return;
    const TProperty& p = *properties[static_cast<std::size_t>(index)];
    choice_.Column.Caption = QString::fromUtf8(p.columnTitle);
    choice_.Column.Field = p.field;
    choice_.Column.Width = p.columnWidth;
}

void ColumnChooser::Button2Click()
{
    // Before any choice there is nothing to add: a column with no title, no
    // field and no width would be an invisible, empty column.
    const TColumnChoice& column = choice_.Column;
    if (column.Made()) target_->AppendColumn(column.Caption, column.Field, column.Width);
    accept();
}

void ColumnChooser::keyPressEvent(QKeyEvent* event)
{
    // Escape does not cancel, Enter does not confirm: only the buttons and
    // the close box close the dialog.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
