// SPDX-License-Identifier: GPL-3.0-or-later
// The chart windows as the user sees them: their layout, and the toolbar
// buttons acting on the page shown (labels, full view, clipboard; saving
// has tests of its own in tst_chartsave.cpp, printing in tst_print.cpp).
#include "chartsupport.h"

#include "charts/PeriodGroupChartWindow.h"
#include "charts/XyChartWindow.h"

#include <QClipboard>

namespace {

// Zooms the chart in and waits for the animation to end.
void ZoomIn(TChartView* c)
{
    const QPoint centre = c->axisRect()->rect().center();
    c->ZoomTo(centre - QPoint(50, 40), centre + QPoint(60, 30));
    QTRY_VERIFY(!c->IsZoomAnimating());
}

// Shows page `index` of the chart window and waits until `chart`, on that
// page, has been drawn.
bool ShowPage(QWidget* window, int index, TChartView* chart)
{
    struct TPaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) painted = true;
            return false;
        }
    } watch;
    chart->installEventFilter(&watch);
    Pages(window)->setCurrentIndex(index);
    return QTest::qWaitFor([&] { return watch.painted; });
}

} // namespace

class ToolbarTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Messages().clear(); }
    void cleanup() { QVERIFY2(Messages().isEmpty(), qPrintable(MessageTexts().join(" | "))); }

    // The windows as drawn: caption, client size and place, the toolbar
    // across the top with its buttons in their places and tab order, and
    // the pages below it with the first one shown.
    void windowLayout_data()
    {
        QTest::addColumn<bool>("xy");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("XY") << true << "graphique" << QSize(600, 462) << QPoint(118, 53)
                            << QStringList{"Nuage de points", "Histogramme", "Courbe de tendance"};
        QTest::newRow("L/C") << false << "Graphique Ligne/Colonne" << QSize(594, 455) << QPoint(121, 56)
                             << QStringList{"Lignes", "Colonnes"};
    }
    void windowLayout()
    {
        QFETCH(bool, xy);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(QPoint, position);
        QFETCH(QStringList, tabs);
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<QDialog> w = xy ? QPointer<QDialog>(ShowChartWindow<XyChartWindow>().data())
                                 : QPointer<QDialog>(ShowChartWindow<PeriodGroupChartWindow>().data());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->size(), client);
        QCOMPARE(w->pos(), position);
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

        QWidget* panel1 = Toolbar(w);
        QCOMPARE(panel1->geometry(), QRect(0, 0, client.width(), 41));
        const struct {
            const char* name;
            const char* caption;
            int left;
            int width;
        } buttons[] = {{"Button1", "&Echelle 100%", 96, 81},
                       {"Button2", "&Imprimer ", 184, 75},
                       {"Button3", "&sauver ...", 264, 81},
                       {"Button4", "&Labels On/Off", 8, 81},
                       {"Button5", "&Copier dans le Presse Papier", 360, 169}};
        for (const auto& b : buttons) {
            QPushButton* button = Button(w, b.name);
            QVERIFY2(button && button->parentWidget() == panel1, b.name);
            QCOMPARE(button->text(), QString::fromLatin1(b.caption));
            QCOMPARE(button->geometry(), QRect(b.left, 6, b.width, 25));
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < b.width, b.name);
        }
        // Tab order Button1 to Button5.
        for (int i = 0; i + 1 < 5; ++i) {
            QWidget* next = Button(w, buttons[i].name)->nextInFocusChain();
            while (next && !next->inherits("QPushButton")) next = next->nextInFocusChain();
            QCOMPARE(next, Button(w, buttons[i + 1].name));
        }

        QWidget* panel2 = w->findChild<QWidget*>(QStringLiteral("Panel2"));
        QCOMPARE(panel2->geometry(), QRect(0, 41, client.width(), client.height() - 41));
        QTabWidget* pages = Pages(w);
        QCOMPARE(pages->geometry(), panel2->rect());
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->count(), tabs.size());
        const char* series[] = {"Series1", "PointSeries1", "PointSeries2"};
        for (int i = 0; i < pages->count(); ++i) {
            QCOMPARE(pages->tabText(i), tabs[i]);
            QCOMPARE(pages->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
            TChartView* chart = Chart(w, qPrintable(QStringLiteral("DBChart%1").arg(i + 1)));
            QVERIFY(chart && pages->widget(i)->isAncestorOf(chart));
            QCOMPARE(chart->Series()->objectName(), QString::fromLatin1(series[i]));
            // 7 steps of zoom, 8 on the second and third pages of the XY window.
            QCOMPARE(chart->ZoomSteps(), xy && i > 0 ? 8 : 7);
            QCOMPARE(chart->BorderVisible(), !xy);
            // Axis titles in bold red, 13 pixels.
            for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
                QVERIFY(axis->labelFont().bold());
                QCOMPARE(axis->labelFont().pixelSize(), 13);
                QCOMPARE(axis->labelColor(), QColor(Qt::red));
                QVERIFY(!axis->grid()->visible());
            }
        }
        QVERIFY(CloseAndWait(w));
    }

    // "Labels On/Off" acts on the page shown only; each page keeps its own
    // state.
    void labelsSwitchPerPage_data()
    {
        QTest::addColumn<bool>("xy");
        QTest::newRow("XY") << true;
        QTest::newRow("L/C") << false;
    }
    void labelsSwitchPerPage()
    {
        QFETCH(bool, xy);
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("N° At"), "_NO_AT");
        QPointer<QDialog> w = xy ? QPointer<QDialog>(ShowChartWindow<XyChartWindow>().data())
                                 : QPointer<QDialog>(ShowChartWindow<PeriodGroupChartWindow>().data());
        QVERIFY(w);
        auto visible = [&] {
            QString out;
            for (int i = 1; i <= Pages(w)->count(); ++i)
                out += Chart(w, qPrintable(QStringLiteral("DBChart%1").arg(i)))->LabelsVisible() ? '1' : '0';
            return out;
        };
        const QString all = QString(Pages(w)->count(), QLatin1Char('1'));
        QCOMPARE(visible(), all);
        Pages(w)->setCurrentIndex(1);
        QTest::mouseClick(Button(w, "Button4"), Qt::LeftButton);
        QCOMPARE(visible(), xy ? QString("101") : QString("10"));
        Pages(w)->setCurrentIndex(0);
        QTest::mouseClick(Button(w, "Button4"), Qt::LeftButton);
        QCOMPARE(visible(), xy ? QString("001") : QString("00"));
        Pages(w)->setCurrentIndex(1);
        QTest::mouseClick(Button(w, "Button4"), Qt::LeftButton);
        QCOMPARE(visible(), xy ? QString("011") : QString("01"));
        QVERIFY(CloseAndWait(w));
    }

    // "Echelle 100%" returns the chart shown to its full view and leaves
    // the other pages as they are.
    void fullViewActsOnThePageShown()
    {
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        TChartView* first = Chart(w, "DBChart1");
        TChartView* third = Chart(w, "DBChart3");
        const QCPRange full = first->xAxis->range();
        ZoomIn(first);
        QVERIFY(ShowPage(w, 2, third));
        const QCPRange thirdFull = third->xAxis->range();
        ZoomIn(third);
        const QCPRange firstZoomed = first->xAxis->range();
        QTest::mouseClick(Button(w, "Button1"), Qt::LeftButton);
        QCOMPARE(third->xAxis->range(), thirdFull);
        QCOMPARE(first->xAxis->range(), firstZoomed);
        Pages(w)->setCurrentIndex(0);
        QTest::mouseClick(Button(w, "Button1"), Qt::LeftButton);
        QCOMPARE(first->xAxis->range(), full);
        QVERIFY(CloseAndWait(w));
    }

    // The clipboard receives a bitmap of the chart shown, of its size.
    void copyPutsTheChartShownOnTheClipboard()
    {
        ChooseAxes(QStringLiteral("N° At"), "_NO_AT", QStringLiteral("T fus (K)"), "_TF");
        QPointer<XyChartWindow> w = ShowChartWindow<XyChartWindow>();
        QVERIFY(w);
        TChartView* bars = Chart(w, "DBChart2");
        QVERIFY(ShowPage(w, 1, bars));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Button(w, "Button5"), Qt::LeftButton);
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), bars->size());
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 bars->Snapshot().toImage().convertToFormat(QImage::Format_RGB32));
        QVERIFY(CloseAndWait(w));
    }
};

VANTREL_TEST_MAIN(ToolbarTest)
#include "tst_toolbar.moc"
