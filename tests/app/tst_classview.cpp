// SPDX-License-Identifier: GPL-3.0-or-later
// The table coloured by family and by block: the legend's counts, one fill
// per family, the staircase over the buttons, the picture that prints and
// exports the view, and the ordinary colours given back.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/TablePicture.h"
#include "app/startup.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "compare/CsvExport.h"
#include "explore/ClassView.h"
#include "explore/CriteriaDialog.h"
#include "explore/ElementButton.h"
#include "explore/TemperatureView.h"
#include "sheet/PropertySheet.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace {

QAction* Action(const char* name)
{
    return Child<QAction>(Windows().mainWindow(), name);
}

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

QStringList SampleTexts(const std::vector<TLegendSample>& samples)
{
    QStringList texts;
    for (const TLegendSample& s : samples) texts << s.text;
    return texts;
}

// The legends as counted by hand from a printed periodic table (H to Lr,
// La and Ac in group 3, Ce to Lu and Th to Lr in the rows beneath; B, Si,
// Ge, As, Sb, Te the metalloids).
const QStringList kFamilyLegend = {
    QStringLiteral("métaux alcalins : 6"),
    QStringLiteral("métaux alcalino-terreux : 6"),
    QStringLiteral("métaux de transition : 31"),
    QStringLiteral("lanthanides : 14"),
    QStringLiteral("actinides : 14"),
    QStringLiteral("métaux pauvres : 8"),
    QStringLiteral("métalloïdes : 6"),
    QStringLiteral("non-métaux : 7"),
    QStringLiteral("halogènes : 5"),
    QStringLiteral("gaz nobles : 6"),
};
const QStringList kBlockLegend = {QStringLiteral("bloc s : 14"), QStringLiteral("bloc p : 30"),
                                  QStringLiteral("bloc d : 31"), QStringLiteral("bloc f : 28")};

} // namespace

class ClassViewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Messages().clear();
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
    }
    void cleanup()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    // The menu's two views: the legend and its counts, a fill per family
    // that black text reads on, and the view that print and export draw.
    void legendCountsAndFills_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QList<QList<int>>>("sameFill"); // elements sharing a fill, groups apart
        QTest::newRow("family") << "CouleursFamille1" << QStringLiteral("Familles des éléments") << kFamilyLegend
                                << QList<QList<int>>{{9, 17, 35, 53, 85},
                                                     {5, 14, 32, 33, 51, 52},
                                                     {1, 6, 7, 8, 15, 16, 34},
                                                     {57, 21, 30, 80, 89},
                                                     {58, 71},
                                                     {90, 103},
                                                     {13, 84}};
        QTest::newRow("block") << "CouleursBloc1" << QStringLiteral("Blocs des éléments (s, p, d, f)") << kBlockLegend
                               << QList<QList<int>>{{1, 2, 3, 88}, {5, 10, 85}, {21, 57, 89, 80}, {58, 71, 90, 103}};
    }
    void legendCountsAndFills()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QStringList, legend);
        QFETCH(QList<QList<int>>, sameFill);
        MainWindow* w = Windows().mainWindow();
        Action(action.toLatin1().constData())->trigger();

        QList<QColor> fills;
        for (const QList<int>& group : sameFill) {
            const QColor fill = ButtonOf(group.first())->Fill();
            QVERIFY(fill.isValid());
            QVERIFY2(!fills.contains(fill), qPrintable(ButtonOf(group.first())->text()));
            fills << fill;
            for (int z : group) {
                QCOMPARE(ButtonOf(z)->Fill(), fill);
                QCOMPARE(ButtonOf(z)->FillText(), QColor(Qt::black));
            }
        }
        const auto* shown = Child<TClassLegend>(w, "ClassLegend");
        QVERIFY(shown->isVisible());
        QStringList texts;
        for (const TClassSample& s : shown->Samples()) texts << s.text;
        QCOMPARE(texts, legend);

        const TTablePicture picture = TablePictureOf(*w);
        QCOMPARE(picture.title, title);
        QVERIFY(picture.legend);
        QCOMPARE(SampleTexts(picture.legend->samples), legend);
        // The staircase: left and bottom edges of B, Si, As, Te and At.
        QCOMPARE(picture.staircase.size(), std::size_t(10));
        QVERIFY(Child<TStaircaseLayer>(w, "Staircase")->isVisible());
    }

    // The staircase is drawn in the picture where the boxes of the metals
    // and the non-metals meet: below B (between B and Al) the picture is
    // dark, inside the boxes it has their fills.
    void staircaseInThePicture()
    {
        MainWindow* w = Windows().mainWindow();
        Action("CouleursFamille1")->trigger();
        const TTablePicture picture = TablePictureOf(*w);
        const QSizeF size = TablePictureSize(picture);
        QImage image(size.toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintTablePicture(painter, picture, QRectF(QPointF(0, 0), size));
        }
        const double titleHeight = size.height() - picture.tableSize.height();
        auto box = [&](int z) {
            return picture.boxes[static_cast<std::size_t>(z - 1)].rect.translated(0, titleHeight);
        };
        const QRectF b = box(5), al = box(13), c = box(6), n = box(7);
        // The gap between B and Al, and between C and N: the line runs in
        // the first, not in the second.
        const QPoint underB = QPointF(b.center().x(), (b.bottom() + al.top()) / 2).toPoint();
        const QPoint betweenCandN = QPointF((c.right() + n.left()) / 2, c.center().y()).toPoint();
        const QColor line = image.pixelColor(underB);
        QVERIFY2(line.red() < 60 && line.green() < 60 && line.blue() < 60, qPrintable(line.name()));
        QCOMPARE(QColor(image.pixel(betweenCandN)), picture.background);
    }

    // The ordinary colours, a heat map and the states put the view away;
    // the states closed give it back.
    void otherViewsPutItAway()
    {
        MainWindow* w = Windows().mainWindow();
        Action("CouleursFamille1")->trigger();
        w->EtatTemperature1Click();
        QCOMPARE(w->ShownView().colours, TTableView::TColours::States);
        QVERIFY(!Child<TClassLegend>(w, "ClassLegend")->isVisible());
        QVERIFY(!Child<TStaircaseLayer>(w, "Staircase")->isVisible());
        w->TemperatureView()->reject();
        QCOMPARE(w->ShownView().colours, TTableView::TColours::Family);
        QVERIFY(Child<TStaircaseLayer>(w, "Staircase")->isVisible());
        QCOMPARE(ButtonOf(9)->Fill(), FamilyColour(TFamily::Halogen));

        Action("CouleursNormales1")->trigger();
        QCOMPARE(w->ShownView().colours, TTableView::TColours::Normal);
        QVERIFY(!Child<TClassLegend>(w, "ClassLegend")->isVisible());
        QVERIFY(!Child<TStaircaseLayer>(w, "Staircase")->isVisible());
        for (int z = 1; z <= 103; ++z) QVERIFY(!ButtonOf(z)->HasFill());
        QCOMPARE(TablePictureOf(*w).staircase.size(), std::size_t(0));

        Action("CouleursBloc1")->trigger();
        w->ShowHeatMap(3);
        QCOMPARE(w->ShownView().colours, TTableView::TColours::HeatMap);
        QVERIFY(!Child<TClassLegend>(w, "ClassLegend")->isVisible());
    }

    // The family and the block are properties as the others are: a
    // condition of the criteria (alone, or joined to a condition on a
    // column of the file), a line of the sheet, a column of "Ensembles"
    // and of its CSV.
    void criteriaByFamilyAndBlock_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("anyOf");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("halogènes") << QStringLiteral("halogènes") << QString() << false
                                   << QList<int>{9, 17, 35, 53, 85};
        QTest::newRow("gaz nobles ou bloc f")
            << QStringLiteral("gaz nobles") << QStringLiteral("f") << true
            << QList<int>{2,  10, 18, 36, 54, 58, 59, 60, 61, 62, 63, 64, 65, 66,  67,  68,  69,
                          70, 71, 86, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103};
        QTest::newRow("métalloïdes et bloc p")
            << QStringLiteral("métalloïdes") << QStringLiteral("p") << false << QList<int>{5, 14, 32, 33, 51, 52};
        QTest::newRow("bloc s") << QString() << QStringLiteral("s") << false
                                << QList<int>{1, 2, 3, 4, 11, 12, 19, 20, 37, 38, 55, 56, 87, 88};
    }
    void criteriaByFamilyAndBlock()
    {
        QFETCH(QString, family);
        QFETCH(QString, block);
        QFETCH(bool, anyOf);
        QFETCH(QList<int>, expected);
        TCriteriaDialog dialog(Windows().mainWindow()->ElementData(), Windows().sharedChoice().Selection,
                               Windows().mainWindow());
        int row = 0;
        if (!family.isEmpty()) dialog.SetCondition(row++, kFamilyField, TCriterionOp::Equal, family);
        if (!block.isEmpty()) dialog.SetCondition(row++, kBlockField, TCriterionOp::Equal, block);
        dialog.SetAnyOf(anyOf);
        QVERIFY(dialog.Valid());
        const std::vector<int> matching = dialog.Matching();
        QCOMPARE(QList<int>(matching.begin(), matching.end()), expected);
        const auto* property = dialog.findChild<QComboBox*>(QStringLiteral("CriteriaProperty1"));
        QCOMPARE(property->currentText(), family.isEmpty() ? QStringLiteral("Bloc") : QStringLiteral("Famille"));
    }

    void sheetLineAndComparisonColumn()
    {
        PropertySheet* sheet = Windows().propertySheet();
        sheet->ShowElement(26);
        QCOMPARE(sheet->EditOf(1, kFamilyField)->text(), QStringLiteral("métaux de transition"));
        QCOMPARE(sheet->EditOf(1, kBlockField)->text(), QStringLiteral("d"));

        Windows().comparisonWindow()->AppendColumn(QStringLiteral("famille"), kFamilyField, 140);
        Windows().comparisonWindow()->AppendColumn(QStringLiteral("bloc"), kBlockField, 30);
        const auto* grid = Child<TDBGrid>(Windows().comparisonWindow(), "DBGridEH1");
        const QStringList lines = QString::fromUtf8(GridToCsv(*grid)).split(QStringLiteral("\r\n"));
        QVERIFY(lines.first().endsWith(QStringLiteral(";famille;bloc")));
        QCOMPARE(lines.value(9), QStringLiteral("9;F;Fluor;halogènes;p"));
        QCOMPARE(lines.value(58), QStringLiteral("58;Ce;Cérium;lanthanides;f"));
    }
};

VANTREL_TEST_MAIN(ClassViewTest)
#include "tst_classview.moc"
