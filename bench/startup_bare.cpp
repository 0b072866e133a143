// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up benchmark: a bare Qt window of the main
// window's size with a menu bar like it and 103 push buttons on a navy
// background, and nothing else. Built twice: plain, and (STARTUP_BARE_CHART)
// also linking QCustomPlot, whose plot it builds without showing it, like a
// program whose chart windows are at hand.
//
// With VANTREL_EXIT_AFTER=paint it writes "bare: paint" on the standard
// output right after its first paint and ends there, as vantrel does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#ifdef STARTUP_BARE_CHART
#include <qcustomplot.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::printf("bare: paint\n");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    QMenu* charts = window.menuBar()->addMenu(QStringLiteral("Graphiques"));
    charts->addAction(QStringLiteral("Graph XY"));
    charts->addAction(QStringLiteral("Graph L/C"));
    window.menuBar()->addAction(QStringLiteral("Ensembles"));
    window.menuBar()->addMenu(QStringLiteral("Affichage"))->addAction(QStringLiteral("Couleurs normales"));
    window.menuBar()->addAction(QStringLiteral("About"));
    window.menuBar()->addAction(QStringLiteral("Exit"));

    auto* client = new QWidget(&window);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    client->setPalette(pal);
    window.setCentralWidget(client);
    for (int i = 0; i < 103; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), client);
        button->setGeometry(32 + 32 * (i % 18), 96 + 32 * (i / 18), 30, 30);
    }
    window.resize(613, 400 + window.menuBar()->sizeHint().height());

#ifdef STARTUP_BARE_CHART
    QCustomPlot plot;
    plot.addGraph();
    plot.graph(0)->setData({1, 2, 3}, {1, 4, 9});
#endif

    const char* wanted = std::getenv("VANTREL_EXIT_AFTER");
    if (wanted && std::strcmp(wanted, "paint") == 0) new TFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
