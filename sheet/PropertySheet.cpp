// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/PropertySheet.h"

#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "ui/ElementData.h"
#include "ui/Guard.h"
#include "ui/SharedChoice.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>


namespace {

struct TSheetRow {
    const char* label;
    const char* field;
    int y;   // top of the edit inside the scrolling area
};

const TSheetRow kMacroRows[] = {
    {"Numéro Atomique", "_NO_AT", 6},
    {"Symbole", "_SYMBOLE", 28},
    {"Nom", "_NOM", 50},
    {"Masse Atomique (g/mol)", "_M__AT", 72},
    {"Masse Volumique (kg/L)", "_M__VOL", 94},
    {"Etat Physique", "_ETAT_PHY", 116},
    {"Point de Fusion (K)", "_TF", 138},
    {"Point d'ébullition (K)", "_TEB", 160},
    {"Conductivité Electrique (MS/m)", "_0COND_ELE", 182},
    {"Conductivité Thermique (W/(m·K))", "_1COND_THE", 204},
    {"Enthalpie d'Atomisation (kJ/mol)", "_2H_AT", 226},
    {"Enthalpie de Fusion (kJ/mol)", "_3H_FUS", 248},
    {"Enthalpie de Vaporisation (kJ/mol)", "_4H_VAP", 270},
    {"Abondance Cosmique (log)", "_5AB_COSM", 292},
    {"Abondance Terrestre (log)", "_6AB_TER", 314},
    {"Dureté (échelle de Mohs)", "_0DURET_", 336},
    {"Année de la Découverte", "_7DECOUVER", 358},
    {"Source", "_8SOURCE", 380},
    {"Structure Cristalline", "_9STRUCTUR", 402},
    {"Couleur", "_1COULEUR", 424},
    {"Caractéristiques", "_2CARACT", 446},
    {"Applications", "_3APPL", 468},
    {"Toxicité", "_4TOXICIT_", 490},
    {"Action Cancérigène", "_5CANCER", 512},
    {"Réaction /AIR", "_6R__AIR", 534},
    {"Réaction /EAU", "_7R__EAU", 556},
    {"Réaction /HCl", "_81R__HCL", 578},
    {"Réaction /HNO3", "_9R__HNO3", 600},
    {"Réaction /NaOH", "_0R__NAOH", 622},
};

// Ionic radii rows follow the captions, not the column order of the file.
const TSheetRow kMicroRows[] = {
    {"Numéro Atomique", "_NO_AT", 3},
    {"Symbole", "_SYMBOLE", 25},
    {"Nom", "_NOM", 46},
    {"Nombre d'Isotopes", "_1ISOTOPES", 68},
    {"Electronegativité", "_3EN", 90},
    {"Affinité Electronique (kJ/mol)", "_4AE", 111},
    {"Polarisabilité (a**3)", "_5POLARIS", 133},
    {"Volume Atomique (mL/mol)", "_6VOL_AT", 155},
    {"Rayon Atomique (pm)", "_7R_AT", 177},
    {"Energie de 1ère Ionisation (kJ/mol)", "_8E_1ERE_I", 198},
    {"Energie de 2ème Ionisation (kJ/mol)", "_9E_2EME_I", 220},
    {"Energie de 3ème Ionisation (kJ/mol)", "_0E_3EME_I", 242},
    {"Rayon Ionique (ion 1-) (pm)", "_1RI_1_", 263},
    {"Rayon Ionique (ion 1+) (pm)", "_2RI_1_", 285},
    {"Rayon Ionique (ion 2-) (pm)", "_3RI_2_", 307},
    {"Rayon Ionique (ion 2+) (pm)", "_4RI_2_", 328},
    {"Rayon Ionique (ion 3+) (pm)", "_5RI_3_", 350},
    {"Configuration Electronique", "_2CONFIG__", 372},
    {"Nombres d'oxydation total", "_6NO_TOTAL", 393},
    {"Nombres d'Oxydation courants", "_7NO_COURA", 415},
    {"Nombre d'Oxydation max courant", "_8NO_MAXC", 437},
    {"Nombre d'Oxydation min courant", "_9NO_MINC", 459},
    {"Nombre d'Oxydation max connu", "_0NO_MAX", 480},
    {"Nombre d'Oxydation min connu", "_1NO_MIN", 502},
    {"Dérivé binaire avec Cl", "_2DERIV__C", 524},
    {"Dérivé binaire avec H", "_3D_RIV__H", 545},
    {"Dérivé binaire avec O", "_4D_RIV__O", 567},
};

// Focus order of the rows (0-based) where it differs from the row order:
// on "Macro" the hardness edit comes after the crystal structure, on
// "Micro" the electron configuration right after the number of isotopes.
const int kMacroTabOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                              16, 17, 18, 15, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
const int kMicroTabOrder[] = {0, 1, 2, 3, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                              18, 19, 20, 21, 22, 23, 24, 25, 26};

// The window was drawn with an outer size of 521 x 576 px on a desktop
// whose sizeable frame takes 4 px on each side and whose title bar takes
// 19 px: the client area is 513 x 549 px.
constexpr int kClientWidth = 513;
constexpr int kClientHeight = 549;

constexpr int kEditWidth = 265;
constexpr int kEditHeight = 21;
constexpr int kLabelDrop = 4;   // a label's text stands this much below its edit's top

} // namespace

PropertySheet::PropertySheet(const TElementData& data, const TSharedChoice& choice, QWidget* parent)
    : QDialog(parent), choice_(choice)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Propriétés"));
    setFont(SansFont(11));
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    auto makeTab = [&](const char* sheetName, const char* boxName, const QString& caption,
                       const TSheetRow* rows, int rowCount, const int* order, int labelRight,
                       int editLeft, QWidget*& sheet, QScrollArea*& box) {
        sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(sheetName));
        box = new QScrollArea(sheet);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setFrameShape(QFrame::NoFrame);
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addWidget(box);

        auto* content = new QWidget;
        std::vector<TDBEdit*> edits;
        int bottom = 0;
        for (int i = 0; i < rowCount; ++i) {
            const TSheetRow& row = rows[i];
            auto* edit = new TDBEdit(content);
            edit->setObjectName(QStringLiteral("DBEdit_") + QString::fromLatin1(row.field));
            edit->SetDataField(row.field);
            edit->SetDataSource(&DataSource1);
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, buttonFace);
            edit->setPalette(pal);
            edit->setGeometry(editLeft, row.y, kEditWidth, kEditHeight);
            edits.push_back(edit);

            auto* label = new QLabel(QString::fromUtf8(row.label), content);
            label->setFont(SansFont(11, true));
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            label->adjustSize();
            // "Masse Volumique (kg/L)" alone ends 4 px further right.
            const int right = labelRight + (std::string_view(row.field) == "_M__VOL" ? 4 : 0);
            label->move(right - label->width(), row.y + kLabelDrop);
            bottom = std::max(bottom, row.y + kEditHeight);
        }
        content->resize(editLeft + kEditWidth, bottom);
        box->setWidget(content);
        for (int i = 1; i < rowCount; ++i) QWidget::setTabOrder(edits[order[i - 1]], edits[order[i]]);
        PageControl1->addTab(sheet, caption);
    };
    makeTab("TabSheet1", "ScrollBox1", QStringLiteral("Macro"), kMacroRows, std::size(kMacroRows),
            kMacroTabOrder, 202, 208, TabSheet1, ScrollBox1);
    makeTab("TabSheet2", "ScrollBox2", QStringLiteral("Micro"), kMicroRows, std::size(kMicroRows),
            kMicroTabOrder, 210, 216, TabSheet2, ScrollBox2);
    PageControl1->setCurrentIndex(0);

    data.OpenTable(Table1);
    DataSource1.SetDataSet(&Table1);
}

PropertySheet::~PropertySheet()
{
    // The edits hold links to DataSource1: they go before it does.
    delete PageControl1;
}

TDBEdit* PropertySheet::EditOf(int tab, const char* fieldName) const
{
    QScrollArea* box = tab == 0 ? ScrollBox1 : ScrollBox2;
    return box->widget()->findChild<TDBEdit*>(QStringLiteral("DBEdit_") + QString::fromLatin1(fieldName));
}

void PropertySheet::FormActivate()
{
    Table1.Open();
    Table1.First();
    Table1.MoveBy(choice_.SheetElement - 1);
}

void PropertySheet::setVisible(bool visible)
{
    if (visible && !isVisible()) CenterOnScreen(this);
    QDialog::setVisible(visible);
}

bool PropertySheet::event(QEvent* e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        // The activation that follows a showing finds the table already
        // positioned by showEvent(): positioning it again would only fail
        // again, and tell the user twice, if positioning fails.
        if (positionedOnShow_)
            positionedOnShow_ = false;
        else
            Guarded([this] { FormActivate(); });
    }
    return result;
}

void PropertySheet::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the sheet makes it the active window; where the platform does
    // not report that activation (no window manager, offscreen), the table is
    // positioned here as well.
    positionedOnShow_ = true;
    Guarded([this] { FormActivate(); });
}
