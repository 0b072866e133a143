// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the chart tests: an independent reading of the data
// file, a working folder of a test's own, opening a chart window as the
// chart commands do, finding its controls, and reading a chart's points.
#pragma once

#include "testsupport.h"

#include "charts/ChartToolbar.h"
#include "charts/ChartView.h"
#include "ui/ElementData.h"
#include "ui/SharedChoice.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>

// The data file read on its own, without the text table engine: header
// line of names, then rows of cells divided by ';', CR LF line ends.
class DataFile {
public:
    explicit DataFile(const QString& path = QStringLiteral("prop.yop"))
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (QByteArray line : lines) {
            if (line.endsWith('\r')) line.chop(1);
            if (line.isEmpty()) continue;
            QList<QByteArray> cells = line.split(';');
            if (names.isEmpty()) {
                for (const QByteArray& c : cells) names << QString::fromLatin1(c);
            } else {
                rows << cells;
            }
        }
    }
    int Column(const QString& name) const
    {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QByteArray Cell(int row, const QString& name) const { return rows.value(row).value(Column(name)); }
    // A cell as a number (decimal comma), or nothing when it is empty.
    std::optional<double> Number(int row, const QString& name) const
    {
        const QByteArray cell = Cell(row, name);
        if (cell.isEmpty()) return std::nullopt;
        bool ok = false;
        const double v = QString::fromLatin1(cell).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) return std::nullopt;
        return v;
    }
    QString Symbol(int row) const { return QString::fromLatin1(Cell(row, QStringLiteral("_SYMBOLE"))); }

    // Writes the file back out (as read, or changed by the caller).
    QByteArray Bytes() const
    {
        QByteArray out = names.join(QLatin1Char(';')).toLatin1() + "\r\n";
        for (const QList<QByteArray>& row : rows) {
            QByteArray line;
            for (int i = 0; i < row.size(); ++i) line += (i ? ";" : "") + row[i];
            out += line + "\r\n";
        }
        return out;
    }

    QStringList names;
    QList<QList<QByteArray>> rows;
};

// Runs a test in a working folder of its own (holding whatever prop.yop the
// test writes), and back.
class TempWorkingDir {
public:
    TempWorkingDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~TempWorkingDir() { QDir::setCurrent(previous_); }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(FilePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

// The shared choice that ShowChartWindow hands to the windows it creates,
// as the application hands its own.
inline TSharedChoice& ChartChoice()
{
    static TSharedChoice choice;
    return choice;
}

// The axis choice of the windows ShowChartWindow creates.
inline TAxisChoice& ChosenAxes()
{
    return ChartChoice().Axes;
}

// The axis choice of a chart command: X and Y caption and field.
inline void ChooseAxes(const QString& xCaption, const char* xField, const QString& yCaption = {},
                       const char* yField = "")
{
    TAxisChoice& axes = ChosenAxes();
    axes.Clear();
    axes.XCaption = xCaption;
    axes.XField = xField;
    axes.YCaption = yCaption;
    axes.YField = yField;
}

// Creates a chart window on the element data read from the working folder
// as at start-up (telling what start-up tells), and shows it (without a
// nested event loop): its first showing builds the point set.
template <typename Window>
QPointer<Window> ShowChartWindow()
{
    const TElementData data = TElementData::Load();
    if (!data.Notice().isEmpty()) ShowAppMessage(nullptr, QMessageBox::Warning, data.Notice());
    QPointer<Window> w = new Window(data, ChosenAxes(), ChartChoice());
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return nullptr;
    return w;
}

inline TChartView* Chart(QWidget* window, const char* name)
{
    return window->findChild<TChartView*>(QString::fromLatin1(name));
}

// The toolbar of a chart window, one of its buttons (Button1 to Button5),
// and its pages.
inline TChartToolbar* Toolbar(QWidget* window)
{
    return window->findChild<TChartToolbar*>(QStringLiteral("Panel1"));
}

inline QPushButton* Button(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

inline QTabWidget* Pages(QWidget* window)
{
    return window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
}

// The texts of the messages shown so far.
inline QStringList MessageTexts()
{
    QStringList out;
    for (const RecordedMessage& m : Messages()) out << m.text;
    return out;
}

inline QStringList Labels(const TChartView* chart)
{
    QStringList out;
    for (const TChartPoint& p : chart->Points()) out << p.label;
    return out;
}

// The labels of the points whose X is `x`, in series order.
inline QStringList LabelsAt(const TChartView* chart, double x)
{
    QStringList out;
    for (const TChartPoint& p : chart->Points())
        if (p.x == x) out << p.label;
    return out;
}

// Closes a window that deletes itself on close, and waits for it to go.
template <typename Window>
bool CloseAndWait(QPointer<Window>& w)
{
    if (!w) return true;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return w.isNull();
}

// The first page of a PDF file rendered by poppler's pdftoppm, or a null
// image when it cannot be rendered (yet).
inline QImage RenderPdfPage(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir out;
    if (tool.isEmpty() || !out.isValid()) return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                   QDir(out.path()).filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return QImage(QDir(out.path()).filePath(QStringLiteral("page.png")));
}

// The smallest rectangle that holds every pixel that is not near white.
inline QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
    return box;
}

// A chart wider than high printed in landscape: its long side runs along
// the paper's long side (on portrait paper the printing system turns the
// page), and it stays within the page less 15 % on every side.
inline QString LandscapeProblem(const QImage& page)
{
    if (page.isNull()) return QStringLiteral("page not rendered");
    const QRect ink = InkBox(page);
    if (ink.isEmpty()) return QStringLiteral("blank page");
    const bool portraitPaper = page.height() > page.width();
    const bool inkTall = ink.height() > ink.width();
    if (portraitPaper != inkTall)
        return QStringLiteral("printed in portrait: page %1x%2, chart %3x%4")
            .arg(page.width())
            .arg(page.height())
            .arg(ink.width())
            .arg(ink.height());
    const QRect inset = QRect(QPoint(0, 0), page.size())
                            .adjusted(page.width() * 15 / 100 - 2, page.height() * 15 / 100 - 2,
                                      -page.width() * 15 / 100 + 2, -page.height() * 15 / 100 + 2);
    if (!inset.contains(ink))
        return QStringLiteral("chart outside the margins: page %1x%2, chart at %3,%4 %5x%6")
            .arg(page.width())
            .arg(page.height())
            .arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height());
    return {};
}
