// SPDX-License-Identifier: GPL-3.0-or-later
// The discoveries year by year ("Chronologie des découvertes..."): the
// elements known at a year and their classes of centuries, checked against
// the discovery column of the data file read here on its own; the slider's
// keys, the walk of "Lecture" and its pause; the colours and the selection
// given back on closing; the table's picture while the window is open.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/TablePicture.h"
#include "explore/DiscoveryView.h"
#include "explore/ElementButton.h"
#include "explore/TemperatureView.h"
#include "ui/SharedChoice.h"

#include <QAbstractAnimation>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The discovery column (the 16th) of prop.yop, read here from the bytes:
// per element, its year, or nothing for "Préhistoire" (Windows-1252 é).
struct DiscoveryColumn {
    std::vector<std::optional<int>> years; // years[z - 1]
    std::vector<bool> prehistoric;
    int first = 0;
    int last = 0;

    DiscoveryColumn()
    {
        QFile file(QStringLiteral("prop.yop"));
        if (!file.open(QIODevice::ReadOnly)) return;
        const QList<QByteArray> lines = file.readAll().split('\n');
        bool any = false;
        for (qsizetype r = 1; r < lines.size() && r <= 103; ++r) {
            const QByteArray cell = lines[r].trimmed().split(';').value(15).trimmed();
            bool ok = false;
            const int year = cell.toInt(&ok);
            years.push_back(ok ? std::optional<int>(year) : std::nullopt);
            prehistoric.push_back(cell == QByteArray("Pr\xE9histoire"));
            if (!ok) continue;
            first = any ? std::min(first, year) : year;
            last = any ? std::max(last, year) : year;
            any = true;
        }
    }
    bool Known(int z, int year) const
    {
        const auto i = static_cast<std::size_t>(z - 1);
        return prehistoric[i] || (years[i] && *years[i] <= year);
    }
    // 0 up to 1500 (and before the dated years), then 1 for 1501 to 1600,
    // 2 for 1601 to 1700, and so on.
    int Class(int z) const
    {
        const std::optional<int> year = years[static_cast<std::size_t>(z - 1)];
        if (!year || *year <= 1500) return 0;
        return (*year + 99) / 100 - 15;
    }
};

const DiscoveryColumn& Column()
{
    static const DiscoveryColumn column;
    return column;
}

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

// Opens the window from the menu, as the user does.
TDiscoveryDialog* OpenTimeline()
{
    Child<QAction>(Windows().mainWindow(), "ChronologieDecouvertes1")->trigger();
    TDiscoveryDialog* view = Windows().mainWindow()->DiscoveryView();
    if (!view || !view->isVisible()) qWarning("the discoveries' window is not shown");
    return view;
}

// Each button as the data file says it should be at `year`: dimmed when not
// yet discovered, else in the colour of its class. Empty when all match.
QString ButtonsDifferAt(int year)
{
    QStringList out;
    for (int z = 1; z <= 103; ++z) {
        const ElementButton* b = ButtonOf(z);
        const bool known = Column().Known(z, year);
        if (b->Dimmed() == known) out << QStringLiteral("%1 %2dimmed").arg(b->text(), known ? "" : "not ");
        if (known && b->Fill() != EraFill(static_cast<TEra>(Column().Class(z))))
            out << QStringLiteral("%1 filled %2").arg(b->text(), b->Fill().name());
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

class TimelineTest : public QObject {
    Q_OBJECT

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

    // How a cell of the discovery column reads.
    void discoveryCellsRead_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<int>("kind"); // TDiscovery::TKind
        QTest::addColumn<int>("year");
        using K = TDiscovery::TKind;
        QTest::newRow("year") << QByteArray("1774") << int(K::Dated) << 1774;
        QTest::newRow("before the Common Era") << QByteArray("-2500") << int(K::Dated) << -2500;
        QTest::newRow("blanks and a plus sign") << QByteArray(" +1808 ") << int(K::Dated) << 1808;
        QTest::newRow("Préhistoire, Windows-1252") << QByteArray("Pr\xE9histoire") << int(K::Prehistoric) << 0;
        QTest::newRow("capitals") << QByteArray("PR\xC9HISTOIRE") << int(K::Prehistoric) << 0;
        QTest::newRow("Antiquité") << QByteArray("Antiquit\xE9") << int(K::Prehistoric) << 0;
        QTest::newRow("empty") << QByteArray("") << int(K::Undated) << 0;
        QTest::newRow("blanks") << QByteArray("  ") << int(K::Undated) << 0;
        QTest::newRow("words after the year") << QByteArray("1800 env.") << int(K::Undated) << 0;
        QTest::newRow("decimal") << QByteArray("1800,5") << int(K::Undated) << 0;
        QTest::newRow("beyond any year") << QByteArray("99999999999") << int(K::Undated) << 0;
    }
    void discoveryCellsRead()
    {
        QFETCH(QByteArray, cell);
        QFETCH(int, kind);
        QFETCH(int, year);
        const TDiscovery d = TDiscovery::Read(cell.toStdString());
        QCOMPARE(int(d.kind), kind);
        if (d.kind == TDiscovery::TKind::Dated) QCOMPARE(d.year, year);
    }

    // A small column of its own: an empty cell and one that is no year are
    // without a date, counted apart and hatched, never dimmed; "Préhistoire"
    // is known from the earliest dated year on.
    void undatedElementsAreCountedApart()
    {
        TDiscoveryDialog view;
        view.SetDiscoveries({"1774", "", "Pr\xE9histoire", "-2500", "vers 1800"});
        QCOMPARE(view.FirstYear(), -2500);
        QCOMPARE(view.LastYear(), 1774);
        view.SetYear(-2500);
        QVERIFY(!view.Known(1));
        QVERIFY(!view.Known(2));
        QVERIFY(view.Known(3));
        QVERIFY(view.Known(4));
        QVERIFY(!view.Known(5));
        QCOMPARE(view.KnownCount(), 2);
        QCOMPARE(view.UndatedCount(), 100); // z = 2, 5 and the 98 cells not given
        QCOMPARE(view.NotYetCount(), 1);    // z = 1
        QCOMPARE(view.findChild<QLabel*>("DiscoveryUndatedCount")->text(), QStringLiteral("Sans date : 100"));

        QButtonGroup group;
        std::vector<std::unique_ptr<ElementButton>> buttons;
        for (int z = 1; z <= 5; ++z) {
            buttons.push_back(std::make_unique<ElementButton>());
            group.addButton(buttons.back().get(), z);
        }
        view.ColourButtons(group);
        QVERIFY(!buttons[0]->HasFill());
        QVERIFY(buttons[1]->Hatched());
        QCOMPARE(buttons[2]->Fill(), EraFill(TEra::UpTo1500));
        QCOMPARE(buttons[3]->Fill(), EraFill(TEra::UpTo1500));
        QVERIFY(buttons[4]->Hatched());
    }

    // At each year, the elements known and their classes are those the data
    // file gives; the others are dimmed; the counts shown large and in the
    // legend agree.
    void knownElementsFollowTheDataFile_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("count");                   // -1: not checked by hand
        QTest::newRow("earliest") << Column().first << 3; // C and S (Préhistoire), Cu
        QTest::newRow("-3000") << -3000 << 7;
        QTest::newRow("1700") << 1700 << -1;
        QTest::newRow("1800") << 1800 << -1;
        QTest::newRow("1801") << 1801 << -1;
        QTest::newRow("1900") << 1900 << -1;
        QTest::newRow("1950") << 1950 << -1;
        QTest::newRow("latest") << Column().last << 103;
    }
    void knownElementsFollowTheDataFile()
    {
        QFETCH(int, year);
        QFETCH(int, count);
        QCOMPARE(Column().years.size(), std::size_t{103});
        TDiscoveryDialog* view = OpenTimeline();
        QVERIFY(view);
        QCOMPARE(view->FirstYear(), Column().first);
        QCOMPARE(view->LastYear(), Column().last);
        view->SetYear(year);
        QCOMPARE(view->Year(), year);

        int known = 0;
        std::vector<int> perClass(kEras.size());
        for (int z = 1; z <= 103; ++z) {
            if (!Column().Known(z, year)) continue;
            ++known;
            ++perClass[static_cast<std::size_t>(Column().Class(z))];
        }
        if (count >= 0) QCOMPARE(known, count);
        QCOMPARE(view->KnownCount(), known);
        QCOMPARE(view->NotYetCount(), 103 - known);
        QCOMPARE(view->UndatedCount(), 0);
        const QString problem = ButtonsDifferAt(year);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QCOMPARE(view->findChild<QLabel*>("DiscoveryKnown")->text(), QStringLiteral("%1 éléments connus").arg(known));
        QCOMPARE(view->findChild<QLabel*>("DiscoveryYear")->text(),
                 year < 0 ? QStringLiteral("%1 av. J.-C.").arg(-year) : QString::number(year));
        for (TEra era : kEras) {
            const auto i = static_cast<std::size_t>(era);
            QCOMPARE(view->KnownCount(era), perClass[i]);
            const QString text = view->findChild<QLabel*>(qPrintable("DiscoveryEraCount" + QString::number(i)))->text();
            QVERIFY2(text.endsWith(QStringLiteral(" : %1").arg(perClass[i])), qPrintable(text));
        }
        QCOMPARE(view->findChild<QLabel*>("DiscoveryNotYetCount")->text(),
                 QStringLiteral("Pas encore découvert : %1").arg(103 - known));
    }

    // Arrows move a year, Page Up/Down ten, Home and End to the ends, and
    // the buttons follow at once; the slider steps over year 0, which the
    // calendar does not have. The years up to 1500 take the first fifth of
    // the slider, the rest goes to the years after.
    void keysStepAYearAndADecade()
    {
        TDiscoveryDialog* view = OpenTimeline();
        QVERIFY(view);
        auto* slider = view->findChild<QSlider*>("DiscoverySlider");
        view->SetYear(1800);
        QVERIFY(ButtonOf(41)->Dimmed()); // Nb, 1801
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(view->Year(), 1801);
        QVERIFY(!ButtonOf(41)->Dimmed());
        QCOMPARE(ButtonOf(41)->Fill(), EraFill(TEra::C19));
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(view->Year(), 1800);
        QVERIFY(ButtonOf(41)->Dimmed());
        QTest::keyClick(slider, Qt::Key_PageUp);
        QCOMPARE(view->Year(), 1810);
        QTest::keyClick(slider, Qt::Key_PageDown);
        QTest::keyClick(slider, Qt::Key_PageDown);
        QCOMPARE(view->Year(), 1790);
        QVERIFY2(ButtonsDifferAt(1790).isEmpty(), qPrintable(ButtonsDifferAt(1790)));

        view->SetYear(-1);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(view->Year(), 1);
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(view->Year(), -1);
        QCOMPARE(view->findChild<QLabel*>("DiscoveryYear")->text(), QStringLiteral("1 av. J.-C."));
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(view->Year(), view->FirstYear());
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(view->Year(), view->FirstYear());
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(view->Year(), view->LastYear());

        // Dragged by the mouse.
        slider->setValue(slider->maximum() / 5);
        QCOMPARE(view->Year(), 1500);
        slider->setValue(slider->maximum() / 2);
        QVERIFY2(view->Year() > 1600 && view->Year() < 1800, qPrintable(QString::number(view->Year())));
        QVERIFY2(ButtonsDifferAt(view->Year()).isEmpty(), qPrintable(ButtonsDifferAt(view->Year())));
        slider->setValue(slider->minimum());
        QCOMPARE(view->Year(), view->FirstYear());
    }

    // "Lecture" walks to the latest year and stops there; "Pause", a key on
    // the slider or a press on it stop the walk where it is.
    void playWalksToTheEndAndStops()
    {
        TDiscoveryDialog* view = OpenTimeline();
        QVERIFY(view);
        auto* play = view->findChild<QPushButton*>("DiscoveryPlay");
        auto* slider = view->findChild<QSlider*>("DiscoverySlider");
        auto* player = view->findChild<QVariantAnimation*>("DiscoveryPlayer");
        QVERIFY(play && slider && player);

        // At the latest year, "Lecture" starts again from the earliest.
        QCOMPARE(view->Year(), view->LastYear());
        play->click();
        QVERIFY(view->Playing());
        QCOMPARE(play->text(), QStringLiteral("&Pause"));
        QTRY_VERIFY(view->Year() > view->FirstYear());
        play->click();
        QVERIFY(!view->Playing());
        QCOMPARE(player->state(), QAbstractAnimation::Stopped);
        QCOMPARE(play->text(), QStringLiteral("&Lecture"));

        play->click();
        QVERIFY(view->Playing());
        QTest::keyClick(slider, Qt::Key_Right);
        QVERIFY(!view->Playing());
        QCOMPARE(player->state(), QAbstractAnimation::Stopped);

        play->click();
        QVERIFY(view->Playing());
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, slider->rect().center());
        QVERIFY(!view->Playing());
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, slider->rect().center());

        view->SetYear(1900);
        play->click();
        QTRY_VERIFY_WITH_TIMEOUT(!view->Playing(), 60000);
        QCOMPARE(view->Year(), view->LastYear());
        QCOMPARE(play->text(), QStringLiteral("&Lecture"));
        QVERIFY2(ButtonsDifferAt(view->LastYear()).isEmpty(), qPrintable(ButtonsDifferAt(view->LastYear())));
    }

    // Closing gives back the heat map and the selection's dimming shown
    // before; another colouring closes the window and undoes its dimming.
    void closingGivesBackTheColoursAndTheSelection()
    {
        MainWindow* main = Windows().mainWindow();
        main->ShowHeatMap(3);
        const QColor ironHeat = ButtonOf(26)->Fill();
        Windows().sharedChoice().Selection.Set({26, 92}, QStringLiteral("fer et uranium"),
                                               QStringLiteral("_NO_AT = '26' OR _NO_AT = '92'"));
        TDiscoveryDialog* view = OpenTimeline();
        QVERIFY(view);
        view->SetYear(1700);
        QVERIFY(!ButtonOf(26)->Dimmed()); // Fe: selected, known
        QVERIFY(ButtonOf(92)->Dimmed());  // U: selected, 1789
        QVERIFY(ButtonOf(29)->Dimmed());  // Cu: known, not selected
        QCOMPARE(ButtonOf(26)->Fill(), EraFill(TEra::UpTo1500));

        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->isVisible());
        QCOMPARE(ButtonOf(26)->Fill(), ironHeat);
        QCOMPARE(main->HeatProperty(), 3);
        for (int z = 1; z <= 103; ++z) QCOMPARE(ButtonOf(z)->Dimmed(), z != 26 && z != 92);

        Windows().sharedChoice().Selection.Clear();
        OpenTimeline()->SetYear(1700);
        QVERIFY(ButtonOf(92)->Dimmed());
        main->EtatTemperature1Click();
        QVERIFY(!view->isVisible());
        QVERIFY(main->TemperatureView()->isVisible());
        for (int z = 1; z <= 103; ++z) QVERIFY(!ButtonOf(z)->Dimmed());
        QCOMPARE(ButtonOf(26)->Fill(), PhaseFill(main->TemperatureView()->Phase(26)));

        OpenTimeline()->SetYear(1700);
        QVERIFY(!main->TemperatureView()->isVisible());
        main->ShowNormalColours();
        QVERIFY(!view->isVisible());
        for (int z = 1; z <= 103; ++z) {
            QVERIFY(!ButtonOf(z)->Dimmed());
            QVERIFY(!ButtonOf(z)->HasFill());
        }
    }

    // The table's print and export, drawn from the view shown: the title
    // names the year and the count, the legend the classes with their
    // counts and those not yet discovered, the boxes are dimmed as the
    // buttons; closed, the plain table again.
    void pictureShowsTheYearAndTheLegend()
    {
        MainWindow* main = Windows().mainWindow();
        TDiscoveryDialog* view = OpenTimeline();
        QVERIFY(view);
        view->SetYear(-3000);
        TTablePicture picture = TablePictureOf(*main);
        QVERIFY2(picture.title.contains(QStringLiteral("7 éléments connus en 3000 av. J.-C.")),
                 qPrintable(picture.title));
        QVERIFY(picture.legend);
        QCOMPARE(picture.legend->caption, QStringLiteral("Découvertes jusqu'en 3000 av. J.-C."));
        QStringList samples;
        for (const TLegendSample& s : picture.legend->samples) samples << s.text;
        QVERIFY2(samples.contains(QStringLiteral("Jusqu'en 1500 : 7")), qPrintable(samples.join(" | ")));
        QVERIFY2(samples.contains(QStringLiteral("XIXe siècle : 0")), qPrintable(samples.join(" | ")));
        QVERIFY2(samples.contains(QStringLiteral("Pas encore découvert : 96")), qPrintable(samples.join(" | ")));
        for (const TTableBox& box : picture.boxes) QCOMPARE(box.dimmed, !Column().Known(box.z, -3000));
        // The legend stands clear of every box and label.
        for (const TTableBox& box : picture.boxes)
            QVERIFY2(!box.rect.intersects(picture.legend->rect), qPrintable(box.symbol));
        for (const TTableLabel& label : picture.labels)
            QVERIFY2(!label.rect.intersects(picture.legend->rect), qPrintable(label.text));

        view->SetYear(1900);
        QTemporaryDir dir;
        const QString svg = dir.filePath(QStringLiteral("chronologie.svg"));
        QCOMPARE(ExportTablePicture(TablePictureOf(*main), svg), QString());
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        int known = 0;
        for (int z = 1; z <= 103; ++z) known += Column().Known(z, 1900) ? 1 : 0;
        for (const QString& t : {QStringLiteral("Découvertes : %1 éléments connus en 1900").arg(known),
                                 QStringLiteral("Pas encore découvert : %1").arg(103 - known)})
            QVERIFY2(text.contains(t), qPrintable("SVG without « " + t + " »"));

        view->close();
        picture = TablePictureOf(*main);
        QCOMPARE(picture.title, PlainTableTitle());
        QVERIFY(!picture.legend);
    }
};

VANTREL_TEST_MAIN(TimelineTest)
#include "tst_timeline.moc"
