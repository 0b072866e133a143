// SPDX-License-Identifier: GPL-3.0-or-later
// The data-aware grid's two-line titles: splitting a title, the runs of
// shared upper cells, and how they follow moves, resizes and scrolling.
#include "DBGridFixture.h"
#include "widgets/MultiTitleHeader.h"

#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

class DBGridTitlesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpGridTests(); }
    void init() { g_errors.clear(); }
    void cleanup() { QVERIFY2(g_errors.isEmpty(), qPrintable(g_errors.join(QLatin1Char('\n')))); }

    void splitTitle()
    {
        const struct {
            const char *title, *upper, *lower;
            bool split;
        } cases[] = {{"M. At.|(g/mol)", "M. At.", "(g/mol)", true},
                     {"a|b|c", "a", "b|c", true},
                     {"Nom", "Nom", "", false},
                     {"", "", "", false},
                     {"|", "", "", true}};
        for (const auto& c : cases) {
            const TMultiTitleHeader::TitleParts parts = TMultiTitleHeader::SplitTitle(QString::fromUtf8(c.title));
            QCOMPARE(parts.upper, QString::fromUtf8(c.upper));
            QCOMPARE(parts.lower, QString::fromUtf8(c.lower));
            QCOMPARE(parts.split, c.split);
        }
    }

    void titleRuns_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("breakAt");
        QTest::addColumn<QString>("runs");
        QTest::newRow("same property twice") << QStringList{"M. At.|(g/mol)", "M. At.|(g/mol)"} << 0 << "0-1 0-1";
        QTest::newRow("only neighbours join")
            << QStringList{"NO max|courant", "NO min|courant", "NO max|connu"} << 0 << "0-0 1-1 2-2";
        QTest::newRow("three in a row") << QStringList{"Nom", "d\u00E9riv\u00E9|avec H", "d\u00E9riv\u00E9|avec O",
                                                       "d\u00E9riv\u00E9|avec Cl"}
                                        << 0 << "- 1-3 1-3 1-3";
        QTest::newRow("equal titles without bar") << QStringList{"Nom", "Nom"} << 0 << "- -";
        QTest::newRow("bar next to the same text without bar")
            << QStringList{"M. At.|(g/mol)", "M. At."} << 0 << "0-0 -";
        QTest::newRow("several bars") << QStringList{"a|b|c", "a|d"} << 0 << "0-1 0-1";
        QTest::newRow("empty upper lines join") << QStringList{"", "|x", "|y"} << 0 << "- 1-2 1-2";
        QTest::newRow("empty title separates") << QStringList{"d|H", "", "d|O"} << 0 << "0-0 - 2-2";
        QTest::newRow("letter case counts") << QStringList{"NO max|a", "no max|b"} << 0 << "0-0 1-1";
        QTest::newRow("blanks count") << QStringList{"H At. |(KJ/mol)", "H At.|(KJ/mol)"} << 0 << "0-0 1-1";
        QTest::newRow("frozen boundary after 1") << QStringList{"a|1", "a|2", "a|3"} << 1 << "0-0 1-2 1-2";
        QTest::newRow("frozen boundary after 2") << QStringList{"a|1", "a|2", "a|3"} << 2 << "0-1 0-1 2-2";
    }
    void titleRuns()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, breakAt);
        QFETCH(QString, runs);
        QCOMPARE(RunsText(TMultiTitleHeader::TitleRuns(titles, breakAt)), runs);
    }

    // The shared cells come from the visual order and sizes as they are now.
    void runsFollowMovesAndResizes()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        grid.AppendColumn(Col(QStringLiteral("NO max|courant"), "", 45)); // 5
        grid.AppendColumn(Col(QStringLiteral("NO min|courant"), "", 45)); // 6
        grid.AppendColumn(Col(QStringLiteral("NO max|connu"), "", 45));   // 7
        TMultiTitleHeader* header = grid.TitleHeader();
        QCOMPARE(header->UpperRun(5), qMakePair(5, 5));
        QCOMPARE(header->UpperRun(7), qMakePair(7, 7));
        header->moveSection(7, 6); // "NO max|connu" beside "NO max|courant"
        QCOMPARE(header->UpperRun(5), qMakePair(5, 6));
        QCOMPARE(header->UpperRun(7), qMakePair(5, 6));
        QCOMPARE(header->UpperRun(6), qMakePair(7, 7));
        header->resizeSection(7, 80);
        const QRect cell = header->UpperCellRect(5);
        QCOMPARE(cell.left(), header->sectionViewportPosition(5));
        QCOMPARE(cell.right() + 1, header->sectionViewportPosition(7) + 80);
        QCOMPARE(header->UpperCellRect(7), cell);
        // No shared cell crosses into the frozen columns.
        header->moveSection(header->visualIndex(5), 2);
        header->moveSection(header->visualIndex(7), 3);
        QCOMPARE(header->UpperRun(5), qMakePair(2, 3));
        grid.SetFrozenCols(3);
        auto* frozenTitles = qobject_cast<TMultiTitleHeader*>(f.Frozen()->horizontalHeader());
        QVERIFY(frozenTitles);
        QCOMPARE(frozenTitles->UpperRun(5), qMakePair(2, 2));
        QCOMPARE(header->UpperRun(5), qMakePair(-1, -1)); // shown by the frozen view only
        QCOMPARE(header->UpperRun(7), qMakePair(3, 3));
    }

    // A shared upper cell is drawn as one cell: no separator between its
    // sections, while the lower cells keep theirs.
    void sharedUpperCellIsDrawnWhole()
    {
        QImage shared;
        QImage apart;
        int boundary = 0;
        int upperY = 0;
        int lowerY = 0;
        for (const QString& second : {QStringLiteral("|b"), QStringLiteral(" |b")}) {
            Fixture f;
            f.grid->AppendColumn(Col(QStringLiteral("|a"), "", 60)); // 5
            f.grid->AppendColumn(Col(second, "", 60));               // 6
            TMultiTitleHeader* header = f.grid->TitleHeader();
            QApplication::processEvents(); // the scroll range after the new columns
            f.grid->horizontalScrollBar()->setValue(f.grid->horizontalScrollBar()->maximum());
            boundary = header->sectionViewportPosition(6) - 1;
            upperY = header->height() / 4;
            lowerY = header->height() * 3 / 4;
            (second == QStringLiteral("|b") ? shared : apart) = header->grab().toImage();
        }
        QCOMPARE(shared.pixel(boundary, upperY), shared.pixel(boundary - 3, upperY));
        QVERIFY(apart.pixel(boundary, upperY) != apart.pixel(boundary - 3, upperY));
        QVERIFY(shared.pixel(boundary, lowerY) != shared.pixel(boundary - 3, lowerY));
    }

    // Scrolled so that the middle of a wide shared cell is out of view: its
    // text is drawn in the part still in view.
    void spannedTitleStaysInView()
    {
        Fixture f;
        TDBGrid& grid = *f.grid;
        const std::pair<const char*, int> wide[] = {{"d\u00E9riv\u00E9|avec H", 150},
                                                    {"d\u00E9riv\u00E9|avec O", 190},
                                                    {"d\u00E9riv\u00E9|avec Cl", 170},
                                                    {"Source", 256}};
        for (const auto& [title, width] : wide) grid.AppendColumn(Col(QString::fromUtf8(title), "", width));
        TMultiTitleHeader* header = grid.TitleHeader();
        QApplication::processEvents(); // the scroll range after the new columns
        // Step by step, as a user scrolls: each step paints only what changed.
        for (int x = 0; x <= header->sectionPosition(5) + 300; x += 25) {
            grid.horizontalScrollBar()->setValue(x);
            QApplication::processEvents();
        }
        const QRect cell = header->UpperCellRect(5);
        const QRect text = header->UpperTextRect(5);
        QVERIFY(cell.center().x() < 0);
        QVERIFY(!text.isEmpty());
        QCOMPARE(text.left(), 0);
        QCOMPARE(text.right(), cell.right());
        // What the window shows is what a full repaint shows: no piece of
        // the text left behind by the steps.
        const QImage image = header->grab().toImage();
        const QPoint at = header->mapTo(&f.window, QPoint(0, 0));
        const QImage shown = f.window.screen()
                                 ->grabWindow(f.window.winId(), at.x(), at.y(), header->width(), header->height())
                                 .toImage()
                                 .convertToFormat(image.format());
        QCOMPARE(shown, image);
        // Dark text pixels in the visible part of the upper cell.
        int dark = 0;
        for (int x = text.left(); x <= text.right(); ++x)
            for (int y = 0; y < text.height(); ++y) dark += qGray(image.pixel(x, y)) < 96;
        QVERIFY(dark > 10);
    }
};

QTEST_MAIN(DBGridTitlesTest)
#include "tst_dbgridtitles.moc"
