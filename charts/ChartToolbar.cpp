// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartToolbar.h"

#include "charts/ChartView.h"
#include "platform/SysUtils.h"
#include "ui/Guard.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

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
    {"Button1", "Echelle 100%", 96, 81},
    {"Button2", "Imprimer ", 184, 75},
    {"Button3", "sauver ...", 264, 81},
    {"Button4", "Labels On/Off", 8, 81},
    {"Button5", "Copier dans le Presse Papier", 360, 169},
}};
constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 25;
constexpr int kPanelHeight = 41;

// The file types of the save dialog, in order. Each filter carries the
// pattern in a second pair of parentheses, which the dialog hides: the text
// shown is the description, the third one with its "(*emf)" as it always
// read, while the pattern is "*.emf".
struct TFileType {
    const char* description;
    const char* pattern;
    const char* extension;
};
constexpr std::array<TFileType, 6> kFileTypes = {{
    {"Bitmap (*.bmp)", "*.bmp", "bmp"},
    {"Windows Metafile (*.wmf)", "*.wmf", "wmf"},
    {"Enhanced Metafile (*emf)", "*.emf", "emf"},
    // Today's formats, after the three classic ones.
    {"PNG (*.png)", "*.png", "png"},
    {"SVG (*.svg)", "*.svg", "svg"},
    {"PDF (*.pdf)", "*.pdf", "pdf"},
}};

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

// The type (1 to 3) of a filter as the dialog gives it back: whole, or as
// the description it shows; 0 for none.
int TypeOfFilter(const QString& filter)
{
    for (std::size_t i = 0; i < kFileTypes.size(); ++i) {
        if (filter == FilterOf(kFileTypes[i]) || filter == QString::fromLatin1(kFileTypes[i].description))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

const TFileType& FileType(int type)
{
    return kFileTypes[static_cast<std::size_t>(std::clamp(type, 1, static_cast<int>(kFileTypes.size())) - 1)];
}

std::optional<TSaveChoice> RunRealDialog(QFileDialog& dialog, const QString& /*proposedName*/, int proposedType)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const int type = TypeOfFilter(dialog.selectedNameFilter());
    return TSaveChoice{dialog.selectedFiles().first(), type == 0 ? proposedType : type};
}

QPrinterInfo RealDefaultPrinter()
{
    return QPrinterInfo::defaultPrinter();
}

TChartToolbar::TSaveDialogRunner g_saveDialogRunner = nullptr;
TChartToolbar::TPrinterLookup g_printerLookup = nullptr;

} // namespace

TChartToolbar::TChartToolbar(QTabWidget* pages, QWidget* window) : QFrame(window), pages_(pages)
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
    wire("Button1", &TChartToolbar::Button1Click);
    wire("Button2", &TChartToolbar::Button2Click);
    wire("Button3", &TChartToolbar::Button3Click);
    wire("Button4", &TChartToolbar::Button4Click);
    wire("Button5", &TChartToolbar::Button5Click);
}

QFileDialog* TChartToolbar::SaveDialog()
{
    if (saveDialog_) return saveDialog_;
    // One save dialog per window: it starts in the working folder and on
    // the bitmap type, and is not the desktop's own dialog, so that it
    // behaves the same everywhere.
    saveDialog_ = new QFileDialog(window());
    saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
    saveDialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    saveDialog_->setNameFilters(Filters());
    saveDialog_->setDirectory(QDir::currentPath());
    saveDialog_->setDefaultSuffix(QStringLiteral("bmp"));
    // A bare name gets the extension of the type chosen, so that "graph"
    // saved as an enhanced metafile becomes graph.emf.
    connect(saveDialog_, &QFileDialog::filterSelected, this, GuardedSlot([this](const QString& filter) {
                if (const int type = TypeOfFilter(filter))
                    saveDialog_->setDefaultSuffix(QString::fromLatin1(FileType(type).extension));
            }));
    return saveDialog_;
}

void TChartToolbar::SetSaveDialogRunner(TSaveDialogRunner runner)
{
    g_saveDialogRunner = runner;
}

void TChartToolbar::SetPrinterLookup(TPrinterLookup lookup)
{
    g_printerLookup = lookup;
}

TChartView* TChartToolbar::CurrentChart() const
{
    // Only the page shown is visible: its chart is the one acted on.
    for (int i = 0; i < pages_->count(); ++i) {
        if (i == pages_->currentIndex()) return pages_->widget(i)->findChild<TChartView*>();
    }
    return nullptr;
}

int TChartToolbar::SaveType() const
{
    return saveType_;
}

QString TChartToolbar::FileNameForType(const QString& fileName, int type)
{
    const QString last = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.contains(QLatin1Char('.'))) return fileName;
    return fileName + QLatin1Char('.') + QString::fromLatin1(FileType(type).extension);
}

void TChartToolbar::Button4Click()
{
    if (TChartView* chart = CurrentChart()) chart->SetLabelsVisible(!chart->LabelsVisible());
}

void TChartToolbar::Button1Click()
{
    if (TChartView* chart = CurrentChart()) chart->ShowFullView();
}

void TChartToolbar::Button2Click()
{
    TChartView* chart = CurrentChart();
    if (!chart) return;
    const QPrinterInfo info = g_printerLookup ? g_printerLookup() : RealDefaultPrinter();
    if (info.isNull()) throw Exception("There is no default printer currently selected");
    QPrinter printer(info, QPrinter::ScreenResolution);
    chart->Print(printer);
}

std::optional<TSaveChoice> TChartToolbar::AskFileName()
{
    const QString proposed = QStringLiteral("Graphique1");
    QFileDialog* dialog = SaveDialog();
    dialog->selectNameFilter(FilterOf(FileType(saveType_)));
    dialog->setDefaultSuffix(QString::fromLatin1(FileType(saveType_).extension));
    dialog->selectFile(proposed);
    return (g_saveDialogRunner ? g_saveDialogRunner : RunRealDialog)(*dialog, proposed, saveType_);
}

void TChartToolbar::Button3Click()
{
    TChartView* chart = CurrentChart();
    if (!chart) return;
    const std::optional<TSaveChoice> choice = AskFileName();
    if (!choice || choice->fileName.isEmpty()) return;
    saveType_ = std::clamp(choice->type, 1, static_cast<int>(kFileTypes.size()));
    const QString fileName = FileNameForType(choice->fileName, saveType_);
    switch (saveType_) {
    case 1: chart->WriteBitmap(fileName); break;
    case 2: chart->WriteMetafile(fileName, TMetafileDevice::TFormat::Wmf); break;
    case 3: chart->WriteMetafile(fileName, TMetafileDevice::TFormat::Emf); break;
    case 4: chart->WritePng(fileName); break;
    case 5: chart->WriteSvg(fileName); break;
    default: chart->WritePdf(fileName); break;
    }
}

void TChartToolbar::Button5Click()
{
    if (TChartView* chart = CurrentChart()) QGuiApplication::clipboard()->setPixmap(chart->Snapshot());
}
