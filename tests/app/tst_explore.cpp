// SPDX-License-Identifier: GPL-3.0-or-later
// Exploring the elements from the periodic-table window: the selection by
// criteria (criteria -> filter expression -> elements, checked against the
// data file read here on its own), the dimmed buttons and the line that
// states the criteria, values refused in French, and the state of matter at
// a temperature.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/startup.h"
#include "charts/ChartPointPicker.h"
#include "charts/ChartView.h"
#include "charts/XyChartWindow.h"
#include "compare/ComparisonWindow.h"
#include "explore/CriteriaDialog.h"
#include "explore/ElementButton.h"
#include "explore/HeatMap.h"
#include "explore/TemperatureView.h"
#include "sheet/PropertySheet.h"
#include "ui/Selection.h"
#include "ui/SharedChoice.h"
#include "widgets/DBGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolTip>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

// The data file read on its own: one map of field name to cell per element,
// cells decoded from Windows-1252.
struct DataFile {
    std::vector<std::map<QString, QString>> rows; // rows[z - 1]

    DataFile()
    {
        QFile file(QStringLiteral("prop.yop"));
        if (!file.open(QIODevice::ReadOnly)) return;
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QList<QByteArray> names = lines.value(0).trimmed().split(';');
        for (qsizetype r = 1; r < lines.size() && r <= 103; ++r) {
            const QList<QByteArray> cells = lines[r].split(';');
            std::map<QString, QString> row;
            for (qsizetype c = 0; c < names.size(); ++c)
                row[QString::fromLatin1(names[c])] = QString::fromLatin1(cells.value(c).trimmed());
            rows.push_back(row);
        }
    }
    std::optional<double> Number(int z, const QString& field) const
    {
        QString cell = rows[static_cast<std::size_t>(z - 1)].at(field);
        bool ok = false;
        const double v = cell.replace(',', '.').toDouble(&ok);
        return ok && !cell.isEmpty() ? std::optional<double>(v) : std::nullopt;
    }
    QString Text(int z, const QString& field) const { return rows[static_cast<std::size_t>(z - 1)].at(field); }
    std::vector<int> Where(const std::function<bool(int)>& test) const
    {
        std::vector<int> out;
        for (int z = 1; z <= static_cast<int>(rows.size()); ++z)
            if (test(z)) out.push_back(z);
        return out;
    }
};

const DataFile& Data()
{
    static const DataFile data;
    return data;
}

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

QByteArray DataFileHash()
{
    QFile file(QStringLiteral("prop.yop"));
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A new "Graph XY" of the melting point against the atomic number, shown
// (not modal) and built.
XyChartWindow* ShowMeltingChart()
{
    Windows().sharedChoice().Axes.Clear();
    Windows().sharedChoice().Axes.XCaption = QStringLiteral("N° At");
    Windows().sharedChoice().Axes.XField = "_NO_AT";
    Windows().sharedChoice().Axes.YCaption = QStringLiteral("T fus (K)");
    Windows().sharedChoice().Axes.YField = "_TF";
    auto* w = new XyChartWindow(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Axes,
                                Windows().sharedChoice(), Windows().mainWindow());
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) qWarning("chart window not exposed");
    return w;
}

// Types `text` into `w` a character at a time, as a keyboard (or the line
// edit's menu of control characters) sends it: each key carries its text,
// so that characters outside Latin-1 arrive as themselves.
void TypeText(QWidget* w, const QString& text)
{
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The state at `kelvin` of element `z` by the file's melting and boiling
// points, read here on their own.
TPhase PhaseFromFile(int z, double kelvin)
{
    const std::optional<double> tf = Data().Number(z, "_TF"), teb = Data().Number(z, "_TEB");
    if (teb && kelvin >= *teb) return TPhase::Gas;
    if (tf && teb && *teb <= *tf) return TPhase::Solid; // sublimes
    if (tf && kelvin < *tf) return TPhase::Solid;
    if (tf && teb) return TPhase::Liquid;
    return TPhase::Unknown;
}

// Criteria in words as written in the cases below: "~" for the blank that
// does not break (before a unit, inside « »).
QString Words(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('~'), QChar(0x00A0));
}

QPoint PixelOf(const TChartView* chart, double x, double y)
{
    return QPointF(chart->xAxis->coordToPixel(x), chart->yAxis->coordToPixel(y)).toPoint();
}

} // namespace

struct Condition {
    const char* field;
    TCriterionOp op;
    QString value;
};
using Conditions = QList<Condition>;
using ElementTest = std::function<bool(int)>;
Q_DECLARE_METATYPE(Conditions)
Q_DECLARE_METATYPE(ElementTest)

class ExploreTest : public QObject {
    Q_OBJECT

    // In a child run of the placement test: the screen is set, the program's
    // windows are up; opens the temperature window from the menu and checks
    // where it stands.
    void CheckTemperatureViewPlacement()
    {
        MainWindow* main = Windows().mainWindow();
        const QRect area = main->screen()->availableGeometry();
        QVERIFY2(area.size() != QSize(800, 600), "the screen asked was not set");
        QRegion buttons;
        for (int z = 1; z <= 103; ++z) buttons += QRect(ButtonOf(z)->mapToGlobal(QPoint(0, 0)), ButtonOf(z)->size());
        Child<QAction>(main, "EtatTemperature1")->trigger();
        TTemperatureDialog* view = main->TemperatureView();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QRect frame = view->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("(%1, %2) %3 x %4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        bool room = false;
        for (int y = area.top(); !room && y + frame.height() <= area.bottom() + 1; y += 4)
            for (int x = area.left(); !room && x + frame.width() <= area.right() + 1; x += 4)
                room = !buttons.intersects(QRect(QPoint(x, y), frame.size()));
        qInfo("screen %dx%d, buttons (%d, %d) %dx%d, window at (%d, %d) %dx%d, room beside the buttons: %s",
              area.width(), area.height(), buttons.boundingRect().x(), buttons.boundingRect().y(),
              buttons.boundingRect().width(), buttons.boundingRect().height(), frame.x(), frame.y(), frame.width(),
              frame.height(), room ? "yes" : "no");
        if (room)
            QVERIFY2(!buttons.intersects(frame), "the window covers element buttons, and there is room elsewhere");
        // A value refused: the message shows, where there is room without the
        // window growing over the buttons, and the window stays on the screen.
        auto* field = view->findChild<QLineEdit*>("TemperatureField");
        field->setText(QStringLiteral("abc"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(view->findChild<QLabel*>("TemperatureError")->isVisible());
        QCoreApplication::processEvents();
        if (room) QCOMPARE(view->frameGeometry(), frame);
        QVERIFY(area.contains(view->frameGeometry()));
    }

private slots:
    void init()
    {
        Messages().clear();
        Windows().sharedChoice().Selection.Clear();
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
    }
    void cleanup()
    {
        Windows().sharedChoice().Selection.Clear();
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // Typical questions: the criteria in words that the dialog shows (names
    // and units of the properties, never a field name or the filter's
    // quotes), the filter the table gets, and the elements it picks,
    // compared with the data file evaluated here.
    void criteriaPickWhatTheDataSay_data()
    {
        QTest::addColumn<Conditions>("conditions");
        QTest::addColumn<bool>("anyOf");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<ElementTest>("expected");
        const DataFile& d = Data();
        QTest::newRow("metals melting above 1500 K that conduct well")
            << Conditions{{"_TF", TCriterionOp::Greater, "1500"}, {"_0COND_ELE", TCriterionOp::GreaterOrEqual, "10"}}
            << false << Words("T fus > 1500~K et Conductivité électrique ≥ 10~MS/m")
            << "_TF > '1500' AND _0COND_ELE >= '10'"
            << ElementTest([&d](int z) { return d.Number(z, "_TF") > 1500.0 && d.Number(z, "_0COND_ELE") >= 10.0; });
        QTest::newRow("liquid or gas by the state column")
            << Conditions{{"_ETAT_PHY", TCriterionOp::Equal, "Liquide"}, {"_ETAT_PHY", TCriterionOp::Equal, "Gaz"}}
            << true << Words("État physique = «~Liquide~» ou État physique = «~Gaz~»")
            << "_ETAT_PHY = 'Liquide' OR _ETAT_PHY = 'Gaz'" << ElementTest([&d](int z) {
                   return d.Text(z, "_ETAT_PHY") == "Liquide" || d.Text(z, "_ETAT_PHY") == "Gaz";
               });
        QTest::newRow("a point for the comma, negative values, thousands blank")
            << Conditions{{"_4AE", TCriterionOp::Less, "-0.5"}, {"_8E_1ERE_I", TCriterionOp::LessOrEqual, "1 000"}}
            << false << Words("Affinité électronique < -0,5~kJ/mol et Énergie de 1re ionisation ≤ 1000~kJ/mol")
            << "_4AE < '-0,5' AND _8E_1ERE_I <= '1000'" << ElementTest([&d](int z) {
                   return d.Number(z, "_4AE") && *d.Number(z, "_4AE") < -0.5 && d.Number(z, "_8E_1ERE_I") &&
                          *d.Number(z, "_8E_1ERE_I") <= 1000;
               });
        QTest::newRow("contains, letter case and accents ignored")
            << Conditions{{"_2CARACT", TCriterionOp::Contains, "FERROMAGNÉTIQUE"}} << false
            << Words("Caractéristiques contient «~FERROMAGNÉTIQUE~»") << "_2CARACT = '*FERROMAGNÉTIQUE*'"
            << ElementTest([&d](int z) {
                   return d.Text(z, "_2CARACT").contains(QStringLiteral("ferromagnétique"), Qt::CaseInsensitive);
               });
        QTest::newRow("not equal leaves out elements without a value")
            << Conditions{{"_1RI_1_", TCriterionOp::NotEqual, "0"}} << false << Words("Rayon ionique (ion 1-) ≠ 0~pm")
            << "_1RI_1_ <> '0'" << ElementTest([&d](int z) { return d.Number(z, "_1RI_1_").has_value(); });
        // A gas's density is stored in g/L (by the state column), the
        // others' in g/cm3: the criteria compare in g/cm3, so Xe (5,37 g/L)
        // and Rn (9,07 g/L) are not among the dense elements, and the
        // gases are below 0,01 g/cm3.
        auto density = [&d](int z) {
            const std::optional<double> v = d.Number(z, "_M__VOL");
            return v && d.Text(z, "_ETAT_PHY") == "Gaz" ? std::optional<double>(*v / 1000) : v;
        };
        QTest::newRow("densities in one unit, above 5")
            << Conditions{{"_M__VOL", TCriterionOp::Greater, "5"}} << false << Words("Masse volumique > 5~kg/L")
            << "((_ETAT_PHY = 'Gaz' AND _M__VOL > '5000') OR (_ETAT_PHY <> 'Gaz' AND _M__VOL > '5'))"
            << ElementTest([density](int z) { return density(z) && *density(z) > 5; });
        QTest::newRow("densities in one unit, below 0,01: the gases")
            << Conditions{{"_M__VOL", TCriterionOp::Less, "0,01"}} << false << Words("Masse volumique < 0,01~kg/L")
            << "((_ETAT_PHY = 'Gaz' AND _M__VOL < '10') OR (_ETAT_PHY <> 'Gaz' AND _M__VOL < '0,01'))"
            << ElementTest([density](int z) { return density(z) && *density(z) < 0.01; });
        QTest::newRow("densities in one unit, within a span, with another criterion")
            << Conditions{{"_M__VOL", TCriterionOp::GreaterOrEqual, "0,0009"},
                          {"_M__VOL", TCriterionOp::LessOrEqual, "0,0016"},
                          {"_TF", TCriterionOp::Greater, "0"}}
            << false << Words("Masse volumique ≥ 0,0009~kg/L et Masse volumique ≤ 0,0016~kg/L et T fus > 0~K")
            << "((_ETAT_PHY = 'Gaz' AND _M__VOL >= '0,9') OR (_ETAT_PHY <> 'Gaz' AND _M__VOL >= '0,0009')) AND "
               "((_ETAT_PHY = 'Gaz' AND _M__VOL <= '1,6') OR (_ETAT_PHY <> 'Gaz' AND _M__VOL <= '0,0016')) AND "
               "_TF > '0'"
            << ElementTest([density, &d](int z) {
                   return density(z) && *density(z) >= 0.0009 && *density(z) <= 0.0016 && d.Number(z, "_TF") > 0.0;
               });
        QTest::newRow("a scale in the name, not after the number; or")
            << Conditions{{"_0DURET_", TCriterionOp::GreaterOrEqual, "7.5"}, {"_3EN", TCriterionOp::Less, "1"}} << true
            << Words("Dureté (Mohs) ≥ 7,5 ou Électronégativité < 1") << "_0DURET_ >= '7,5' OR _3EN < '1'"
            << ElementTest([&d](int z) {
                   return d.Number(z, "_0DURET_") >= 7.5 || (d.Number(z, "_3EN") && *d.Number(z, "_3EN") < 1);
               });
        QTest::newRow("nothing matches") << Conditions{{"_TF", TCriterionOp::Greater, "99999"}} << false
                                         << Words("T fus > 99999~K") << "_TF > '99999'"
                                         << ElementTest([](int) { return false; });
    }
    void criteriaPickWhatTheDataSay()
    {
        QFETCH(Conditions, conditions);
        QFETCH(bool, anyOf);
        QFETCH(QString, words);
        QFETCH(QString, filter);
        QFETCH(ElementTest, expected);
        QVERIFY(Data().rows.size() == 103);

        TCriteriaDialog dialog(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                               Windows().mainWindow());
        for (int i = 0; i < conditions.size(); ++i)
            dialog.SetCondition(i, conditions[i].field, conditions[i].op, conditions[i].value);
        dialog.SetAnyOf(anyOf);
        QVERIFY(dialog.Valid());
        QCOMPARE(dialog.findChild<QLineEdit*>("CriteriaExpression")->text(), words);
        QCOMPARE(QString::fromLatin1(CriteriaFilter(dialog.Criteria(), dialog.AnyOf())), filter);
        const std::vector<int> want = Data().Where(expected);
        QCOMPARE(dialog.Matching(), want);
        QCOMPARE(dialog.findChild<QLabel*>("CriteriaCount")->text(), ElementCountText(static_cast<int>(want.size())));
        if (want.empty()) QCOMPARE(ElementCountText(0), QStringLiteral("aucun élément"));
    }

    // Applying through the menu: the buttons outside the selection are
    // dimmed over the heat colours, the line under the table states the
    // count and the criteria, and "Tout afficher" clears it all.
    void applyingDimsTheOthersAndTheLineClearsIt()
    {
        Windows().mainWindow()->ShowHeatMap(3); // melting point
        const QColor ironFill = ButtonOf(26)->Fill();
        // The dialog is created on first use: drive it from a timer.
        QTimer::singleShot(0, [] {
            auto* dialog = Windows().mainWindow()->findChild<TCriteriaDialog*>("CriteriaDialog");
            QVERIFY(dialog);
            dialog->SetCondition(0, "_ETAT_PHY", TCriterionOp::Equal, "Liquide");
            QTest::keyClick(dialog, Qt::Key_Return); // Enter applies
        });
        Windows().mainWindow()->SelectionCriteres1Click();
        QVERIFY(Windows().sharedChoice().Selection.Active());
        QCOMPARE(Windows().sharedChoice().Selection.Elements(), (std::vector<int>{35, 80}));
        for (int z = 1; z <= 103; ++z) QCOMPARE(ButtonOf(z)->Dimmed(), z != 35 && z != 80);
        QCOMPARE(ButtonOf(26)->Fill(), ironFill); // the heat colour stays under the dimming
        auto* line = Windows().mainWindow()->findChild<QLabel*>("SelectionText");
        QVERIFY(line->isVisible());
        QVERIFY2(line->text().startsWith(QStringLiteral("2 éléments : ")), qPrintable(line->text()));
        QVERIFY2(line->text().contains(Words("État physique = «~Liquide~»")), qPrintable(line->text()));
        QTest::mouseClick(Windows().mainWindow()->findChild<QPushButton*>("SelectionClear"), Qt::LeftButton);
        QVERIFY(!Windows().sharedChoice().Selection.Active());
        QVERIFY(!line->isVisible());
        for (int z = 1; z <= 103; ++z) QVERIFY(!ButtonOf(z)->Dimmed());
    }

    // The line under the table, however narrow, shows whole words only:
    // each line is the next words of the text, the last one followed by "…"
    // when words remain, and it fits the label; the tooltip holds the
    // whole text in words, without a field name or the filter's quotes.
    void selectionLineCutsNoWord()
    {
        MainWindow* main = Windows().mainWindow();
        auto* bar = main->findChild<QWidget*>("SelectionBar");
        auto* line = main->findChild<QLabel*>("SelectionText");
        const QSize wide = bar->size();
        TCriteriaDialog dialog(main->ElementData(), Windows().sharedChoice().Selection, main);
        dialog.SetCondition(0, "_TF", TCriterionOp::Greater, "1500");
        dialog.SetCondition(1, "_0COND_ELE", TCriterionOp::GreaterOrEqual, "10");
        dialog.SetCondition(2, "_M__VOL", TCriterionOp::Greater, "5,5");
        dialog.SetCondition(3, "_ETAT_PHY", TCriterionOp::Equal, "Solide");
        const QString description = dialog.findChild<QLineEdit*>("CriteriaExpression")->text();
        for (const int width : {wide.width(), 301, 257, 230, 199, 181}) {
            bar->resize(width, wide.height());
            if (width == wide.width()) dialog.accept();
            QVERIFY(Windows().sharedChoice().Selection.Active());
            QVERIFY(line->isVisible());
            const QString count =
                ElementCountText(static_cast<int>(Windows().sharedChoice().Selection.Elements().size()));
            const QString whole = count + QStringLiteral(" : ") + description;
            QCOMPARE(line->toolTip(), whole);
            for (const QString& forbidden : {QStringLiteral("_"), QStringLiteral("'"), QStringLiteral("AND")})
                QVERIFY2(!line->toolTip().contains(forbidden), qPrintable(line->toolTip()));
            // The words of the text, a line break of the text standing for a word.
            QStringList words;
            for (const QString& paragraph : whole.split(QLatin1Char('\n'))) {
                if (!words.isEmpty()) words << QStringLiteral("\n");
                words << paragraph.split(QLatin1Char(' '));
            }
            const QStringList shown = line->text().split(QLatin1Char('\n'));
            qsizetype next = 0;
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QString at = QStringLiteral("width %1, line %2: \"%3\"").arg(width).arg(i + 1).arg(shown[i]);
                QVERIFY2(line->fontMetrics().horizontalAdvance(shown[i]) <= line->contentsRect().width(),
                         qPrintable(at));
                // A line ends where the text starts a new line or at a blank.
                if (i > 0 && words.value(next) == QStringLiteral("\n")) ++next;
                QString rest = shown[i];
                const bool elided = rest.endsWith(QStringLiteral("…"));
                if (elided) rest.chop(1);
                // Whole words, in the order of the text.
                const QStringList own = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                QVERIFY2(words.mid(next, own.size()) == own, qPrintable(at));
                next += own.size();
                if (elided) {
                    QVERIFY2(i + 1 == shown.size(), qPrintable(at));
                    QVERIFY2(next < words.size(), qPrintable(at));
                }
                if (i + 1 == shown.size() && !elided) QVERIFY2(next == words.size(), qPrintable(at));
            }
            if (width < 200) QVERIFY2(line->text().endsWith(QStringLiteral("…")), qPrintable(line->text()));
        }
    }

    // "Sélection seulement" adds the columns of the properties the criteria
    // test, after those shown and without doubling one already there; the
    // columns stay when the selection goes, and a new selection adds its own.
    void selectionOnlyAddsTheCriteriaColumns()
    {
        MainWindow* main = Windows().mainWindow();
        main->Ensemble1Click();
        ComparisonWindow* window = Windows().comparisonWindow();
        TDBGrid* grid = Child<TDBGrid>(window, "DBGridEH1");
        window->AppendColumn(QStringLiteral("T fus |(K)"), "_TF", 45);
        const auto columns = [grid] {
            QStringList out;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                out << QString::fromStdString(grid->Column(c).fieldName) + QLatin1Char('=') + grid->Column(c).title +
                           QLatin1Char('/') + QString::number(grid->Column(c).width);
            return out;
        };
        const QStringList opening = columns();
        const auto apply = [main](const Conditions& conditions) {
            TCriteriaDialog dialog(main->ElementData(), Windows().sharedChoice().Selection, main);
            for (int i = 0; i < conditions.size(); ++i)
                dialog.SetCondition(i, conditions[i].field, conditions[i].op, conditions[i].value);
            dialog.accept();
        };
        apply({{"_TF", TCriterionOp::Greater, "1500"},
               {"_M__VOL", TCriterionOp::Greater, "5"},
               {"_ETAT_PHY", TCriterionOp::NotEqual, "Gaz"},
               {"_M__VOL", TCriterionOp::Less, "10"}});
        QCOMPARE(columns(), opening); // not yet asked for
        window->findChild<QCheckBox*>("SelectionOnly")->click();
        const QStringList withCriteria =
            opening + QStringList{QStringLiteral("_M__VOL=M. Vol.|(g/mL)/45"), QStringLiteral("_ETAT_PHY=Etat /50")};
        QCOMPARE(columns(), withCriteria);
        QCOMPARE(grid->model()->rowCount(), static_cast<int>(Windows().sharedChoice().Selection.Elements().size()));
        Windows().sharedChoice().Selection.Clear();
        QCOMPARE(columns(), withCriteria);
        QCOMPARE(grid->model()->rowCount(), 103);
        apply({{"_3EN", TCriterionOp::Less, "1"}});
        QCOMPARE(columns(), withCriteria + QStringList{QStringLiteral("_3EN=E.N./45")});
        window->findChild<QCheckBox*>("SelectionOnly")->click();
        QCOMPARE(columns(), withCriteria + QStringList{QStringLiteral("_3EN=E.N./45")});
        QCOMPARE(grid->model()->rowCount(), 103);
    }

    // A value that is no number, or none, is refused in the dialog with a
    // French message beside the field; the selection is left as it was.
    void badValuesAreRefusedBesideTheirField_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("two commas") << "12,3,4"
                                    << "« 12,3,4 » n'est pas un nombre";
        QTest::newRow("empty") << ""
                               << "Valeur manquante";
        QTest::newRow("letters") << "mille"
                                 << "« mille » n'est pas un nombre";
    }
    void badValuesAreRefusedBesideTheirField()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        TCriteriaDialog dialog(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                               Windows().mainWindow());
        dialog.SetCondition(0, "_TF", TCriterionOp::Greater, value);
        dialog.show();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(!Windows().sharedChoice().Selection.Active());
        auto* error = dialog.findChild<QLabel*>("CriteriaError1");
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().startsWith(message), qPrintable(error->text()));
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QLineEdit*>("CriteriaValue1"));
        QVERIFY(!error->text().contains(QStringLiteral("filter"), Qt::CaseInsensitive));
    }

    // A bad value is quoted short in its message, with the characters that
    // would reverse or break the French text written as their code; however
    // long the value, the dialog keeps its width and the message wraps.
    void badValuesAreQuotedShortAndTheDialogKeepsItsWidth_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("message");
        const QString longValue = QString(100, QLatin1Char('7')) + QString(100, QLatin1Char('x'));
        QTest::newRow("200 characters") << QByteArray("_TF") << int(TCriterionOp::Greater) << longValue
                                        << QString(24, QLatin1Char('7')) + QStringLiteral("…") << "n'est pas un nombre";
        QTest::newRow("right-to-left override in a number")
            << QByteArray("_TF") << int(TCriterionOp::Greater) << QStringLiteral("15\u202E00 K")
            << QStringLiteral("15<U+202E>00 K") << "n'est pas un nombre";
        QTest::newRow("right-to-left override in a text")
            << QByteArray("_NOM") << int(TCriterionOp::Contains) << QStringLiteral("\u202Emuil\u200Fhé")
            << QStringLiteral("<U+202E>muil<U+200F>hé") << "contient un caractère";
    }
    void badValuesAreQuotedShortAndTheDialogKeepsItsWidth()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QString, quoted);
        QFETCH(QString, message);
        TCriteriaDialog dialog(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                               Windows().mainWindow());
        dialog.SetCondition(0, field.constData(), static_cast<TCriterionOp>(op), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const int width = dialog.width();
        auto* edit = dialog.findChild<QLineEdit*>("CriteriaValue1");
        edit->setFocus();
        TypeText(edit, value);
        QCOMPARE(edit->text(), value);
        QTest::keyClick(edit, Qt::Key_Return); // Enter applies, and is refused
        QVERIFY(dialog.isVisible());
        QVERIFY(!Windows().sharedChoice().Selection.Active());

        auto* error = dialog.findChild<QLabel*>("CriteriaError1");
        QVERIFY(error->isVisible());
        // The layout settles; the dialog is as wide as before and could be no
        // narrower for the message's sake.
        dialog.layout()->activate();
        QCoreApplication::processEvents();
        QCOMPARE(dialog.width(), width);
        QVERIFY2(dialog.minimumSizeHint().width() <= width,
                 qPrintable(QString::number(dialog.minimumSizeHint().width())));
        QVERIFY(error->geometry().right() < dialog.width());
        QVERIFY2(error->text().startsWith(QStringLiteral("« ") + quoted + QStringLiteral(" » ") + message),
                 qPrintable(error->text()));
        for (QChar c : error->text())
            QVERIFY2(c.category() != QChar::Other_Format && c.category() != QChar::Other_Control,
                     qPrintable(QString::number(c.unicode(), 16)));
    }

    // The state at a few temperatures, against the melting and boiling
    // points of the data file; at 300 K, Br and Hg are liquid and the gases
    // are the elements the state column calls gases.
    void statesAtTemperatures()
    {
        const DataFile& d = Data();
        Windows().mainWindow()->EtatTemperature1Click();
        TTemperatureDialog* view = Windows().mainWindow()->TemperatureView();
        QVERIFY(view && view->isVisible());
        for (int kelvin : {0, 300, 1000, 3900, 4200, 6000}) {
            view->SetKelvin(kelvin);
            for (int z = 1; z <= 103; ++z) {
                const TPhase want = PhaseFromFile(z, kelvin);
                QCOMPARE(view->Phase(z), want);
                QCOMPARE(ButtonOf(z)->Fill(), PhaseFill(want));
                QCOMPARE(ButtonOf(z)->Hatched(), want == TPhase::Unknown);
            }
        }
        view->SetKelvin(300);
        QCOMPARE(Data().Where([&](int z) { return view->Phase(z) == TPhase::Liquid; }), (std::vector<int>{35, 80}));
        QCOMPARE(Data().Where([&](int z) { return view->Phase(z) == TPhase::Gas; }),
                 Data().Where([&](int z) { return d.Text(z, "_ETAT_PHY") == "Gaz"; }));
        QCOMPARE(Data().Where([&](int z) { return view->Phase(z) == TPhase::Gas; }).size(), std::size_t{11});
        // Arsenic sublimes at its boiling figure; carbon is liquid between
        // its two figures, as the file gives them.
        view->SetKelvin(1000);
        QCOMPARE(view->Phase(33), TPhase::Gas);
        view->SetKelvin(3900);
        QCOMPARE(view->Phase(6), TPhase::Liquid);
    }

    // The keyboard moves the slider (arrows 1 K, Page Up/Down 100 K) and the
    // buttons follow at once; closing gives back the heat map shown before.
    void sliderKeysRecolourAndClosingRestores()
    {
        Windows().mainWindow()->ShowHeatMap(3);
        const QColor ironHeat = ButtonOf(26)->Fill();
        Windows().mainWindow()->EtatTemperature1Click();
        TTemperatureDialog* view = Windows().mainWindow()->TemperatureView();
        auto* slider = view->findChild<QSlider*>("TemperatureSlider");
        auto* field = view->findChild<QLineEdit*>("TemperatureField");
        view->SetKelvin(330);
        QCOMPARE(ButtonOf(35)->Fill(), PhaseFill(TPhase::Liquid)); // Br boils at 331,95 K
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(view->Kelvin(), 332);
        QCOMPARE(field->text(), QStringLiteral("332"));
        QCOMPARE(ButtonOf(35)->Fill(), PhaseFill(TPhase::Gas));
        QTest::keyClick(slider, Qt::Key_PageDown);
        QCOMPARE(view->Kelvin(), 232);
        QCOMPARE(ButtonOf(80)->Fill(), PhaseFill(TPhase::Solid)); // Hg melts at 234,33 K
        QCOMPARE(view->findChild<QLabel*>("TemperatureCelsius")->text(), QStringLiteral("= -41,15 °C"));
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->isVisible());
        QCOMPARE(ButtonOf(26)->Fill(), ironHeat);
        QCOMPARE(Windows().mainWindow()->HeatProperty(), 3);
        Windows().mainWindow()->ShowNormalColours();
        QVERIFY(!ButtonOf(26)->HasFill());
    }

    // The temperature field through the keyboard. What the user types
    // stays in the field as typed; Enter applies a temperature that reads
    // (decimal comma, 0 to 6 000 K) and keeps the window and its colours;
    // anything else is refused under the field with a French message that
    // names the range, and the colours stay those shown before (1 000 K).
    // Escape then closes the window and gives back the normal colours.
    void temperatureFieldTakesOnlyWhatItReads_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("kelvin"); // negative: refused
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("celsius");
        QTest::newRow("decimal comma") << "300,5" << 300.5 << ""
                                       << "= 27,35 °C";
        QTest::newRow("below 0 K") << "-1" << -1.0 << "« -1 » est hors des limites"
                                   << "";
        QTest::newRow("above 6 000 K") << "6001" << -1.0 << "« 6001 » est hors des limites"
                                       << "";
        QTest::newRow("not a number") << "abc" << -1.0 << "« abc » n'est pas un nombre"
                                      << "";
        QTest::newRow("empty") << "" << -1.0 << "Température manquante"
                               << "";
        QTest::newRow("lowest") << "0" << 0.0 << ""
                                << "= -273,15 °C";
        QTest::newRow("highest") << "6000" << 6000.0 << ""
                                 << "= 5726,85 °C";
        QTest::newRow("unit and decimal point") << "500.25 K" << 500.25 << ""
                                                << "= 227,10 °C";
    }
    void temperatureFieldTakesOnlyWhatItReads()
    {
        QFETCH(QString, typed);
        QFETCH(double, kelvin);
        QFETCH(QString, message);
        QFETCH(QString, celsius);
        Windows().mainWindow()->EtatTemperature1Click();
        TTemperatureDialog* view = Windows().mainWindow()->TemperatureView();
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->SetKelvin(1000);
        auto* field = view->findChild<QLineEdit*>("TemperatureField");
        QVERIFY(field);
        QTest::keyClick(view->windowHandle(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);

        QVERIFY(view->isVisible());
        QCOMPARE(field->text(), typed);
        const double shown = kelvin < 0 ? 1000 : kelvin;
        QCOMPARE(view->KelvinValue(), shown);
        for (int z = 1; z <= 103; ++z) QCOMPARE(ButtonOf(z)->Fill(), PhaseFill(PhaseFromFile(z, shown)));
        auto* error = view->findChild<QLabel*>("TemperatureError");
        QVERIFY(error);
        if (kelvin < 0) {
            QVERIFY(error->isVisible());
            QVERIFY2(error->text().startsWith(message), qPrintable(error->text()));
            QVERIFY2(error->text().contains(QStringLiteral("de 0 à 6 000 K")), qPrintable(error->text()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        } else {
            QVERIFY(!error->isVisible());
            QCOMPARE(view->findChild<QLabel*>("TemperatureCelsius")->text(), celsius);
        }
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!view->isVisible());
        QVERIFY(!ButtonOf(26)->HasFill());
    }

    // "État à une température..." opens clear of the element buttons
    // wherever the screen leaves room for it, and wholly on the screen. Each
    // row runs this program again on an offscreen screen of that size at
    // that display size (the scale is fixed before the application starts);
    // there the window is opened from the menu, and the room is sought
    // independently, by trying every place on the screen 4 px apart.
    void temperatureViewOpensClearOfTheTable_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("percent");
        for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)})
            for (int percent : {100, 150, 200})
                QTest::addRow("%dx%d at %d %%", screen.width(), screen.height(), percent) << screen << percent;
    }
    void temperatureViewOpensClearOfTheTable()
    {
        QFETCH(QSize, screen);
        QFETCH(int, percent);
        if (qEnvironmentVariableIsSet("VANTREL_PLACEMENT_CHILD")) {
            CheckTemperatureViewPlacement();
            return;
        }
        QTemporaryDir dir;
        QFile config(dir.filePath("screen.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"S\", \"x\": 0, \"y\": 0, "
                           "\"width\": %1, \"height\": %2, \"logicalDpi\": 96}]}")
                .arg(screen.width())
                .arg(screen.height())
                .toUtf8());
        config.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        env.insert("QT_SCALE_FACTOR", QString::number(percent / 100.0));
        env.insert("VANTREL_PLACEMENT_CHILD", "1");
        env.insert("XDG_CONFIG_HOME", dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("temperatureViewOpensClearOfTheTable:") + QTest::currentDataTag()});
        QVERIFY(child.waitForFinished(120000));
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
    }

    // "Sélection seulement" in the comparison window: the selected rows
    // only, the frozen columns and the titles as they were, and the CSV
    // export writes what is shown; a selection that matches nothing shows
    // no row, and clearing it shows all 103 again.
    void comparisonWindowShowsTheSelectionOnly()
    {
        Windows().mainWindow()->Ensemble1Click();
        TDBGrid* grid = Child<TDBGrid>(Windows().comparisonWindow(), "DBGridEH1");
        auto* only = Windows().comparisonWindow()->findChild<QCheckBox*>("SelectionOnly");
        QVERIFY(only && only->isVisible());
        QCOMPARE(grid->model()->rowCount(), 103);
        Windows().sharedChoice().Selection.Set({35, 80}, "Etat Physique = « Liquide »", "");
        QCOMPARE(grid->model()->rowCount(), 103); // not yet asked for
        only->click();
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->FrozenCols(), 2);
        QCOMPARE(grid->Column(0).title, QStringLiteral("N° At."));

        QTemporaryDir dir;
        static QString target;
        target = dir.filePath("choix.csv");
        Windows().comparisonWindow()->SetExportFileNameAsker([](QWidget*) { return target; });
        Windows().comparisonWindow()->ExportClick();
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().mid(3).split('\n');
        QCOMPARE(lines.size(), 4); // titles, two rows, the final line break
        QVERIFY(lines[1].startsWith("35;Br;"));
        QVERIFY(lines[2].startsWith("80;Hg;"));

        Windows().sharedChoice().Selection.Set({}, "", "");
        QCOMPARE(grid->model()->rowCount(), 0);
        Windows().sharedChoice().Selection.Clear();
        QCOMPARE(grid->model()->rowCount(), 103);
        only->click();
        QCOMPARE(grid->model()->rowCount(), 103);
    }

    // With a selection, the charts draw the selected elements as usual and
    // the others in grey, without labels, beneath them.
    void chartsDrawTheOthersInGrey()
    {
        Windows().sharedChoice().Selection.Set({26, 80}, "", "");
        XyChartWindow* w = ShowMeltingChart();
        for (const char* name : {"DBChart1", "DBChart2", "DBChart3"}) {
            auto* chart = w->findChild<TChartView*>(name);
            QVERIFY(chart && chart->DimmedSeries());
            const auto& points = chart->Points();
            const auto dimmed =
                std::count_if(points.begin(), points.end(), [](const TChartPoint& p) { return p.dimmed; });
            QCOMPARE(points.size() - static_cast<std::size_t>(dimmed), std::size_t{2});
            for (const TChartPoint& p : points) QCOMPARE(p.dimmed, p.label != "Fe" && p.label != "Hg");
            chart->replot();
            QCOMPARE(chart->Series()->interface1D()->dataCount(), 2);
            // The line page keeps the whole trend in grey.
            QCOMPARE(chart->DimmedSeries()->interface1D()->dataCount(),
                     QString(name) == "DBChart3" ? static_cast<int>(points.size()) : static_cast<int>(dimmed));
        }
        w->close();
    }

    // Hover and double-click through the real chart window, after a zoom
    // and a pan: the tooltip names the element with both values, a point
    // 7 px away is not found, the nearest of two wins, and a double-click
    // opens the element's sheet (the same window the table opens).
    void tooltipAndDoubleClickAfterZoom()
    {
        XyChartWindow* w = ShowMeltingChart();
        auto* chart = w->findChild<TChartView*>("DBChart1");
        chart->ZoomTo(PixelOf(chart, 20, 2200), PixelOf(chart, 32, 1000));
        QTRY_VERIFY(!chart->IsZoomAnimating());
        QVERIFY(!chart->IsFullView());
        const QPoint iron = PixelOf(chart, 26, 1810);
        QCOMPARE(chart->PointAt(iron + QPoint(4, 4)), chart->PointAt(iron));
        QCOMPARE(chart->Points()[static_cast<std::size_t>(chart->PointAt(iron))].label, QStringLiteral("Fe"));
        QCOMPARE(chart->PointAt(iron + QPoint(7, 0)), -1);
        // Between Fe and Co (1768 K) the nearer one wins.
        const QPoint cobalt = PixelOf(chart, 27, 1768);
        const QPoint nearCobalt = cobalt + (iron - cobalt) / 4;
        if ((nearCobalt - cobalt).manhattanLength() <= 6)
            QCOMPARE(chart->Points()[static_cast<std::size_t>(chart->PointAt(nearCobalt))].label, QStringLiteral("Co"));

        MoveMouse(chart, iron + QPoint(2, 1));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Fer (Fe)\nN° At : 26\nT fus (K) : 1810"));

        // A pan with the right button, then the same point found again.
        QTest::mousePress(chart, Qt::RightButton, {}, QPoint(200, 200));
        QTest::mouseMove(chart, QPoint(230, 210));
        QTest::mouseRelease(chart, Qt::RightButton, {}, QPoint(230, 210));
        const QPoint moved = PixelOf(chart, 26, 1810);
        QVERIFY(moved != iron);
        QCOMPARE(chart->Points()[static_cast<std::size_t>(chart->PointAt(moved))].label, QStringLiteral("Fe"));

        DialogScript sheet(Windows().propertySheet());
        int opened = 0;
        sheet.Then([&opened](QDialog* d) {
            opened = Windows().propertySheet()->Element();
            d->reject();
        });
        QTest::mouseDClick(chart, Qt::LeftButton, {}, moved);
        QTRY_COMPARE(opened, 26);
        QVERIFY(!chart->IsFullView()); // the double-click kept the zoom
        w->close();
    }

    // A chart window serves the shared choice it was made with: it draws
    // that choice's selection and sends its double-clicks there, not to
    // another session's windows.
    void chartServesItsOwnSharedChoice()
    {
        TSharedChoice other;
        other.Axes = {QStringLiteral("N° At"), QStringLiteral("T fus (K)"), "_NO_AT", "_TF"};
        other.Selection.Set({26}, "", "");
        QSignalSpy asked(&other.Requests, &TElementRequests::sheetRequested);
        auto* w = new XyChartWindow(Windows().mainWindow()->ElementData(), other.Axes, other, Windows().mainWindow());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* chart = w->findChild<TChartView*>("DBChart1");
        QVERIFY(chart && !chart->Points().empty());
        for (const TChartPoint& p : chart->Points()) QCOMPARE(p.dimmed, p.label != "Fe");
        for (QAbstractButton* b : Windows().mainWindow()->ElementButtonGroup().buttons())
            QVERIFY(!static_cast<ElementButton*>(b)->Dimmed());

        DialogScript sheet(Windows().propertySheet());
        int opened = 0;
        sheet.Then([&opened](QDialog* d) {
            opened = Windows().propertySheet()->Element();
            d->reject();
        });
        chart->replot();
        const QPoint iron = PixelOf(chart, 26, 1810);
        QCOMPARE(chart->Points()[static_cast<std::size_t>(chart->PointAt(iron))].label, QStringLiteral("Fe"));
        QTest::mouseDClick(chart, Qt::LeftButton, {}, iron);
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toInt(), 26);
        QCoreApplication::processEvents();
        QCOMPARE(opened, 0);
        delete w; // before the choice it refers to
    }

    // Keyboard and names: every control of the two new windows that takes
    // the focus has a French name; the mnemonics lead to the first
    // condition and the temperature field; Escape leaves the selection as
    // it was.
    void dialogsCanBeUsedFromTheKeyboard()
    {
        TCriteriaDialog criteria(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                                 Windows().mainWindow());
        Windows().mainWindow()->EtatTemperature1Click();
        for (QDialog* dialog :
             {static_cast<QDialog*>(&criteria), static_cast<QDialog*>(Windows().mainWindow()->TemperatureView())}) {
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                if (!(w->focusPolicy() & Qt::TabFocus)) continue;
                const QString name = w->accessibleName().isEmpty() && w->inherits("QAbstractButton")
                                         ? static_cast<QAbstractButton*>(w)->text()
                                         : w->accessibleName();
                QVERIFY2(!name.isEmpty(), qPrintable(dialog->objectName() + "/" + w->objectName()));
            }
        }
        criteria.show();
        QVERIFY(QTest::qWaitForWindowActive(&criteria));
        QTest::keyClick(criteria.windowHandle(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(criteria.focusWidget(), criteria.findChild<QLineEdit*>("CriteriaValue1"));
        QTest::keyClicks(criteria.focusWidget(), "2000");
        QTest::keyClick(criteria.focusWidget(), Qt::Key_Escape);
        QVERIFY(!criteria.isVisible());
        QVERIFY(!Windows().sharedChoice().Selection.Active());

        TTemperatureDialog* view = Windows().mainWindow()->TemperatureView();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTest::keyClick(view->windowHandle(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(view->focusWidget(), view->findChild<QLineEdit*>("TemperatureField"));
        view->close();
    }

    // Nothing here writes the data file.
    void nothingWritesTheDataFile()
    {
        const QByteArray before = DataFileHash();
        {
            TCriteriaDialog dialog(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                                   Windows().mainWindow());
            dialog.SetCondition(0, "_NOM", TCriterionOp::Contains, "ium");
            dialog.accept();
        }
        Windows().mainWindow()->EtatTemperature1Click();
        Windows().mainWindow()->TemperatureView()->SetKelvin(5000);
        Windows().Destroy();
        QCOMPARE(DataFileHash(), before);
        CreateApplicationWindows(Windows());
    }
};


VANTREL_TEST_MAIN(ExploreTest)
#include "tst_explore.moc"
