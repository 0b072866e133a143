// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/ColumnChooser.h"

#include "compare/ComparisonWindow.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/SharedChoice.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>


const TCompareProperty kCompareProperties[53] = {
    {"Numéro Atomique", "N° At", "_NO_AT", 35},
    {"Symbole", "symb.", "_SYMBOLE", 40},
    {"nom", "nom", "_NOM", 65},
    {"Masse Atomique ", "M. At.|(g/mol)", "_M__AT", 45},
    {"Masse Volumique", "M. Vol.|(g/mL)", "_M__VOL", 45},
    {"Etat Physique", "Etat ", "_ETAT_PHY", 50},
    {"Point de  fusion", "T fus |(K)", "_TF", 45},
    {"Point d'ébullition", "T eb |(K)", "_TEB", 45},
    {"Enthalpie d'atomisation", "H At. |(kJ/mol)", "_2H_AT", 45},
    {"Enthalpie de fusion", "H fus. |(kJ/mol)", "_3H_FUS", 45},
    {"Enthalpie de vaporisation", "H vap. |(kJ/mol)", "_4H_VAP", 45},
    {"Conductivité électrique", "Cond. élec. |(MS/m)", "_0COND_ELE", 50},
    {"Conductivité thermique", "Cond. therm. |(W/(m·K))", "_1COND_THE", 55},
    {"Abondance cosmique", "Ab. cosm. |(log)", "_5AB_COSM", 50},
    {"Abondance terrestre", "Ab. terr. |(log)", "_6AB_TER", 50},
    {"Année de la Découverte", "Découverte", "_7DECOUVER", 66},
    {"Source", "Source", "_8SOURCE", 256},
    {"Structure", "Structure", "_9STRUCTUR", 220},
    {"Dureté", "Dureté", "_0DURET_", 50},
    {"Couleur", "Couleur", "_1COULEUR", 80},
    {"Caractéristiques", "Caractéristiques", "_2CARACT", 259},
    {"Applications", "Applications", "_3APPL", 260},
    {"Toxicité", "toxic", "_4TOXICIT_", 60},
    {"Action Cancérigène", "cancer.", "_5CANCER", 50},
    {"Réaction avec l'air", "Réaction/air", "_6R__AIR", 160},
    {"Réaction avec l'eau", "Réaction/eau", "_7R__EAU", 150},
    {"Réaction avec HCl", "Réaction/HCl", "_81R__HCL", 150},
    {"Réaction avec HNO3", "Réaction/HNO3", "_9R__HNO3", 150},
    {"Réaction avec NaOH", "Réaction/NaOH", "_0R__NAOH", 150},
    {"Nombre d'isotopes", "Isotopes", "_1ISOTOPES", 55},
    {"Configuration électronique", "Config", "_2CONFIG__", 120},
    {"Energie de 1ère ionisation", "E 1ère ion|(kJ/mol)", "_8E_1ERE_I", 60},
    {"Energie de  2ème ionisation", "E 2ème ion|(kJ/mol)", "_9E_2EME_I", 60},
    {"Energie de  3ème ionisation", "E 3ème ion|(kJ/mol)", "_0E_3EME_I", 60},
    {"Electronégativité", "E.N.", "_3EN", 45},
    {"Affinité électronique", "A.E.|(kJ/mol)", "_4AE", 45},
    {"Polarisabilité", "Polaris.|(a**3)", "_5POLARIS", 45},
    {"Volume atomique", "Vol. at.|(mL/mol)", "_6VOL_AT", 45},
    {"Rayon atomique", "R. at.|(pm)", "_7R_AT", 45},
    {"Rayon ionique : ion 2-", "RI (2-)|(pm)", "_3RI_2_", 45},
    {"Rayon ionique : ion 1-", "RI (1-)|(pm)", "_1RI_1_", 45},
    {"Rayon ionique :  ion 1+", "RI (1+)|(pm)", "_2RI_1_", 45},
    {"Rayon ionique :  ion 2+", "RI (2+)|(pm)", "_4RI_2_", 45},
    {"Rayon ionique :  ion 3+", "RI (3+)|(pm)", "_5RI_3_", 45},
    {"Nombres d'oxydation total", "NO total", "_6NO_TOTAL", 150},
    {"Nombre d'oxydation courant", "NO courant", "_7NO_COURA", 90},
    {"Nombre d'oxydation Max.courant", "NO max|courant", "_8NO_MAXC", 45},
    {"Nombre d'oxydation Min.courant", "NO min|courant", "_9NO_MINC", 45},
    {"Nombre d'oxydation Max. connu", "NO max|connu", "_0NO_MAX", 45},
    {"Nombre d'oxydation Min.connu", "NO min|connu", "_1NO_MIN", 45},
    {"Dérivé binaire avec H", "dérivé|avec H", "_3D_RIV__H", 150},
    {"Dérivé binaire avec O", "dérivé|avec O", "_4D_RIV__O", 190},
    {"Dérivé binaire avec Cl", "dérivé|avec Cl", "_2DERIV__C", 170},
};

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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    move(330, 117);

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
    for (const TCompareProperty& p : kCompareProperties) {
        auto* item = new QListWidgetItem(QString::fromUtf8(p.listText), ListBox1);
        item->setSizeHint(QSize(0, kItemHeight));
    }

    auto* panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel2->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    Button1 = new QPushButton(QStringLiteral("Annuler"), panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(32, 8, 75, 25);
    Button2 = new QPushButton(QStringLiteral("OK"), panel2);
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
    if (index < 0 || index >= static_cast<int>(std::size(kCompareProperties))) return;
    const TCompareProperty& p = kCompareProperties[index];
    choice_.Column.Caption = QString::fromUtf8(p.title);
    choice_.Column.Field = p.field;
    choice_.Column.Width = p.width;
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
