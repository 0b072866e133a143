// SPDX-License-Identifier: GPL-3.0-or-later
// The table on the whole screen ("Plein écran", F11): on real offscreen
// screens of the sizes of classroom projectors, the tiles fill the screen
// without leaving it or touching each other, their texts grow with them, the
// names come once the tiles are twice their size; hover, click and keyboard
// work as in the window, the view follows the window's colours, and leaving
// gives the window back as it was.
#include "testsupport.h"

#include "app/MainWindow.h"
#include "app/PresentationView.h"
#include "explore/ElementButton.h"
#include "sheet/PropertySheet.h"
#include "ui/PropertyCatalogue.h"
#include "widgets/DBEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

ElementButton* ButtonOf(int z)
{
    return static_cast<ElementButton*>(Child<QButtonGroup>(Windows().mainWindow(), "ElementButtons")->button(z));
}

TPresentationView* ShownView()
{
    auto* view = Windows().mainWindow()->findChild<TPresentationView*>(QStringLiteral("PresentationView"));
    return view && view->isVisible() ? view : nullptr;
}

const TPresentationTile& TileOf(const TPresentationView& view, int z)
{
    for (const TPresentationTile& tile : view.Layout().tiles)
        if (tile.z == z) return tile;
    qFatal("no tile for element %d", z);
}

// The rows of `image` within `area` where a pixel stands out from `ground`
// (by more than a third of the scale on some channel): the height of the
// ink drawn there, from its first row to its last, 0 for none.
int InkHeight(const QImage& image, const QRect& area, const QColor& ground)
{
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) > 85 || std::abs(c.green() - ground.green()) > 85 ||
                std::abs(c.blue() - ground.blue()) > 85) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

// The index of the heat map of the melting point in the heat map's list.
int MeltingPointHeatMap()
{
    const auto& properties = PropertiesOf(TPropertyPlace::HeatMap);
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (QByteArray(properties[i]->field) == "_TF") return static_cast<int>(i);
    return -1;
}

} // namespace

class PresentationTest : public QObject {
    Q_OBJECT

    // Runs in a program started on a screen of the size asked.
    void CheckFullScreen()
    {
        MainWindow* main = Windows().mainWindow();
        const QRect screen = main->screen()->geometry();
        QVERIFY2(screen.size() != QSize(800, 600), "the screen asked was not set");
        // The window's state to be given back: the keyboard's focus shown
        // on H (the first arrow shows it), the summary panel on H.
        QTest::keyClick(main, Qt::Key_Right);
        QVERIFY(ButtonOf(1)->HasKeyboardFocus());
        auto* panel = Child<QWidget>(main, "Panel1");
        auto* name = Child<TDBEdit>(main, "Edit_NOM");
        const QString shownName = name->text();
        const bool panelShown = panel->isVisible();
        const QRect geometry = main->geometry();
        const Qt::WindowStates state = main->windowState();

        auto* command = Child<QAction>(main, "PleinEcran1");
        QCOMPARE(command->text(), QStringLiteral("P&lein écran"));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(Child<QMenu>(main, "Affichage1")->actions().contains(command));
        QTest::keyClick(main, Qt::Key_F11);
        QTRY_VERIFY(ShownView());
        TPresentationView* view = ShownView();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(view->windowState() & Qt::WindowFullScreen);
        QTRY_COMPARE(view->geometry(), screen);

        // Every tile inside the screen, none overlapping another, each with
        // the proportions of its button.
        const TPresentationLayout& layout = view->Layout();
        QCOMPARE(layout.tiles.size(), std::size_t{103});
        const QRectF area(QPointF(0, 0), QSizeF(view->size()));
        for (std::size_t i = 0; i < layout.tiles.size(); ++i) {
            const TPresentationTile& tile = layout.tiles[i];
            QVERIFY2(area.contains(tile.rect), qPrintable(QString::number(tile.z)));
            const QSize button = ButtonOf(tile.z)->size();
            QCOMPARE(qRound(tile.rect.width() * button.height() / tile.rect.height()), button.width());
            for (std::size_t j = i + 1; j < layout.tiles.size(); ++j)
                QVERIFY2(!tile.rect.intersects(layout.tiles[j].rect),
                         qPrintable(QStringLiteral("%1 and %2").arg(tile.z).arg(layout.tiles[j].z)));
        }
        // The largest size that fits: the table reaches two opposite edges.
        const QRectF drawn =
            layout.title.united(layout.Map(QRectF(QPointF(0, 0), view->Picture().tableSize))).united(layout.panel);
        QVERIFY(area.contains(drawn.adjusted(0.5, 0.5, -0.5, -0.5)));
        QVERIFY((drawn.left() < 1 && drawn.right() > area.right() - 1) ||
                (drawn.top() < 1 && drawn.bottom() > area.bottom() - 1));

        // The texts as drawn: the symbol's and the number's ink grow with
        // the tile, and the name is written under the symbol once the tile
        // is at least twice the button's height.
        const QImage image = view->grab().toImage();
        const TPresentationTile& iron = TileOf(*view, 26);
        const QRect tile = iron.rect.toRect().adjusted(4, 0, -4, 0);
        const double h = iron.rect.height();
        const QColor fill = view->Picture().boxes[25].fill;
        const double symbol = InkHeight(image, iron.symbolBand.toRect().intersected(tile), fill) / h;
        const double number = InkHeight(image, iron.numberBand.toRect().intersected(tile), fill) / h;
        qInfo("screen %dx%d: tiles of %.1f px, symbol %.3f and number %.3f of the tile", screen.width(),
              screen.height(), h, symbol, number);
        QVERIFY2(symbol > 0.2 && symbol < 0.4, qPrintable(QString::number(symbol)));
        QVERIFY2(number > 0.1 && number < 0.22, qPrintable(QString::number(number)));
        const bool twice = h >= 2 * ButtonOf(26)->height();
        QCOMPARE(layout.showNames, twice);
        const QRect underSymbol(tile.left(), qRound(iron.rect.top() + 0.8 * h), tile.width(), qRound(0.15 * h));
        QCOMPARE(InkHeight(image, underSymbol, fill) > 0, twice);

        // Hover: the window's summary of the element, drawn in the panel's
        // place; the background hides it.
        auto lightPixels = [&](const QImage& picture) {
            int light = 0;
            const QRect r = layout.panel.toRect();
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2) light += qGray(picture.pixel(x, y)) > 200;
            return light;
        };
        MoveMouse(view, iron.rect.center().toPoint());
        QCOMPARE(view->SummaryElement(), 26);
        QCOMPARE(name->text(), QStringLiteral("Fer"));
        QVERIFY(lightPixels(view->grab().toImage()) > 0);
        MoveMouse(view, QPoint(2, view->height() - 3));
        QCOMPARE(view->SummaryElement(), 0);
        QCOMPARE(lightPixels(view->grab().toImage()), 0);

        // A click on a tile opens that element's sheet; typing finds an
        // element, the arrows move from it, Enter opens the one reached.
        int opened = 0;
        {
            DialogScript sheet(Windows().propertySheet());
            sheet.Then([&opened](QDialog* d) {
                opened = Windows().propertySheet()->Element();
                d->reject();
            });
            sheet.Then([&opened](QDialog* d) {
                opened = Windows().propertySheet()->Element();
                d->reject();
            });
            QTest::mouseClick(view, Qt::LeftButton, {}, TileOf(*view, 80).rect.center().toPoint());
            QCOMPARE(opened, 80);
            QTest::keyClicks(view, QStringLiteral("cu"));
            QCOMPARE(view->FocusElement(), 29);
            QTest::keyClick(view, Qt::Key_Right);
            QCOMPARE(view->FocusElement(), 30);
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(view->FocusElement(), 48);
            QTest::keyClick(view, Qt::Key_Return);
            QCOMPARE(opened, 48);
        }

        // The view follows the window's colours while it is shown.
        main->ShowHeatMap(MeltingPointHeatMap());
        QVERIFY(view->Picture().legend.has_value());
        QCOMPARE(view->Picture().boxes[25].fill, ButtonOf(26)->Fill());
        // With "Valeurs sur les cases", each tile writes its value too.
        const QRect ironTile = TileOf(*view, 26).rect.toAlignedRect();
        const QImage withoutValues = view->grab(ironTile).toImage();
        main->SetValuesOnTiles(true);
        QCOMPARE(view->Picture().boxes[25].value, QStringLiteral("1810,00")); // as the data file has it
        QVERIFY(view->grab(ironTile).toImage() != withoutValues);
        main->SetValuesOnTiles(false);
        QVERIFY(view->Picture().boxes[25].value.isEmpty());
        QCOMPARE(view->grab(ironTile).toImage(), withoutValues);
        main->ShowNormalColours();
        QVERIFY(!view->Picture().legend.has_value());
        // The families' view brings its staircase: black on the screen where
        // the window's line stands, scaled.
        main->CouleursFamille1Click();
        QVERIFY(!view->Picture().staircase.empty());
        const QLineF step = view->Picture().staircase.front();
        const QPointF middle = view->Layout().origin + step.center() * view->Layout().scale;
        QVERIFY(qBlue(view->grab().toImage().pixel(middle.toPoint())) < 60); // black, not the navy gap
        main->ShowNormalColours();
        QVERIFY(view->Picture().staircase.empty());

        // Escape leaves: the window as it was, its focus and panel too.
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!ShownView());
        QCOMPARE(main->geometry(), geometry);
        QCOMPARE(main->windowState(), state);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ButtonOf(1)));
        QVERIFY(ButtonOf(1)->HasKeyboardFocus());
        QCOMPARE(name->text(), shownName);
        QCOMPARE(panel->isVisible(), panelShown);

        // F11 enters and F11 leaves as well; closed by the window manager
        // it is left too, and F11 enters again.
        QTest::keyClick(main, Qt::Key_F11);
        QTRY_VERIFY(ShownView());
        QTest::keyClick(ShownView(), Qt::Key_F11);
        QTRY_VERIFY(!ShownView());
        QCOMPARE(main->geometry(), geometry);
        QTest::keyClick(main, Qt::Key_F11);
        QTRY_VERIFY(ShownView());
        ShownView()->close();
        QTRY_VERIFY(!ShownView());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ButtonOf(1)));
        QTest::keyClick(main, Qt::Key_F11);
        QTRY_VERIFY(ShownView());
        QTest::keyClick(ShownView(), Qt::Key_Escape);
        QTRY_VERIFY(!ShownView());
    }

private slots:
    void init()
    {
        Messages().clear();
        CreateApplicationWindows(Windows());
        Windows().mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Windows().mainWindow()));
        QApplication::setActiveWindow(Windows().mainWindow());
    }
    void cleanup()
    {
        Windows().Destroy();
        QVERIFY2(Messages().isEmpty(), qPrintable(Messages().value(0).text));
    }

    void fullScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)})
            QTest::addRow("%dx%d", screen.width(), screen.height()) << screen;
    }
    void fullScreen()
    {
        QFETCH(QSize, screen);
        if (qEnvironmentVariableIsSet("VANTREL_PRESENTATION_CHILD")) {
            CheckFullScreen();
            return;
        }
        // The same test, in this program started again on one screen of
        // that size.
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
        env.insert("VANTREL_PRESENTATION_CHILD", "1");
        env.insert("XDG_CONFIG_HOME", dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("fullScreen:") + QTest::currentDataTag()});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        qInfo("%s", output.constData());
        QVERIFY2(child.exitCode() == 0, output.constData());
    }
};

VANTREL_TEST_MAIN(PresentationTest)
#include "tst_presentation.moc"
