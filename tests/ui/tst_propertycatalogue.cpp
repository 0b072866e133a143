// SPDX-License-Identifier: GPL-3.0-or-later
// The property catalogue against the shipped data file and against the
// windows. Every row names a column of the file, in the file's order, and
// the form its cells really have. Every window that lists properties lists
// exactly the catalogue's rows for it, in the catalogue's order, under the
// catalogue's captions, each field once. What a window lists is read back
// from the window itself: the field an entry gives when it is chosen, the
// field of the edit a label stands beside, the cells a heat map shows.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/ChartView.h"
#include "charts/PeriodGroupChartWindow.h"
#include "charts/PropertySelector.h"
#include "charts/XyChartWindow.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "explore/CriteriaDialog.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementData.h"
#include "ui/PropertyCatalogue.h"
#include "widgets/AnsiText.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace {

// One entry of a window's list: the text shown, the field it gives, and
// what else choosing it gives (an axis title, a column's title and width).
struct TListed {
    QString text;
    QString field;
    QString detail;
    bool operator==(const TListed&) const = default;
};

QString Describe(const TListed& e)
{
    return QStringLiteral("\"%1\" %2 [%3]").arg(e.text, e.field, e.detail);
}

// The shipped data file, read here on its own: header and cells (no cell
// of the file is quoted; the rows end with CR LF).
struct TDataFile {
    QStringList header;
    QList<QStringList> rows;
};

TDataFile ReadDataFile()
{
    TDataFile data;
    QFile file(QStringLiteral("prop.yop"));
    if (!file.open(QIODevice::ReadOnly)) return data;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        if (trimmed.isEmpty()) continue;
        QStringList cells;
        for (const QByteArray& cell : trimmed.split(';')) cells << AnsiToQString(cell.toStdString());
        if (data.header.isEmpty())
            data.header = cells;
        else
            data.rows << cells;
    }
    return data;
}

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// What the catalogue says `place` lists.
QList<TListed> Expected(TPropertyPlace place)
{
    QList<TListed> list;
    for (const TProperty* p : PropertiesOf(place)) {
        TListed e{{}, QString::fromLatin1(p->field), {}};
        switch (place) {
        case TPropertyPlace::Summary: {
            // A label "Tfus :" and a unit "(K)" name the edit "Tfus (K)".
            QString name = p->summaryName ? Text(p->summaryName) : Text(p->summaryLabel);
            if (!p->summaryName && name.endsWith(QStringLiteral(" :"))) name.chop(2);
            if (p->summaryUnit) name += QLatin1Char(' ') + Text(p->summaryUnit);
            e.text = name;
            break;
        }
        case TPropertyPlace::SheetMacro:
        case TPropertyPlace::SheetMicro: e.text = Text(p->sheet); break;
        case TPropertyPlace::Chart:
            e.text = Text(p->chartText);
            e.detail = Text(p->axis);
            break;
        case TPropertyPlace::HeatMap:
            e.text = Text(p->chartText).simplified() + QStringLiteral(" — ") + Text(p->axis);
            e.detail = Text(p->axis);
            break;
        case TPropertyPlace::Column:
            e.text = Text(p->columnText);
            e.detail = Text(p->columnTitle) + QLatin1Char(' ') + QString::number(p->columnWidth);
            break;
        case TPropertyPlace::Criteria:
            e.text = Text(p->sheet);
            e.detail = IsNumeric(*p) ? QStringLiteral("= ≠ < ≤ > ≥") : QStringLiteral("= ≠ contient");
            break;
        }
        list << e;
    }
    return list;
}

QList<TListed> SummaryPanel()
{
    QList<TListed> list;
    auto* panel = Windows().mainWindow()->findChild<QWidget*>(QStringLiteral("Panel1"));
    for (const TDBEdit* e : panel->findChildren<TDBEdit*>(Qt::FindDirectChildrenOnly))
        list << TListed{e->accessibleName(), QString::fromStdString(e->DataField()), {}};
    return list;
}

// The rows of a sheet tab from top to bottom: each edit with the label that
// stands left of it, nearest its middle.
QList<TListed> SheetTab(const char* scrollBox)
{
    QList<TListed> list;
    auto* box = Windows().propertySheet()->findChild<QScrollArea*>(QString::fromLatin1(scrollBox));
    QList<TDBEdit*> edits = box->widget()->findChildren<TDBEdit*>();
    std::sort(edits.begin(), edits.end(), [](const TDBEdit* a, const TDBEdit* b) { return a->y() < b->y(); });
    const QList<QLabel*> labels = box->widget()->findChildren<QLabel*>();
    for (const TDBEdit* e : edits) {
        const QLabel* beside = nullptr;
        int distance = std::numeric_limits<int>::max();
        for (const QLabel* l : labels) {
            const int d = std::abs(l->geometry().center().y() - e->geometry().center().y());
            if (l->geometry().right() < e->x() && d < distance) {
                beside = l;
                distance = d;
            }
        }
        list << TListed{beside ? beside->text() : QString(), QString::fromStdString(e->DataField()), {}};
    }
    return list;
}

QList<TListed> ChartSelector()
{
    QList<TListed> list;
    PropertySelector* selector = Windows().propertySelector();
    auto* entries = selector->findChild<QListWidget*>(QStringLiteral("ListBox2"));
    for (int i = 0; i < entries->count(); ++i) {
        entries->setCurrentRow(i);
        list << TListed{entries->item(i)->text(), QString::fromStdString(selector->Pick().field),
                        selector->Pick().caption};
    }
    return list;
}

// Each entry of the heat map's chooser shown on the table; the field is the
// column whose cells the buttons then tell screen readers ("T fus (K) :
// 1810,00", or "sans valeur"; a gas's density, stored in g/L, with its
// unit: "M. Vol.(g/mL) : 0,08 g/L").
QList<TListed> HeatMapChooser()
{
    QList<TListed> list;
    MainWindow* window = Windows().mainWindow();
    auto* entries = window->HeatChooser()->findChild<QListWidget*>(QStringLiteral("HeatChooserList"));
    const QButtonGroup* buttons = nullptr; // the element buttons, ids: atomic numbers
    for (const QButtonGroup* group : window->findChildren<QButtonGroup*>())
        if (group->buttons().size() == 103) buttons = group;
    const TDataFile data = ReadDataFile();
    const qsizetype state = data.header.indexOf(QStringLiteral("_ETAT_PHY"));
    for (int i = 0; i < entries->count(); ++i) {
        window->ShowHeatMap(i);
        QString legendTitle;
        for (const QLabel* l : window->findChild<QWidget*>(QStringLiteral("HeatLegend"))->findChildren<QLabel*>())
            if (!l->toolTip().isEmpty()) legendTitle = l->toolTip().section(QLatin1Char('\n'), 0, 0);
        QStringList told;
        for (int z = 1; z <= 103; ++z) told << buttons->button(z)->accessibleDescription();
        QString field;
        for (int c = 0; c < data.header.size() && field.isEmpty(); ++c) {
            QStringList cells;
            for (int z = 1; z <= 103; ++z) {
                const QString cell = data.rows.value(z - 1).value(c).trimmed();
                const bool gasDensity = data.header[c] == QStringLiteral("_M__VOL") &&
                                        data.rows.value(z - 1).value(state) == QStringLiteral("Gaz");
                cells << legendTitle + QStringLiteral(" : ") +
                             (cell.isEmpty() ? QStringLiteral("sans valeur")
                              : gasDensity   ? cell + " g/L"
                                             : cell);
            }
            if (cells == told) field = data.header[c];
        }
        list << TListed{entries->item(i)->text(), field, legendTitle};
    }
    window->ShowNormalColours();
    return list;
}

// The tooltip of a chart's bottom (or left) axis title, found by walking
// from the middle of the plot area out through the margin where the title
// is drawn; the point it was found at goes to `at`.
QString AxisTitleTip(TChartView* chart, bool bottom, QPoint* at = nullptr)
{
    chart->replot();
    const QRect plot = chart->axisRect()->rect();
    const int from = bottom ? plot.bottom() : plot.left();
    const int to = bottom ? chart->height() : 0;
    for (int d = from; d != to; d += bottom ? 1 : -1) {
        const QPoint pos = bottom ? QPoint(plot.center().x(), d) : QPoint(d, plot.center().y());
        const QString tip = chart->TitleToolTipAt(pos);
        if (!tip.isEmpty()) {
            if (at) *at = pos;
            return tip;
        }
    }
    return {};
}

// Each entry of the column chooser confirmed with "OK": the column it adds
// at the right end of the comparison grid.
QList<TListed> ColumnChooserList()
{
    QList<TListed> list;
    QDialog* chooser = Windows().columnChooser();
    auto* entries = chooser->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    auto* ok = chooser->findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* grid = Windows().comparisonWindow()->findChild<TDBGrid*>(QStringLiteral("DBGridEH1"));
    for (int i = 0; i < entries->count(); ++i) {
        entries->setCurrentRow(i);
        ok->click();
        const TDBGridColumn& added = grid->Column(grid->ColumnCount() - 1);
        list << TListed{entries->item(i)->text(), QString::fromStdString(added.fieldName),
                        added.title + QLatin1Char(' ') + QString::number(added.width)};
    }
    return list;
}

// Each property of the first condition: the field the filter expression
// compares with the value typed, 1 (a density is compared with 1000 too,
// for the gases), and the operators offered.
QList<TListed> CriteriaDialog()
{
    QList<TListed> list;
    TCriteriaDialog dialog(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                           Windows().mainWindow());
    auto* property = dialog.findChild<QComboBox*>(QStringLiteral("CriteriaProperty1"));
    auto* op = dialog.findChild<QComboBox*>(QStringLiteral("CriteriaOperator1"));
    dialog.findChild<QLineEdit*>(QStringLiteral("CriteriaValue1"))->setText(QStringLiteral("1"));
    for (int i = 0; i < property->count(); ++i) {
        property->setCurrentIndex(i);
        op->setCurrentIndex(0);
        QStringList ops;
        for (int o = 0; o < op->count(); ++o) ops << op->itemText(o);
        static const QRegularExpression compared(QStringLiteral("(\\w+) = '1'"));
        const QString filter = QString::fromLatin1(CriteriaFilter(dialog.Criteria(), dialog.AnyOf()));
        list << TListed{property->itemText(i), compared.match(filter).captured(1), ops.join(QLatin1Char(' '))};
    }
    return list;
}

} // namespace

Q_DECLARE_METATYPE(TPropertyPlace)

class PropertyCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CreateApplicationWindows(Windows());
        // The panel's density unit follows the element it shows (g/L for a
        // gas): it stands on iron, a solid, whose unit is the catalogue's.
        Windows().mainWindow()->Table().SetRecNo(26);
    }
    void cleanupTestCase()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // The rows are the property columns of the file, in its order (the
    // criteria dialog lists them so), each with the form of its cells.
    void rowsAreTheFileColumnsWithTheirForms()
    {
        const TDataFile data = ReadDataFile();
        QCOMPARE(data.rows.size(), 103);
        QStringList fields;
        for (const TProperty* p : AllProperties()) fields << QString::fromLatin1(p->field);
        QCOMPARE(fields, data.header.mid(0, kPropertyCount));

        const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
        const QRegularExpression decimal(QStringLiteral("^-?[0-9]+,[0-9]{%1}$").arg(kDecimalPlaces));
        for (const TProperty* p : AllProperties()) {
            if (!IsNumeric(*p)) continue;
            const int column = static_cast<int>(data.header.indexOf(QString::fromLatin1(p->field)));
            for (int z = 1; z <= 103; ++z) {
                const QString cell = data.rows[z - 1].value(column);
                const bool reads =
                    cell.isEmpty() || (p->form == TValueForm::Integer ? integer : decimal).match(cell).hasMatch();
                QVERIFY2(reads, qPrintable(QStringLiteral("%1, element %2: \"%3\"").arg(p->field).arg(z).arg(cell)));
            }
        }
    }

    void eachWindowListsItsCatalogueRows_data()
    {
        QTest::addColumn<TPropertyPlace>("place");
        QTest::newRow("summary panel") << TPropertyPlace::Summary;
        QTest::newRow("sheet, Macro") << TPropertyPlace::SheetMacro;
        QTest::newRow("sheet, Micro") << TPropertyPlace::SheetMicro;
        QTest::newRow("chart selector") << TPropertyPlace::Chart;
        QTest::newRow("heat map chooser") << TPropertyPlace::HeatMap;
        QTest::newRow("column chooser") << TPropertyPlace::Column;
        QTest::newRow("criteria dialog") << TPropertyPlace::Criteria;
    }
    void eachWindowListsItsCatalogueRows()
    {
        QFETCH(TPropertyPlace, place);
        QList<TListed> shown;
        switch (place) {
        case TPropertyPlace::Summary: shown = SummaryPanel(); break;
        case TPropertyPlace::SheetMacro: shown = SheetTab("ScrollBox1"); break;
        case TPropertyPlace::SheetMicro: shown = SheetTab("ScrollBox2"); break;
        case TPropertyPlace::Chart: shown = ChartSelector(); break;
        case TPropertyPlace::HeatMap: shown = HeatMapChooser(); break;
        case TPropertyPlace::Column: shown = ColumnChooserList(); break;
        case TPropertyPlace::Criteria: shown = CriteriaDialog(); break;
        }
        QSet<QString> fields;
        for (const TListed& e : shown) {
            QVERIFY2(!fields.contains(e.field), qPrintable(QStringLiteral("listed twice: ") + Describe(e)));
            fields.insert(e.field);
        }
        const QList<TListed> expected = Expected(place);
        for (qsizetype i = 0; i < std::min(shown.size(), expected.size()); ++i)
            QVERIFY2(shown[i] == expected[i], qPrintable(QStringLiteral("entry %1: %2, the catalogue has %3")
                                                             .arg(i + 1)
                                                             .arg(Describe(shown[i]), Describe(expected[i]))));
        QCOMPARE(shown.size(), expected.size());
    }

    // A note of the catalogue (the electronegativity's scale, Allred-Rochow
    // and not Pauling) shows as a tooltip wherever the value is named: the
    // sheet's label, the heat map legend's title and the chart's axis title.
    // The captions stay as they are; a property without a note has no tooltip
    // there.
    void notesShowAsTooltipsWhereTheValueIsNamed()
    {
        const TProperty* en = FindProperty("_3EN");
        QVERIFY(en->note && Text(en->note).contains(QStringLiteral("Allred-Rochow")));

        QHash<QString, QString> sheetTips;
        for (const char* box : {"ScrollBox1", "ScrollBox2"})
            for (const QLabel* l : Windows()
                                       .propertySheet()
                                       ->findChild<QScrollArea*>(QString::fromLatin1(box))
                                       ->widget()
                                       ->findChildren<QLabel*>())
                sheetTips.insert(l->text(), l->toolTip());
        for (const TProperty* p : AllProperties())
            if (p->sheet)
                QCOMPARE(sheetTips.value(Text(p->sheet), QStringLiteral("?")), p->note ? Text(p->note) : QString());

        MainWindow* window = Windows().mainWindow();
        const std::vector<const TProperty*>& heat = PropertiesOf(TPropertyPlace::HeatMap);
        for (std::size_t i = 0; i < heat.size(); ++i) {
            window->ShowHeatMap(static_cast<int>(i));
            QString tip;
            for (const QLabel* l : window->findChild<QWidget*>(QStringLiteral("HeatLegend"))->findChildren<QLabel*>())
                if (!l->toolTip().isEmpty()) tip = l->toolTip();
            const QString caption = Text(heat[i]->axis);
            QCOMPARE(tip, heat[i]->note ? caption + QLatin1Char('\n') + Text(heat[i]->note) : caption);
        }
        window->ShowNormalColours();

        // Electronegativity against the atomic number, then by period and group.
        TSharedChoice choice;
        choice.Axes.XCaption = Text(en->axis);
        choice.Axes.XField = en->field;
        choice.Axes.YCaption = Text(FindProperty("_NO_AT")->axis);
        choice.Axes.YField = "_NO_AT";
        const TElementData& data = window->ElementData();
        XyChartWindow xy(data, choice.Axes, choice);
        PeriodGroupChartWindow byPlace(data, choice.Axes, choice);
        for (QWidget* w : {static_cast<QWidget*>(&xy), static_cast<QWidget*>(&byPlace)}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        // The pages not shown have no room to draw their titles in.
        int shown = 0;
        for (TChartView* chart : xy.findChildren<TChartView*>()) {
            QCOMPARE(chart->BottomTitle(), Text(en->axis));
            if (!chart->isVisible()) continue;
            ++shown;
            QPoint at;
            QCOMPARE(AxisTitleTip(chart, true, &at), Text(en->note));
            QCOMPARE(AxisTitleTip(chart, false), QString());
            // Resting the mouse there shows it.
            QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
            QApplication::sendEvent(chart, &help);
            QTRY_COMPARE(QToolTip::text(), Text(en->note));
            QToolTip::hideText();
        }
        for (TChartView* chart : byPlace.findChildren<TChartView*>()) {
            QCOMPARE(chart->LeftTitle(), Text(en->axis));
            if (!chart->isVisible()) continue;
            ++shown;
            QCOMPARE(AxisTitleTip(chart, false), Text(en->note));
            QCOMPARE(AxisTitleTip(chart, true), QString());
        }
        QVERIFY(shown >= 2);
    }

    // The panel shows the catalogue's labels and unit labels themselves,
    // not only the names read to screen readers.
    void summaryPanelShowsTheCatalogueLabels()
    {
        QStringList shown;
        for (const QLabel* l :
             Windows().mainWindow()->findChild<QWidget*>(QStringLiteral("Panel1"))->findChildren<QLabel*>())
            shown << l->text();
        for (const TProperty* p : PropertiesOf(TPropertyPlace::Summary))
            for (const char* text : {p->summaryLabel, p->summaryUnit})
                if (text) QVERIFY2(shown.contains(Text(text)), text);
    }
};

VANTREL_TEST_MAIN(PropertyCatalogueTest)
#include "tst_propertycatalogue.moc"
