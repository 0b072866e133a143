// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartToolbar.h"

#include "charts/ChartExport.h"
#include "charts/ChartView.h"
#include "metafile/SaveFile.h"
#include "platform/SysUtils.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PrintService.h"
#include "ui/PrintWait.h"
#include "ui/SaveDialog.h"
#include "ui/Settings.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>

#include <algorithm>
#include <array>

namespace {

struct TButtonDef {
    const char* name;
    const char* caption;
    int left;
    int width;
};

// In tab order: Button1 to Button5. Button4 stands leftmost.
constexpr std::array<TButtonDef, 5> kButtons = {{
    {"Button1", "&Echelle 100%", 96, 81},
    {"Button2", "&Imprimer ", 184, 75},
    {"Button3", "&sauver ...", 264, 81},
    {"Button4", "&Labels On/Off", 8, 81},
    {"Button5", "&Copier dans le Presse Papier", 360, 169},
}};
constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 25;
constexpr int kPanelHeight = 41;

// The file types of the save dialog, in order. Each filter carries the
// pattern in a second pair of parentheses, which the dialog hides: the text
// shown is the description, the third one with its "(*emf)" as it always
// read, while the pattern is "*.emf".
struct TFileType {
    TChartSaveType type;
    const char* description;
    const char* pattern;
    const char* extension;
};
constexpr std::array<TFileType, 6> kFileTypes = {{
    {TChartSaveType::BMP, "Bitmap (*.bmp)", "*.bmp", "bmp"},
    {TChartSaveType::WMF, "Windows Metafile (*.wmf)", "*.wmf", "wmf"},
    {TChartSaveType::EMF, "Enhanced Metafile (*emf)", "*.emf", "emf"},
    // Today's formats, after the three classic ones.
    {TChartSaveType::PNG, "PNG (*.png)", "*.png", "png"},
    {TChartSaveType::SVG, "SVG (*.svg)", "*.svg", "svg"},
    {TChartSaveType::PDF, "PDF (*.pdf)", "*.pdf", "pdf"},
}};

// Each type stands at its own place in the list, so that a type finds its
// entry by its value.
constexpr bool TypesInOrder()
{
    for (std::size_t i = 0; i < kFileTypes.size(); ++i)
        if (static_cast<std::size_t>(kFileTypes[i].type) != i) return false;
    return true;
}
static_assert(TypesInOrder(), "kFileTypes lists the save types in their order");
static_assert(kFileTypes.size() == static_cast<std::size_t>(TChartSaveType::PDF) + 1, "every save type is listed");

QString FilterOf(const TFileType& type)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(type.description), QString::fromLatin1(type.pattern));
}

QStringList Filters()
{
    QStringList filters;
    for (const TFileType& type : kFileTypes) filters << FilterOf(type);
    return filters;
}

// The type of a filter as the dialog gives it back: whole, or as the
// description it shows; nothing for none.
std::optional<TChartSaveType> TypeOfFilter(const QString& filter)
{
    for (const TFileType& type : kFileTypes) {
        if (filter == FilterOf(type) || filter == QString::fromLatin1(type.description)) return type.type;
    }
    return std::nullopt;
}

const TFileType& FileType(TChartSaveType type)
{
    return kFileTypes[static_cast<std::size_t>(type)];
}

// The type whose extension ends the last component of `fileName`, in any
// case; nothing for none.
std::optional<TChartSaveType> TypeOfExtension(const QString& fileName)
{
    const QString last = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return std::nullopt;
    const QString extension = last.mid(dot + 1);
    for (const TFileType& type : kFileTypes)
        if (extension.compare(QLatin1String(type.extension), Qt::CaseInsensitive) == 0) return type.type;
    return std::nullopt;
}

std::optional<TSaveChoice> RunRealDialog(QFileDialog& dialog, const QString& /*proposedName*/,
                                         TChartSaveType proposedType)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return TSaveChoice{dialog.selectedFiles().first(),
                       TypeOfFilter(dialog.selectedNameFilter()).value_or(proposedType)};
}

// The print service kept silent for the whole wait.
[[noreturn]] void PrintServiceDoesNotAnswer(const QString& title)
{
    throw Exception(PrintNoAnswerText(TPrinted::Chart, title).toStdString());
}

// The page to print could not be written into the temporary file `path`.
[[noreturn]] void NoRoomForThePage(const QString& printer, const QString& path)
{
    throw Exception(PrintPageNotWrittenText(TPrinted::Chart, printer, path).toStdString());
}

// True when the file `path` ends with a PDF end-of-file mark (followed by
// line ends at most).
bool EndsWithPdfEnd(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5) return false;
    file.seek(std::max<qint64>(0, file.size() - 16));
    return file.readAll().trimmed().endsWith("%%EOF");
}

} // namespace

TChartToolbar::TChartToolbar(QTabWidget* pages, QWidget* window)
    : QFrame(window), pages_(pages), printTimeout_(kPrintServiceTimeout)
{
    setObjectName(QStringLiteral("Panel1"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedHeight(kPanelHeight);

    QPushButton* previous = nullptr;
    for (const TButtonDef& def : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(def.caption), this);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setGeometry(def.left, kButtonTop, def.width, kButtonHeight);
        button->setAutoDefault(false);
        if (previous) QWidget::setTabOrder(previous, button);
        previous = button;
    }
    auto wire = [this](const char* name, void (TChartToolbar::*handler)()) {
        auto* button = findChild<QPushButton*>(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, GuardedSlot([this, handler] { (this->*handler)(); }));
    };
    wire("Button1", &TChartToolbar::ResetView);
    wire("Button2", &TChartToolbar::PrintChart);
    wire("Button3", &TChartToolbar::SaveChart);
    wire("Button4", &TChartToolbar::ToggleLabels);
    wire("Button5", &TChartToolbar::CopyChart);

    printWait_ = new TPrintWait(this);
}

QFileDialog* TChartToolbar::SaveDialog()
{
    if (saveDialog_) return saveDialog_;
    // One save dialog per window: it starts on the bitmap type, in the
    // folder of this kind of window's last save (kept in the user's
    // settings), at first in the working folder. It is not the desktop's own
    // dialog, so that it behaves the same everywhere.
    const QString folder = settings::ChartFolder(window()->objectName());
    saveDialog_ = new TSaveFileDialog(window());
    saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
    saveDialog_->setOption(QFileDialog::HideNameFilterDetails);
    saveDialog_->setNameFilters(Filters());
    saveDialog_->setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    saveDialog_->setDefaultSuffix(QStringLiteral("bmp"));
    // A bare name gets the extension of the type chosen, so that "graph"
    // saved as an enhanced metafile becomes graph.emf.
    connect(saveDialog_, &QFileDialog::filterSelected, this, GuardedSlot([this](const QString& filter) {
                if (const std::optional<TChartSaveType> type = TypeOfFilter(filter))
                    saveDialog_->setDefaultSuffix(QString::fromLatin1(FileType(*type).extension));
            }));
    return saveDialog_;
}

void TChartToolbar::SetSaveDialogRunner(TSaveDialogRunner runner)
{
    runSaveDialog_ = std::move(runner);
}

void TChartToolbar::SetPrintService(std::shared_ptr<TPrintService> service)
{
    printService_ = std::move(service);
}

void TChartToolbar::SetPrintTimeout(std::chrono::milliseconds timeout)
{
    printTimeout_ = timeout;
}

bool TChartToolbar::IsPrinting() const
{
    return printing_;
}

TChartView* TChartToolbar::CurrentChart() const
{
    // Only the page shown is visible: its chart is the one acted on.
    for (int i = 0; i < pages_->count(); ++i) {
        if (i == pages_->currentIndex()) return pages_->widget(i)->findChild<TChartView*>();
    }
    return nullptr;
}

TChartSaveType TChartToolbar::SaveType() const
{
    return saveType_;
}

QString TChartToolbar::FileNameForType(const QString& fileName, TChartSaveType type)
{
    return WithDefaultExtension(fileName, QString::fromLatin1(FileType(type).extension));
}

TChartSaveType TChartToolbar::FormatForName(const QString& fileName, TChartSaveType type)
{
    return TypeOfExtension(fileName).value_or(type);
}

void TChartToolbar::ToggleLabels()
{
    if (TChartView* chart = CurrentChart()) chart->SetLabelsVisible(!chart->LabelsVisible());
}

void TChartToolbar::ResetView()
{
    if (TChartView* chart = CurrentChart()) chart->ShowFullView();
}

void TChartToolbar::PrintChart()
{
    // One print at a time: the button stays disabled until the first ends.
    if (printing_) return;
    TChartView* chart = CurrentChart();
    if (!chart) return;
    if (!printService_) printService_ = SystemPrintService(printTimeout_);
    printing_ = true;
    printChart_ = chart;
    printTitle_ = chart->objectName();
    printerName_.clear();
    window()->setCursor(Qt::BusyCursor);
    if (auto* button = findChild<QPushButton*>(QStringLiteral("Button2"))) button->setEnabled(false);

    // The print service may be slow or hung: ask it on a worker thread and
    // go on handling events; the answer or the end of the wait comes later.
    printWait_->Wait<TPrinterAnswer>(LookUpDefaultPrinter(printService_), printTimeout_,
                                     {TPrinterAnswer::TState::NoAnswer, {}, {}}, [this](const TPrinterAnswer& answer) {
                                         bool submitted = false;
                                         Guarded([&] { submitted = PrinterFound(answer); });
                                         if (!submitted) EndPrinting(false);
                                     });
}

bool TChartToolbar::PrinterFound(const TPrinterAnswer& answer)
{
    if (answer.state == TPrinterAnswer::TState::NoAnswer) PrintServiceDoesNotAnswer(printTitle_);
    if (answer.state == TPrinterAnswer::TState::None) throw Exception("There is no default printer currently selected");
    // The window was closed meanwhile: nothing is left to print.
    if (!printChart_) return false;
    printerName_ = answer.name;

    // The page is drawn here, into a PDF file on the printer's paper: that
    // needs no print service. The worker that hands it over removes it.
    // (Qt gives an empty temporary folder when TMPDIR names a missing one:
    // the page would land in the working folder.)
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) NoRoomForThePage(printerName_, qEnvironmentVariable("TMPDIR"));
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("vantrel-XXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open()) NoRoomForThePage(printerName_, file.fileTemplate());
    const QString pdf = file.fileName();
    file.close();
    try {
        // Not a QPrinter: making one asks the print service for the default
        // printer, here in the window's thread, and would hang with it. At
        // the screen's resolution the chart's text keeps its size.
        QPdfWriter writer(pdf);
        writer.setCreator(QStringLiteral("Vantrel"));
        writer.setTitle(printTitle_);
        writer.setResolution(printChart_->logicalDpiY());
        if (answer.paper.isValid()) writer.setPageSize(answer.paper);
        printChart_->Print(writer);
    } catch (const Exception&) {
        QFile::remove(pdf);
        NoRoomForThePage(printerName_, pdf);
    }
    // The PDF writer does not notice a full disk: a page cut short would be
    // sent as if whole. A complete file ends with its end-of-file mark.
    if (!EndsWithPdfEnd(pdf)) {
        QFile::remove(pdf);
        NoRoomForThePage(printerName_, pdf);
    }

    printWait_->Wait<TJobAnswer>(SubmitPrintJob(printService_, printerName_, pdf, printTitle_), printTimeout_,
                                 {TJobAnswer::TState::NoAnswer, 0, {}}, [this](const TJobAnswer& answer) {
                                     bool printed = false;
                                     Guarded([&] { printed = JobAnswered(answer); });
                                     EndPrinting(printed);
                                 });
    return true;
}

bool TChartToolbar::JobAnswered(const TJobAnswer& answer)
{
    switch (answer.state) {
    case TJobAnswer::TState::Accepted: return true;
    case TJobAnswer::TState::Waiting:
        // Not an error: the job is there and prints once the printer is
        // started again or the job released, but not now.
        ShowAppMessage(window(), QMessageBox::Warning,
                       PrintWaitingText(TPrinted::Chart, printTitle_, printerName_, answer.reason));
        return false;
    case TJobAnswer::TState::NoAnswer: PrintServiceDoesNotAnswer(printTitle_);
    case TJobAnswer::TState::Refused:
        throw Exception(PrintRefusedText(TPrinted::Chart, printTitle_, printerName_, answer.reason).toStdString());
    case TJobAnswer::TState::Failed: break;
    }
    throw Exception(PrintFailedText(printTitle_, printerName_, answer.reason).toStdString());
}

void TChartToolbar::EndPrinting(bool printed)
{
    printing_ = false;
    window()->unsetCursor();
    if (auto* button = findChild<QPushButton*>(QStringLiteral("Button2"))) button->setEnabled(true);
    emit printFinished(printed);
}

std::optional<TSaveChoice> TChartToolbar::AskFileName()
{
    const QString proposed = QStringLiteral("Graphique1");
    QFileDialog* dialog = SaveDialog();
    dialog->selectNameFilter(FilterOf(FileType(saveType_)));
    dialog->setDefaultSuffix(QString::fromLatin1(FileType(saveType_).extension));
    dialog->selectFile(proposed);
    return runSaveDialog_ ? runSaveDialog_(*dialog, proposed, saveType_) : RunRealDialog(*dialog, proposed, saveType_);
}

void TChartToolbar::SaveChart()
{
    TChartView* chart = CurrentChart();
    if (!chart) return;
    const std::optional<TSaveChoice> choice = AskFileName();
    if (!choice || choice->fileName.isEmpty()) return;
    // The dialog keeps the type shown for the next save; the file is written
    // in the format its name says, so that its bytes match its extension.
    saveType_ = choice->type;
    const TChartSaveType format = FormatForName(choice->fileName, saveType_);
    const QString fileName = FileNameForType(choice->fileName, format);
    WriteChart(*chart, fileName, format);
    settings::SetChartSave(window()->objectName(), QFileInfo(fileName).absolutePath(),
                           QString::fromLatin1(FileType(saveType_).extension));
}

void TChartToolbar::CopyChart()
{
    if (TChartView* chart = CurrentChart()) QGuiApplication::clipboard()->setPixmap(chart->Snapshot());
}
