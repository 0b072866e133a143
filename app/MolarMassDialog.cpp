// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MolarMassDialog.h"

#include "app/MainWindow.h"
#include "explore/Placement.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Numbers as the French write them: a decimal comma, no group separator
// (as the data file and the other windows show them).
QString Decimal(double value, int decimals = 2)
{
    // French separators come from the locale and the group separator is switched off, so 1234.5
    // gives "1234,50" with the default two decimals.
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    return french.toString(value, 'f', decimals);
}

// Takes a share counted in hundredths of a percent: 1119 gives "11,19". The value stays an integer
// until it is formatted here.
QString Percent(std::int64_t hundredths)
{
    return Decimal(static_cast<double>(hundredths) / 100);
}

// Shared by the table's header and the copied text, so both carry the same titles in the same
// order. Their count also sets the number of columns; a title added or moved must be matched in
// the cells that Update passes to its row helper.
const QStringList& ColumnTitles()
{
    static const QStringList titles = {QStringLiteral("Symbole"), QStringLiteral("Élément"), QStringLiteral("Nombre"),
                                       QStringLiteral("Masse (g/mol)"), QStringLiteral("% en masse")};
    return titles;
}

} // namespace

// Keeps its own masses for every later calculation. The widgets are created first, then laid out
// and connected, and Update runs last because it writes to nearly all of them.
TMolarMassDialog::TMolarMassDialog(TElementMasses masses, QWidget* parent) : QDialog(parent), masses_(std::move(masses))
{
    setObjectName(QStringLiteral("MolarMassDialog"));
    setWindowTitle(QStringLiteral("Masse molaire"));

    auto* label = new QLabel(QStringLiteral("Fo&rmule :"), this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("FormulaField"));
    field_->setPlaceholderText(QStringLiteral("par exemple CuSO4·5H2O"));
    field_->setToolTip(QStringLiteral("Symboles, nombres, ( ) et [ ] ; « · », « . » ou « * » pour un hydrate ; "
                                      "une charge finale (^2- ou +) est ignorée"));
    label->setBuddy(field_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("FormulaMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    mass_ = new QLabel(this);
    mass_->setObjectName(QStringLiteral("MolarMassValue"));
    QFont big = mass_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    mass_->setFont(big);
    mass_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = new QTableWidget(0, static_cast<int>(ColumnTitles().size()), this);
    table_->setObjectName(QStringLiteral("ElementsTable"));
    table_->setHorizontalHeaderLabels(ColumnTitles());
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column takes the width left over; the others stay as wide as their contents.
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    copy_ = new QPushButton(QStringLiteral("&Copier"), this);
    copy_->setObjectName(QStringLiteral("CopyButton"));
    copy_->setToolTip(
        QStringLiteral("Copie la formule, la masse molaire et le tableau (texte séparé par des tabulations)"));
    auto* close = new QPushButton(QStringLiteral("&Fermer"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAccessibleName(QStringLiteral("Fermer"));
    // Enter belongs to the field (it shows the fault), not to a button.
    copy_->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(label);
    fieldRow->addWidget(field_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldRow);
    layout->addWidget(message_);
    layout->addWidget(mass_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // Every change of the text recalculates at once, whether typed or set by SetFormula, so
    // result_ matches the field whenever Enter or the copy button is used.
    connect(field_, &QLineEdit::textChanged, this, GuardedSlot([this] { Update(); }));
    connect(field_, &QLineEdit::returnPressed, this, GuardedSlot([this] { ShowFault(); }));
    connect(copy_, &QPushButton::clicked, this, GuardedSlot([this] { Copy(); }));
    connect(close, &QPushButton::clicked, this, GuardedSlot([this] { reject(); }));

    resize(460, 360);
    // The field is still empty and has sent no textChanged, so the first state of the message,
    // mass and button has to be set by hand.
    Update();
}

// Goes through the field's textChanged signal to reach Update; setting the text already there
// sends no signal and leaves the result as it is.
void TMolarMassDialog::SetFormula(const QString& formula)
{
    field_->setText(formula);
}

// Reads the formula again and shows what it gives.
void TMolarMassDialog::Update()
{
    // Kept as a member because ShowFault and ResultText read it later without calculating again.
    result_ = ComputeMolarMass(field_->text(), masses_);
    // Emptied before the fault check, so that a faulty formula never leaves the previous formula's
    // rows on view. The columns and their header remain.
    table_->setRowCount(0);
    copy_->setEnabled(result_.Ok());
    if (!result_.Ok()) {
        message_->setStyleSheet(QStringLiteral("color: #a00000;"));
        message_->setText(result_.fault);
        mass_->setText(QStringLiteral("Masse molaire : —"));
        return;
    }
    message_->setStyleSheet(QStringLiteral("color: palette(mid);"));
    message_->setText(result_.note);
    mass_->setText(QStringLiteral("Masse molaire : %1 g/mol").arg(Decimal(result_.total)));

    // Worked out for all the elements together and matched to them by index: percents[k] belongs
    // to elements[k].
    const std::vector<std::int64_t> percents = RoundedPercentHundredths(result_);
    const auto row = [this](const QStringList& cells, bool total) {
        const int r = table_->rowCount();
        table_->insertRow(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 2 and up hold numbers, aligned right so that their digits line up; the
            // symbol and the name stay on the left.
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (total) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            // The table takes ownership of the item, and setRowCount(0) deletes it at the next
            // Update.
            table_->setItem(r, c, item);
        }
    };
    std::int64_t atoms = 0;
    for (std::size_t k = 0; k < result_.elements.size(); ++k) {
        const TFormulaElement& e = result_.elements[k];
        atoms += e.count;
        row({e.element->symbol, e.element->name, QString::number(e.count), Decimal(e.mass), Percent(percents[k])},
            false);
    }
    // The atoms are summed over the rows: counts of 1, 1, 9 and 10 show 21. The percentage is the
    // fixed 10000 hundredths, "100,00", not a sum of the rows above.
    row({QStringLiteral("Total"), QString(), QString::number(atoms), Decimal(result_.total), Percent(10000)}, true);
}

// Puts the cursor on the fault, the text left as typed.
void TMolarMassDialog::ShowFault()
{
    if (result_.Ok()) return;
    field_->setFocus();
    field_->deselect();
    // The index is used as it stands because Update passes the field's text untrimmed; trimming it
    // there would shift the cursor by the leading spaces.
    field_->setCursorPosition(static_cast<int>(result_.faultIndex));
}

// Builds tab-separated lines, reading the element rows back from the table so that the copy shows
// the same rounded figures as the screen. A faulty formula gives an empty string, which Copy takes
// as nothing to copy.
QString TMolarMassDialog::ResultText() const
{
    if (!result_.Ok()) return {};
    QStringList lines;
    lines << QStringLiteral("Formule\t%1").arg(field_->text().trimmed());
    lines << QStringLiteral("Masse molaire (g/mol)\t%1").arg(Decimal(result_.total));
    if (!result_.note.isEmpty()) lines << QStringLiteral("Remarque\t%1").arg(result_.note);
    lines << ColumnTitles().join(QLatin1Char('\t'));
    for (int r = 0; r < table_->rowCount(); ++r) {
        QStringList cells;
        // An empty cell still adds its entry, so the columns stay aligned: the total line has two
        // tabs between "Total" and the atom count.
        for (int c = 0; c < table_->columnCount(); ++c)
            cells << (table_->item(r, c) ? table_->item(r, c)->text() : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TMolarMassDialog::Copy()
{
    const QString text = ResultText();
    // With no result, the clipboard keeps what it held.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void AddToolsMenu(QMenuBar* bar, QAction* before, MainWindow* window)
{
    // The bar is made the parent because insertMenu does not take ownership of the menu.
    auto* tools = new QMenu(QStringLiteral("&Outils"), bar);
    tools->setObjectName(QStringLiteral("Outils1"));
    bar->insertMenu(before, tools);
    QAction* molar = tools->addAction(QStringLiteral("&Masse molaire..."));
    molar->setObjectName(QStringLiteral("MasseMolaire1"));
    QObject::connect(molar, &QAction::triggered, window, GuardedSlot([window] {
                         // The dialog is looked up among the window's direct children and created
                         // only once. Closing it merely hides it, so the next opening finds the
                         // formula and the position as they were left.
                         auto* dialog = window->findChild<TMolarMassDialog*>(QString(), Qt::FindDirectChildrenOnly);
                         if (!dialog) {
                             dialog = new TMolarMassDialog(ReadElementMasses(window->ElementData()), window);
                             // Beside the main window, the table left in view where the
                             // screen leaves room.
                             if (const QScreen* screen = window->screen()) {
                                 const QRect outer = window->frameGeometry();
                                 // The dialog's own frame is unknown before it is shown, so the
                                 // main window's is added: with 8 px of width and 31 px of height
                                 // in borders and title bar, 460 x 360 counts as 468 x 391.
                                 const QSize frame = dialog->size() + (outer.size() - window->size());
                                 dialog->move(PlaceClearOf(frame, outer, QRegion(outer), screen->availableGeometry()));
                             }
                         }
                         dialog->show();
                         // For a dialog already open behind another window, show alone would
                         // change nothing.
                         dialog->raise();
                         dialog->activateWindow();
                     }));
}
