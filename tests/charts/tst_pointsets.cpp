// SPDX-License-Identifier: GPL-3.0-or-later
// The point sets of the two chart windows, built on the first showing from
// the element table and the axis choice: which elements they hold, in which
// order the charts draw them, and what the user sees when the build fails.
#include "chartsupport.h"

#include "charts/PeriodGroupChartWindow.h"
#include "charts/PropertySelector.h"
#include "charts/XyChartWindow.h"
#include "ui/ElementTable.h"
#include "ui/PropertyCatalogue.h"

#include "charts/ChartPointPicker.h"

#include <QTabWidget>

#include <algorithm>
#include <map>

namespace {

struct Point {
    QString label;
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

QString Show(const QList<Point>& points)
{
    QStringList out;
    for (const Point& p : points) out << QStringLiteral("%1(%2,%3)").arg(p.label).arg(p.x).arg(p.y);
    return out.join(QLatin1Char(' '));
}

// A cell of the file as the charts plot it: a number, a density in g/cm3
// (the file gives a gas's, by its state column, in g/L).
std::optional<double> Plotted(const DataFile& d, int row, const QString& field)
{
    const std::optional<double> v = d.Number(row, field);
    const bool gasDensity = field.compare(QStringLiteral("_M__VOL"), Qt::CaseInsensitive) == 0 &&
                            d.Cell(row, QStringLiteral("_ETAT_PHY")) == "Gaz";
    return v && gasDensity ? std::optional<double>(*v / 1000) : v;
}

// What the XY build must keep, read from the file on its own: rows 1 to 103
// with a number in both columns, in row order.
QList<Point> ExpectedXY(const DataFile& d, const QString& xField, const QString& yField, int rowLimit = 103)
{
    QList<Point> out;
    for (int r = 0; r < std::min<int>(rowLimit, d.rows.size()); ++r) {
        const auto x = Plotted(d, r, xField);
        const auto y = Plotted(d, r, yField);
        if (x && y) out.append({d.Symbol(r), *x, *y});
    }
    return out;
}

// The same for the period/group window on one of its pages: the property
// as Y, the row or the column as X; an element needs the property and a row.
QList<Point> ExpectedLC(const DataFile& d, const QString& field, const QString& xColumn, int rowLimit = 103)
{
    QList<Point> out;
    for (int r = 0; r < std::min<int>(rowLimit, d.rows.size()); ++r) {
        const auto y = Plotted(d, r, field);
        const auto line = d.Number(r, QStringLiteral("LIGNE"));
        const auto x = d.Number(r, xColumn);
        if (y && line && x) out.append({d.Symbol(r), *x, *y});
    }
    return out;
}

// Charts hold their points by ascending X, equal X in row order.
QList<Point> ByX(QList<Point> points)
{
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    return points;
}

QList<Point> ChartPoints(const TChartView* chart)
{
    QList<Point> out;
    for (const TChartPoint& p : chart->Points()) out.append({p.label, p.x, p.y});
    return out;
}

// The points in the order the series itself holds them (the order a line
// is drawn in).
QList<Point> SeriesOrder(const TChartView* chart)
{
    QList<Point> out;
    int i = 0;
    auto add = [&](double key, double value) {
        const QString label = i < static_cast<int>(chart->Points().size()) ? chart->Points()[i].label : QString();
        out.append({label, key, value});
        ++i;
    };
    if (auto* graph = qobject_cast<QCPGraph*>(chart->Series())) {
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) add(it->key, it->value);
    } else if (auto* bars = qobject_cast<QCPBars*>(chart->Series())) {
        for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it) add(it->key, it->value);
    }
    return out;
}

// The committed records of the point set, in record order: lab, then the
// two numeric fields named.
QList<Point> Records(TMemoryData& set, const char* xName, const char* yName)
{
    QList<Point> out;
    for (set.First(); !set.Eof(); set.Next())
        out.append({QString::fromLatin1(set.FieldByName("lab").AsString()), set.FieldByName(xName).AsFloat(),
                    set.FieldByName(yName).AsFloat()});
    return out;
}

} // namespace

class PointSetsTest : public QObject {
    Q_OBJECT

    DataFile data_;

private slots:
    void initTestCase() { QVERIFY2(data_.rows.size() >= 103, "run in the folder that holds prop.yop"); }
    void init() { Messages().clear(); }
    void cleanup()
    {
        QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join(" | ")));
        ChosenAxes().Clear();
    }

    // Every chartable property against the atomic number, and a few pairs
    // with many equal X values: the point set and each chart hold exactly
    // the elements with both values.
    void xyPointSetFollowsTheDataFile_data()
    {
        QTest::addColumn<QString>("xField");
        QTest::addColumn<QString>("yField");
        for (const TProperty* p : PropertiesOf(TPropertyPlace::Chart))
            QTest::newRow(p->field) << QStringLiteral("_NO_AT") << QString::fromLatin1(p->field);
        QTest::newRow("isotopes/atomisation") << QStringLiteral("_1ISOTOPES") << QStringLiteral("_2H_AT");
        QTest::newRow("hardness/melting") << QStringLiteral("_0DURET_") << QStringLiteral("_TF");
        QTest::newRow("EN/1st ionisation") << QStringLiteral("_3EN") << QStringLiteral("_8E_1ERE_I");
    }
    void xyPointSetFollowsTheDataFile()
    {
        QFETCH(QString, xField);
        QFETCH(QString, yField);
        ChooseAxes(QStringLiteral("X title"), qPrintable(xField), QStringLiteral("Y title"), qPrintable(yField));
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        const QList<Point> expected = ExpectedXY(data_, xField, yField);
        QVERIFY(!expected.isEmpty());

        QCOMPARE(w->PointSet().State(), TDataSetState::dsBrowse);
        const QList<Point> records = Records(w->PointSet(), "propX", "propY");
        QVERIFY2(records == expected, qPrintable(Show(records)));
        for (const char* name : {"DBChart1", "DBChart2", "DBChart3"}) {
            const TChartView* chart = Chart(w, name);
            const QList<Point> shown = ChartPoints(chart);
            QVERIFY2(shown == ByX(expected), qPrintable(QStringLiteral("%1: %2").arg(name, Show(shown))));
            // The series draws in that same order (the line of "Courbe de
            // tendance" joins equal X in atomic-number order).
            QCOMPARE(SeriesOrder(chart), shown);
            QCOMPARE(chart->BottomTitle(), QString("X title"));
            QCOMPARE(chart->LeftTitle(), QString("Y title"));
        }
        QVERIFY(CloseAndWait(w));
    }

    // The cases the users meet, by element.
    void xyEdgeCases_data()
    {
        QTest::addColumn<QString>("yField");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("diagonal") << "_NO_AT" << 103 << QStringList{"H", "Fe", "Lr"} << QStringList{};
        QTest::newRow("ion 1- radius") << "_1RI_1_" << 4 << QStringList{"F", "Cl", "Br", "I"} << QStringList{"H", "At"};
        QTest::newRow("melting point") << "_TF" << 98 << QStringList{"H", "Li", "Es"}
                                       << QStringList{"He", "Fm", "Md", "No", "Lr"};
        QTest::newRow("atomic mass, Lr in the last pass") << "_M__AT" << 103 << QStringList{"Lr"} << QStringList{};
    }
    void xyEdgeCases()
    {
        QFETCH(QString, yField);
        QFETCH(int, count);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", yField, qPrintable(yField));
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        QCOMPARE(w->PointSet().RecordCount(), count);
        const QStringList labels = Labels(Chart(w, "DBChart1"));
        QCOMPARE(labels.size(), count);
        for (const QString& s : present) QVERIFY2(labels.contains(s), qPrintable(s));
        for (const QString& s : absent) QVERIFY2(!labels.contains(s), qPrintable(s));
        if (yField == "_NO_AT") {
            for (const TChartPoint& p : Chart(w, "DBChart3")->Points()) QCOMPARE(p.x, p.y);
        }
        QVERIFY(CloseAndWait(w));
    }

    // Densities are plotted in one unit: radon (9,07 g/L in the file, a
    // gas) stands among the gases far below copper (8,96 g/cm3) and
    // lithium (0,53 g/cm3), in both chart windows, and its tooltip writes
    // its value with its own unit.
    void gasDensityIsPlottedInGramsPerCm3()
    {
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("M. Vol.(g/mL)"), "_M__VOL");
        QPointer<XyChartWindow> xy = ShowChartWindow<XyChartWindow>();
        QVERIFY(xy);
        ChooseAxes(QStringLiteral("M. Vol.(g/mL)"), "_M__VOL");
        QPointer<PeriodGroupChartWindow> lc = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(lc);
        for (TChartView* chart : {Chart(xy, "DBChart1"), Chart(lc, "DBChart1"), Chart(lc, "DBChart2")}) {
            std::map<QString, int> at;
            for (int i = 0; i < static_cast<int>(chart->Points().size()); ++i) at[chart->Points()[i].label] = i;
            QVERIFY(at.count("Rn") && at.count("Cu") && at.count("Li") && at.count("H"));
            const TChartPoint& rn = chart->Points()[at["Rn"]];
            QCOMPARE(rn.y, 9.07 / 1000);
            QVERIFY(rn.y < chart->Points()[at["Li"]].y);
            QCOMPARE(chart->Points()[at["Cu"]].y, 8.96);
            QCOMPARE(chart->Points()[at["H"]].y, 0.08 / 1000);
            auto* picker = chart->findChild<TChartPointPicker*>();
            QVERIFY(picker);
            const QString tip = picker->ToolTipText(at["Rn"]);
            QVERIFY2(tip.endsWith(QStringLiteral("M. Vol.(g/mL) : 9,07 g/L")), qPrintable(tip));
            QVERIFY2(picker->ToolTipText(at["Cu"]).endsWith(QStringLiteral("M. Vol.(g/mL) : 8,96")),
                     qPrintable(picker->ToolTipText(at["Cu"])));
        }
        QVERIFY(CloseAndWait(xy));
        QVERIFY(CloseAndWait(lc));
    }

    // A value of zero is a value: the noble gases stand at Y = 0.
    void zeroIsAValue()
    {
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("H At.(kJ/mol)"), "_2H_AT");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        QStringList atZero;
        for (const TChartPoint& p : Chart(w, "DBChart2")->Points())
            if (p.y == 0) atZero << p.label;
        QCOMPARE(atZero, QStringList({"He", "Ne", "Ar", "Kr", "Xe", "Rn"}));
        QVERIFY(CloseAndWait(w));
    }

    void lcPointSetFollowsTheDataFile_data()
    {
        QTest::addColumn<QString>("field");
        for (const TProperty* p : PropertiesOf(TPropertyPlace::Chart))
            QTest::newRow(p->field) << QString::fromLatin1(p->field);
    }
    void lcPointSetFollowsTheDataFile()
    {
        QFETCH(QString, field);
        ChooseAxes(QStringLiteral("Caption"), qPrintable(field));
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        const QList<Point> rows = ExpectedLC(data_, field, QStringLiteral("LIGNE"));
        const QList<Point> columns = ExpectedLC(data_, field, QStringLiteral("COLONNE"));
        QCOMPARE(w->PointSet().State(), TDataSetState::dsBrowse);
        QCOMPARE(Records(w->PointSet(), "prop ligne", "propY"), rows);
        QCOMPARE(Records(w->PointSet(), "prop colonne", "propY"), columns);
        QCOMPARE(ChartPoints(Chart(w, "DBChart1")), ByX(rows));
        QCOMPARE(ChartPoints(Chart(w, "DBChart2")), ByX(columns));
        QCOMPARE(SeriesOrder(Chart(w, "DBChart2")), ByX(columns));
        QCOMPARE(Chart(w, "DBChart1")->LeftTitle(), QString("Caption"));
        QCOMPARE(Chart(w, "DBChart2")->LeftTitle(), QString("Caption"));
        QCOMPARE(Chart(w, "DBChart1")->BottomTitle(), QString("Lignes"));
        QCOMPARE(Chart(w, "DBChart2")->BottomTitle(), QString("Colonnes"));
        QVERIFY(CloseAndWait(w));
    }

    void lcEdgeCases_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<double>("x");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("count");
        QTest::newRow("row 1") << "_M__AT"
                               << "DBChart1" << 1.0 << QStringList{"H", "He"} << 103;
        QTest::newRow("row 7") << "_M__AT"
                               << "DBChart1" << 7.0 << QStringList{"Fr", "Ra", "Ac"} << 103;
        QTest::newRow("column 1") << "_M__AT"
                                  << "DBChart2" << 1.0 << QStringList{"H", "Li", "Na", "K", "Rb", "Cs", "Fr"} << 103;
        QTest::newRow("halides at column 17") << "_1RI_1_"
                                              << "DBChart2" << 17.0 << QStringList{"F", "Cl", "Br", "I"} << 4;
        QTest::newRow("halide at row 3") << "_1RI_1_"
                                         << "DBChart1" << 3.0 << QStringList{"Cl"} << 4;
        QTest::newRow("f-block rows start at column 3")
            << "_NO_AT"
            << "DBChart2" << 3.0 << QStringList{"Sc", "Y", "La", "Ce", "Ac", "Th"} << 103;
        QTest::newRow("melting point, Lr left out")
            << "_TF"
            << "DBChart1" << 9.0 << QStringList{"Th", "Pa", "U", "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es"} << 98;
    }
    void lcEdgeCases()
    {
        QFETCH(QString, field);
        QFETCH(QString, chart);
        QFETCH(double, x);
        QFETCH(QStringList, labels);
        QFETCH(int, count);
        ChooseAxes(field, qPrintable(field));
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        const TChartView* c = Chart(w, qPrintable(chart));
        QCOMPARE(LabelsAt(c, x), labels);
        QCOMPARE(static_cast<int>(c->Points().size()), count);
        QVERIFY(CloseAndWait(w));
    }

    void lcRowsEightAndNineHoldTheFBlock()
    {
        ChooseAxes(QStringLiteral("M. At.(g/mol)"), "_M__AT");
        QPointer<PeriodGroupChartWindow> w = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(w);
        const QStringList row8 = LabelsAt(Chart(w, "DBChart1"), 8);
        const QStringList row9 = LabelsAt(Chart(w, "DBChart1"), 9);
        QCOMPARE(row8.size(), 14);
        QCOMPARE(row9.size(), 14);
        QCOMPARE(row8.first() + "-" + row8.last(), QString("Ce-Lu"));
        QCOMPARE(row9.first() + "-" + row9.last(), QString("Th-Lr"));
        QVERIFY(CloseAndWait(w));
    }

    // Rows past the 103rd are not read (the user is told so); a row with a
    // missing value leaves the pending record to be overwritten whole by
    // the next row.
    void onlyTheFirst103RowsAreRead()
    {
        TempWorkingDir dir;
        DataFile d = data_;
        QList<QByteArray> extra = d.rows[102];
        extra[d.Column("_NO_AT")] = "104";
        extra[d.Column("_SYMBOLE")] = "Xx";
        extra[d.Column("_TF")] = "1000,00";
        d.rows.append(extra);
        dir.Write("prop.yop", d.Bytes());

        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> xy = ShowChartWindow<XyChartWindow>();
        QVERIFY(xy);
        QCOMPARE(Messages().size(), 1); // the note on the ignored row, as at start-up
        Messages().clear();
        QCOMPARE(xy->ElementTable().RecordCount(), 103);
        QCOMPARE(Records(xy->PointSet(), "propX", "propY"), ExpectedXY(d, "_NO_AT", "_TF"));
        QVERIFY(!Labels(Chart(xy, "DBChart1")).contains("Xx"));
        QVERIFY(CloseAndWait(xy));

        ChooseAxes(QStringLiteral("T fus (K)"), "_TF");
        QPointer<PeriodGroupChartWindow> lc = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(lc);
        Messages().clear();
        QCOMPARE(Records(lc->PointSet(), "prop ligne", "propY"), ExpectedLC(d, "_TF", "LIGNE"));
        QVERIFY(!Labels(Chart(lc, "DBChart2")).contains("Xx"));
        QVERIFY(CloseAndWait(lc));
    }

    // A cell that is not a number (a user's own data file) counts as no
    // value: every other element is plotted, the axes get their titles, and
    // one warning names each element and column ignored; the window stays
    // open and usable.
    void cellThatIsNotANumberIsIgnored_data()
    {
        QTest::addColumn<bool>("xy");
        QTest::addColumn<QString>("yField"); // XY only; X is xField
        QTest::addColumn<QString>("xField");
        QTest::addColumn<QString>("column");  // the column damaged
        QTest::addColumn<QList<int>>("rows"); // the rows damaged (0: H)
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("message");
        QTest::newRow("XY ordinate") << true << "_TF"
                                     << "_NO_AT"
                                     << "_TF" << QList<int>{25} << QByteArray("1.5")
                                     << "Valeur non numérique pour Fe dans « T fus (K) » : ignorée";
        QTest::newRow("XY abscissa") << true << "_TF"
                                     << "_M__AT"
                                     << "_M__AT" << QList<int>{10} << QByteArray("douze")
                                     << "Valeur non numérique pour Na dans « M. At.(g/mol) » : ignorée";
        QTest::newRow("XY, both axes on the column") << true << "_TF"
                                                     << "_TF"
                                                     << "_TF" << QList<int>{25} << QByteArray("n/a")
                                                     << "Valeur non numérique pour Fe dans « T fus (K) » : ignorée";
        QTest::newRow("XY, two cells, the last row") << true << "_TF"
                                                     << "_NO_AT"
                                                     << "_TF" << QList<int>{10, 102} << QByteArray("~")
                                                     << "Valeur non numérique pour Na dans « T fus (K) » : ignorée\n"
                                                        "Valeur non numérique pour Lr dans « T fus (K) » : ignorée";
        QTest::newRow("L/C property") << false << ""
                                      << "_TF"
                                      << "_TF" << QList<int>{25} << QByteArray("12,5,0")
                                      << "Valeur non numérique pour Fe dans « T fus (K) » : ignorée";
        QTest::newRow("L/C row") << false << ""
                                 << "_TF"
                                 << "LIGNE" << QList<int>{10} << QByteArray("2,5")
                                 << "Valeur non numérique pour Na dans « Lignes » : ignorée";
        QTest::newRow("L/C column") << false << ""
                                    << "_TF"
                                    << "COLONNE" << QList<int>{10} << QByteArray("x")
                                    << "Valeur non numérique pour Na dans « Colonnes » : ignorée";
    }
    void cellThatIsNotANumberIsIgnored()
    {
        QFETCH(bool, xy);
        QFETCH(QString, yField);
        QFETCH(QString, xField);
        QFETCH(QString, column);
        QFETCH(QList<int>, rows);
        QFETCH(QByteArray, cell);
        QFETCH(QString, message);
        TempWorkingDir dir;
        DataFile d = data_;
        DataFile blank = data_; // what the window must plot: the cells as empty
        for (int r : rows) {
            d.rows[r][d.Column(column)] = cell;
            blank.rows[r][blank.Column(column)] = "";
        }
        dir.Write("prop.yop", d.Bytes());

        auto caption = [](const QString& field) {
            for (const TProperty* p : PropertiesOf(TPropertyPlace::Chart))
                if (field == QLatin1String(p->field)) return QString::fromUtf8(p->axis);
            return QString();
        };
        ChooseAxes(caption(xField), qPrintable(xField), caption(yField), qPrintable(yField));
        QPointer<QDialog> w;
        if (xy) {
            QPointer<XyChartWindow> xyWindow = ShowChartWindow<XyChartWindow>();
            QVERIFY(xyWindow);
            w = xyWindow.data();
            const QList<Point> expected = ExpectedXY(blank, xField, yField);
            QCOMPARE(Records(xyWindow->PointSet(), "propX", "propY"), expected);
            for (const char* name : {"DBChart1", "DBChart2", "DBChart3"}) {
                QCOMPARE(ChartPoints(Chart(w, name)), ByX(expected));
                QCOMPARE(Chart(w, name)->BottomTitle(), caption(xField));
                QCOMPARE(Chart(w, name)->LeftTitle(), caption(yField));
            }
        } else {
            QPointer<PeriodGroupChartWindow> lc = ShowChartWindow<PeriodGroupChartWindow>();
            QVERIFY(lc);
            w = lc.data();
            QCOMPARE(ChartPoints(Chart(w, "DBChart1")), ByX(ExpectedLC(blank, xField, "LIGNE")));
            QCOMPARE(ChartPoints(Chart(w, "DBChart2")), ByX(ExpectedLC(blank, xField, "COLONNE")));
            for (const char* name : {"DBChart1", "DBChart2"}) QCOMPARE(Chart(w, name)->LeftTitle(), caption(xField));
        }
        QCOMPARE(MessageTexts(), QStringList{message});
        QCOMPARE(Messages().first().caption, QString("vantrel"));
        QCOMPARE(Messages().first().icon, QMessageBox::Warning);
        Messages().clear();
        QVERIFY(w->isVisible());
        // Activating the window again does not build again.
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        QVERIFY(Messages().isEmpty());
        QVERIFY(CloseAndWait(w));
    }

    // A column the chosen field names but the table lacks: the lookup error
    // of the element table, nothing built, no titles.
    void unknownColumnReportsTheLookupError_data()
    {
        QTest::addColumn<bool>("xy");
        QTest::addColumn<QString>("xField");
        QTest::addColumn<QString>("yField");
        QTest::newRow("XY abscissa") << true << "_NOPE"
                                     << "_TF";
        QTest::newRow("XY ordinate") << true << "_TF"
                                     << "_NOPE";
        QTest::newRow("L/C") << false << "_NOPE"
                             << "";
    }
    void unknownColumnReportsTheLookupError()
    {
        QFETCH(bool, xy);
        QFETCH(QString, xField);
        QFETCH(QString, yField);
        ChooseAxes(QStringLiteral("X"), qPrintable(xField), QStringLiteral("Y"), qPrintable(yField));
        QPointer<QDialog> w = xy ? QPointer<QDialog>(ShowChartWindow<XyChartWindow>().data())
                                 : QPointer<QDialog>(ShowChartWindow<PeriodGroupChartWindow>().data());
        QVERIFY(w);
        QCOMPARE(MessageTexts(), QStringList{"T1: Field '_NOPE' not found"});
        Messages().clear();
        const TChartView* chart = Chart(w, "DBChart1");
        QVERIFY(chart->Points().empty());
        QCOMPARE(chart->LeftTitle(), QString());
        QVERIFY(w->isVisible());
        QVERIFY(CloseAndWait(w));
    }

    // Column names are matched without regard to letter case.
    void fieldNamesIgnoreLetterCase()
    {
        ChooseAxes(QStringLiteral("N° At"), "_no_at", QStringLiteral("T fus (K)"), "_tf");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        QCOMPARE(Records(w->PointSet(), "propX", "propY"), ExpectedXY(data_, "_NO_AT", "_TF"));
        QVERIFY(CloseAndWait(w));
    }

    // A data file without a column the charts read: the user is told once
    // that the stored copy is used, and the chart is built from that copy.
    void missingColumnRunsOnTheStoredCopy()
    {
        TempWorkingDir dir;
        DataFile d = data_;
        const int tf = d.Column("_TF");
        d.names.removeAt(tf);
        for (auto& row : d.rows) row.removeAt(tf);
        dir.Write("prop.yop", d.Bytes());

        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages().first().text.contains("_TF") && Messages().first().text.contains("prop.yop"),
                 qPrintable(Messages().first().text));
        Messages().clear();
        QCOMPARE(Records(w->PointSet(), "propX", "propY"), ExpectedXY(data_, "_NO_AT", "_TF"));
        QVERIFY(CloseAndWait(w));
    }

    // Closing the window destroys it; the next command starts afresh.
    void closingDestroysTheWindow()
    {
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        QVERIFY(CloseAndWait(w));
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT");
        QPointer<PeriodGroupChartWindow> lc = ShowChartWindow<PeriodGroupChartWindow>();
        QVERIFY(lc);
        QVERIFY(CloseAndWait(lc));
    }
};

VANTREL_TEST_MAIN(PointSetsTest)
#include "tst_pointsets.moc"
