// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/PropertySelector.h"

#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/SharedChoice.h"

#include <QListWidget>
#include <QPushButton>



const TChartProperty kChartProperties[27] = {
    {"Numéro Atomique", "N° At", "_NO_AT"},
    {"Masse Atomique ", "M. At.(g/mol)", "_M__AT"},
    {"Masse Volumique", "M. Vol.(g/mL)", "_M__VOL"},
    {"Point de  fusion", "T fus (K)", "_TF"},
    {"Point d'ébullition", "T eb (K)", "_TEB"},
    {"Enthalpie d'atomisation", "H At.(kJ/mol)", "_2H_AT"},
    {"Enthalpie de fusion", "H fus. (kJ/mol)", "_3H_FUS"},
    {"Enthalpie de vaporisation", "H vap. (kJ/mol)", "_4H_VAP"},
    {"Conductivité électrique", "Cond. élec. (MS/m)", "_0COND_ELE"},
    {"Conductivité thermique", "Cond. therm.(W/(m·K))", "_1COND_THE"},
    {"Abondance cosmique", "Ab. cosm. (log)", "_5AB_COSM"},
    {"Abondance terrestre", "Ab. terr. (log)", "_6AB_TER"},
    {"Dureté", "Dureté", "_0DURET_"},
    {"Nombre d'isotopes", "nb Isotopes", "_1ISOTOPES"},
    {"Energie de 1ère ionisation", "E 1ère ionisation(kJ/mol)", "_8E_1ERE_I"},
    {"Energie de  2ème ionisation", "E 2ème ionisation(kJ/mol)", "_9E_2EME_I"},
    {"Energie de  3ème ionisation", "E 3ème ionisation(kJ/mol)", "_0E_3EME_I"},
    {"Electronégativité", "E.N.", "_3EN"},
    {"Affinité électronique", "A.E.(kJ/mol)", "_4AE"},
    {"Polarisabilité", "Polarisabilité(a**3)", "_5POLARIS"},
    {"Volume atomique", "Vol. at.(mL/mol)", "_6VOL_AT"},
    {"Rayon atomique", "R. at.(pm)", "_7R_AT"},
    {"Rayon ionique : ion 2-", "RI (ion 2-)(pm)", "_3RI_2_"},
    {"Rayon ionique : ion 1-", "RI (ion 1-)(pm)", "_1RI_1_"},
    {"Rayon ionique :  ion 1+", "RI (ion 1+)(pm)", "_2RI_1_"},
    {"Rayon ionique :  ion 2+", "RI (ion 2+)(pm)", "_4RI_2_"},
    {"Rayon ionique :  ion 3+", "RI (ion3+)(pm)", "_5RI_3_"},
};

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
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);

    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox2->setUniformItemSizes(true);
    for (const TChartProperty& p : kChartProperties) {
        auto* item = new QListWidgetItem(QString::fromUtf8(p.listText), ListBox2);
        item->setSizeHint(QSize(0, kItemHeight));
    }

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Button2 = new QPushButton(QStringLiteral("OK"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(64, 8, 75, 25);
    // "OK" is not the default button: Enter confirms nothing.
    Button2->setAutoDefault(false);
    Button2->setDefault(false);

    LayOut();

    connect(ListBox2, &QListWidget::itemSelectionChanged, this, GuardedSlot([this] { ListBox2Click(); }));
    connect(ListBox2, &QListWidget::itemClicked, this, GuardedSlot([this] { ListBox2Click(); }));
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, GuardedSlot([this] { Button2Click(); }));
    connect(Button2, &QPushButton::clicked, this, GuardedSlot([this] { Button2Click(); }));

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
    pick_.caption = QStringLiteral("N° At");
    pick_.field = "_NO_AT";
}

void PropertySelector::ListBox2Click()
{
    const QList<QListWidgetItem*> selected = ListBox2->selectedItems();
    const int index = selected.isEmpty() ? -1 : ListBox2->row(selected.first());
    if (index < 0 || index >= static_cast<int>(std::size(kChartProperties))) return;
    pick_.caption = QString::fromUtf8(kChartProperties[index].caption);
    pick_.field = kChartProperties[index].field;
}

void PropertySelector::Button2Click()
{
    chosen_ = true;
    accept();
}

std::optional<TChosenProperty> PropertySelector::Choose(const QString& title)
{
    setWindowTitle(title);
    chosen_ = false;
    exec();
    if (!chosen_) return std::nullopt;
    return pick_;
}
