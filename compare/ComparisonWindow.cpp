// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/ComparisonWindow.h"

#include "compare/ColumnChooser.h"
#include "compare/CsvExport.h"
#include "metafile/SaveFile.h"
#include "platform/SysUtils.h"
#include "ui/Density.h"
#include "ui/ElementData.h"
#include "ui/ElementFamily.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PropertyCatalogue.h"
#include "ui/SaveDialog.h"
#include "ui/Screen.h"
#include "ui/Selection.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>


static QString AskCsvFileName(QWidget* parent)
{
    // Starts in the working folder, never in a folder of the program's data.
    TSaveFileDialog dialog(parent, QStringLiteral("Exporter le tableau"));
    dialog.setNameFilter(QStringLiteral("Fichier CSV (*.csv)"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(QStringLiteral("Ensembles.csv"));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

namespace {

// The window was drawn with an outer size of 427 x 509 px on a desktop
// whose sizeable frame takes 4 px on each side and whose title bar takes
// 19 px: the client area is 419 x 482 px.
constexpr int kClientWidth = 419;
constexpr int kClientHeight = 482;
constexpr int kTopPanelHeight = 41;
constexpr int kGridInset = 6; // inside the lowered panel: 4-px border and bevel

} // namespace

ComparisonWindow::ComparisonWindow(const TElementData& data, const TElementSelection& selection, QWidget* parent)
    : QWidget(parent, Qt::Window), selection_(selection)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Ensembles"));
    setFont(SansFont(11));
    resize(kClientWidth, kClientHeight);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setFixedHeight(kTopPanelHeight);
    Button1 = new QPushButton(QStringLiteral("&Ajouter une Colonne"), panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(24, 8, 129, 25);
    Button1->setAutoDefault(false);
    ExportButton = new QPushButton(QStringLiteral("&Exporter..."), panel1);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    ExportButton->setGeometry(161, 8, 81, 25);
    ExportButton->setAutoDefault(false);
    SelectionOnly = new QCheckBox(QStringLiteral("&Sélection seulement"), panel1);
    SelectionOnly->setObjectName(QStringLiteral("SelectionOnly"));
    SelectionOnly->setGeometry(250, 8, 165, 25);

    auto* panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid_ = new TDBGrid(panel2);
    grid_->setObjectName(QStringLiteral("DBGridEH1"));
    auto* inside = new QVBoxLayout(panel2);
    inside->setContentsMargins(kGridInset, kGridInset, kGridInset, kGridInset);
    inside->addWidget(grid_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
    layout->addWidget(panel2);

    // The table opens on the session's data, which holds every column the
    // chooser offers.
    // With the family and the block, which the column chooser offers.
    OpenClassifiedTable(data, Table1);
    DataSource1.SetDataSet(&Table1);
    // A gas's density with its own unit, g/L; its CSV takes the same text.
    // Sorted, every density counts in g/cm3.
    grid_->GridModel()->SetTextOf(ShownFieldText);
    grid_->GridModel()->SetNumberOf(ShownFieldNumber);
    // A click on a title sorts the rows by that column.
    grid_->SetSortByTitles(true);
    grid_->SetDataSource(&DataSource1);

    // The initial columns: number and symbol frozen at the left edge, in
    // bold on the button face, then the centred name.
    TDBGridColumn number;
    number.title = QStringLiteral("N° At.");
    number.fieldName = "_NO_AT";
    number.width = 36;
    number.color = QApplication::palette().color(QPalette::Button);
    number.font = SansFont(11, true);
    TDBGridColumn symbol = number;
    symbol.title = QStringLiteral("Symb.");
    symbol.fieldName = "_SYMBOLE";
    symbol.width = 33;
    TDBGridColumn name;
    name.title = QStringLiteral("Nom");
    name.fieldName = "_NOM";
    name.width = 74;
    name.alignment = Qt::AlignHCenter;
    for (const TDBGridColumn& c : {number, symbol, name}) grid_->AppendColumn(c);
    grid_->SetFrozenCols(2);

    connect(Button1, &QPushButton::clicked, this, GuardedSlot([this] { Button1Click(); }));
    connect(ExportButton, &QPushButton::clicked, this, GuardedSlot([this] { ExportClick(); }));
    connect(SelectionOnly, &QCheckBox::toggled, this, GuardedSlot([this] { SelectionOnlyClick(); }));
    connect(&selection_, &TElementSelection::changed, this, GuardedSlot([this] { SelectionOnlyClick(); }));
    FormCreate();
}

ComparisonWindow::~ComparisonWindow()
{
    // The grid holds a link to DataSource1: it goes before it does.
    delete grid_;
}

void ComparisonWindow::AppendColumn(const QString& title, const std::string& fieldName, int width)
{
    TDBGridColumn column;
    column.title = title;
    column.fieldName = fieldName;
    column.width = width;
    grid_->AppendColumn(column);
}

void ComparisonWindow::FormCreate()
{
    Table1.Open();
}

void ComparisonWindow::Button1Click()
{
    if (chooser_) chooser_->exec();
}

void ComparisonWindow::SetExportFileNameAsker(TFileNameAsker ask)
{
    askExportFileName_ = std::move(ask);
}

void ComparisonWindow::ExportClick()
{
    const QString chosen = askExportFileName_ ? askExportFileName_(this) : AskCsvFileName(this);
    if (chosen.isEmpty()) return;
    // A bare name gets ".csv", as a chart picture gets its type's extension.
    SaveWholeFile(WithDefaultExtension(chosen, QStringLiteral("csv")), GridToCsv(*grid_));
}

void ComparisonWindow::SelectionOnlyClick()
{
    if (!SelectionOnly->isChecked() || !selection_.Active()) {
        Table1.SetFiltered(false);
        return;
    }
    AddCriteriaColumns();
    Table1.SetFiltered(false);
    Table1.SetFilterText(ElementNumberFilter(selection_.Elements()));
    Table1.SetFiltered(true);
}

void ComparisonWindow::AddCriteriaColumns()
{
    // The properties the criteria test, at the right end as the column
    // chooser adds them, unless a column shows them already.
    for (const std::string& field : selection_.Fields()) {
        const TProperty* p = FindProperty(field);
        if (!p || !p->columnTitle) continue;
        bool shown = false;
        for (int c = 0; c < grid_->ColumnCount() && !shown; ++c)
            shown = AnsiSameText(grid_->Column(c).fieldName, field);
        if (!shown) AppendColumn(QString::fromUtf8(p->columnTitle), field, p->columnWidth);
    }
}

void ComparisonWindow::setVisible(bool visible)
{
    if (visible && !isVisible()) CenterOnScreen(this);
    QWidget::setVisible(visible);
}
