// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PropertySelector.h"

#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PropertyCatalogue.h"
#include "ui/SharedChoice.h"

#include <QListWidget>
#include <QPushButton>

namespace {
// The window was drawn with an outer size of 202 x 283 px on a desktop
// whose sizeable frame takes 4 px on each side and whose title bar takes
// 19 px: the client area is 194 x 256 px.
constexpr int kClientWidth = 194;
constexpr int kClientHeight = 256;
constexpr int kPanelHeight = 41;
constexpr int kItemHeight = 13;
} // namespace

PropertySelector::PropertySelector(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formgr"));
    setWindowTitle(QStringLiteral("select"));
    setFont(SansFont(11));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);

    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox2->setUniformItemSizes(true);
    for (const TProperty* p : PropertiesOf(TPropertyPlace::Chart)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(p->chartText), ListBox2);
        item->setSizeHint(QSize(0, kItemHeight));
    }

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Button2 = new QPushButton(QStringLiteral("&OK"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(64, 8, 75, 25);
    // "OK" is the default button: Enter in the list confirms the
    // highlighted entry (the list passes Enter on to the dialog).
    Button2->setDefault(true);

    LayOut();

    connect(ListBox2, &QListWidget::itemSelectionChanged, this, GuardedSlot([this] { ListBox2Click(); }));
    connect(ListBox2, &QListWidget::itemClicked, this, GuardedSlot([this] { ListBox2Click(); }));
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, GuardedSlot([this] { AcceptPick(); }));
    connect(Button2, &QPushButton::clicked, this, GuardedSlot([this] { AcceptPick(); }));

    FormCreate();
}

void PropertySelector::LayOut()
{
    // The list fills the client area above the 41-px panel, which follows the
    // window's width and bottom edge.
    ListBox2->setGeometry(0, 0, width(), height() - kPanelHeight);
    Panel2->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
}

void PropertySelector::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void PropertySelector::FormCreate()
{
    // The atomic number, "N° At", until the user highlights an entry.
    const TProperty* number = FindProperty("_NO_AT");
    pick_.caption = QString::fromUtf8(number->axis);
    pick_.field = number->field;
}

void PropertySelector::ListBox2Click()
{
    const QList<QListWidgetItem*> selected = ListBox2->selectedItems();
    const int index = selected.isEmpty() ? -1 : ListBox2->row(selected.first());
    const std::vector<const TProperty*>& properties = PropertiesOf(TPropertyPlace::Chart);
    if (index < 0 || index >= static_cast<int>(properties.size())) return;
    pick_.caption = QString::fromUtf8(properties[static_cast<std::size_t>(index)]->axis);
    pick_.field = properties[static_cast<std::size_t>(index)]->field;
}

void PropertySelector::AcceptPick()
{
    chosen_ = true;
    accept();
}

std::optional<TChosenProperty> PropertySelector::Choose(const QString& title)
{
    setWindowTitle(title);
    chosen_ = false;
    // The keyboard starts in the list at every showing, on the highlighted
    // entry, whatever had the focus when the selector last closed.
    ListBox2->setFocus();
    exec();
    if (!chosen_) return std::nullopt;
    return pick_;
}
