// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/PropertySheet.h"

#include "ui/Density.h"
#include "ui/ElementData.h"
#include "ui/ElementFamily.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PropertyCatalogue.h"
#include "ui/Screen.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <vector>

namespace {

// The rows of each tab are the property catalogue's for that tab, in its
// order (the ionic radii follow the captions, not the column order of the
// file). The tops of their edits inside the scrolling area: 22 px apart on
// "Macro", 21 or 22 px on "Micro".
const int kMacroTops[] = {6,   28,  50,  72,  94,  116, 138, 160, 182, 204, 226, 248, 270, 292, 314,
                          336, 358, 380, 402, 424, 446, 468, 490, 512, 534, 556, 578, 600, 622};
const int kMicroTops[] = {3,   25,  46,  68,  90,  111, 133, 155, 177, 198, 220, 242, 263, 285, 307,
                          328, 350, 372, 393, 415, 437, 459, 480, 502, 524, 545, 567, 589, 611};

// Focus order of the rows (0-based) where it differs from the row order:
// on "Macro" the hardness edit comes after the crystal structure, on
// "Micro" the electron configuration right after the number of isotopes.
const int kMacroTabOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                              16, 17, 18, 15, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
const int kMicroTabOrder[] = {0,  1,  2,  3,  17, 4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                              14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

// The window was drawn with an outer size of 521 x 576 px on a desktop
// whose sizeable frame takes 4 px on each side and whose title bar takes
// 19 px: the client area is 513 x 549 px.
constexpr int kClientWidth = 513;
constexpr int kClientHeight = 549;

constexpr int kEditWidth = 265;
constexpr int kEditHeight = 21;
constexpr int kLabelDrop = 4; // a label's text stands this much below its edit's top

} // namespace

PropertySheet::PropertySheet(const TElementData& data, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Propriétés"));
    setFont(SansFont(11));
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    auto makeTab = [&](const char* sheetName, const char* boxName, const QString& caption, TPropertyPlace place,
                       std::span<const int> tops, std::span<const int> order, int labelRight, int editLeft,
                       QWidget*& sheet, QScrollArea*& box) {
        // A row that the layout has no top for is left out rather than
        // placed anywhere: the tests compare the tabs with the catalogue.
        const std::vector<const TProperty*>& rows = PropertiesOf(place);
        const int rowCount = static_cast<int>(std::min(rows.size(), tops.size()));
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
            const TProperty& row = *rows[static_cast<std::size_t>(i)];
            const int top = tops[static_cast<std::size_t>(i)];
            auto* edit = new TDBEdit(content);
            edit->setObjectName(QStringLiteral("DBEdit_") + QString::fromLatin1(row.field));
            edit->SetDataField(row.field);
            // A gas's density with its own unit, g/L.
            edit->SetTextOf(ShownFieldText);
            edit->SetDataSource(&DataSource1);
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, buttonFace);
            edit->setPalette(pal);
            edit->setGeometry(editLeft, top, kEditWidth, kEditHeight);
            edits.push_back(edit);

            auto* label = new QLabel(QString::fromUtf8(row.sheet), content);
            label->setFont(SansFont(11, true));
            if (row.note) label->setToolTip(QString::fromUtf8(row.note));
            label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            label->adjustSize();
            // "Masse Volumique (kg/L)" alone ends 4 px further right.
            const int right = labelRight + (std::string_view(row.field) == "_M__VOL" ? 4 : 0);
            label->move(right - label->width(), top + kLabelDrop);
            bottom = std::max(bottom, top + kEditHeight);
        }
        content->resize(editLeft + kEditWidth, bottom);
        box->setWidget(content);
        if (order.size() == edits.size())
            for (std::size_t i = 1; i < order.size(); ++i)
                QWidget::setTabOrder(edits[static_cast<std::size_t>(order[i - 1])],
                                     edits[static_cast<std::size_t>(order[i])]);
        PageControl1->addTab(sheet, caption);
    };
    makeTab("TabSheet1", "ScrollBox1", QStringLiteral("Macro"), TPropertyPlace::SheetMacro, kMacroTops, kMacroTabOrder,
            202, 208, TabSheet1, ScrollBox1);
    makeTab("TabSheet2", "ScrollBox2", QStringLiteral("Micro"), TPropertyPlace::SheetMicro, kMicroTops, kMicroTabOrder,
            210, 216, TabSheet2, ScrollBox2);
    PageControl1->setCurrentIndex(0);

    // With the family and the block, which the "Micro" tab shows.
    OpenClassifiedTable(data, Table1);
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

void PropertySheet::ShowElement(int z)
{
    element_ = z;
    Table1.Open();
    Table1.First();
    Table1.MoveBy(z - 1);
}

void PropertySheet::setVisible(bool visible)
{
    if (visible && !isVisible()) CenterOnScreen(this);
    QDialog::setVisible(visible);
}
