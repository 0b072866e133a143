// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar of the chart windows: switch the point labels on and off,
// back to the full view, print, save as a picture file, copy to the
// clipboard. Every button acts on the chart of the page shown.
#pragma once

#include <QFrame>
#include <QPrinterInfo>
#include <QString>

#include <optional>

class QFileDialog;
class QPushButton;
class QTabWidget;
class TChartView;

/// What the save dialog returned: the file name as typed or chosen, and the
/// file type shown (1 bitmap, 2 Windows metafile, 3 enhanced metafile, 4 PNG,
/// 5 SVG, 6 PDF).
struct TSaveChoice {
    QString fileName;
    int type = 1;
};

/// The panel "Panel1" with the buttons Button1 to Button5 and the window's
/// save dialog "SaveDialog1".
class TChartToolbar : public QFrame {
    Q_OBJECT
public:
    /// Shows the save dialog, already set to propose `proposedName` with
    /// file type `proposedType`; gives the choice, or nothing when the user
    /// cancels. Tests put their own in place of the real dialog.
    using TSaveDialogRunner = std::optional<TSaveChoice> (*)(QFileDialog& dialog, const QString& proposedName,
                                                             int proposedType);
    /// The printer the chart is printed on (null: there is none).
    using TPrinterLookup = QPrinterInfo (*)();

    /// The toolbar of a window whose pages are `pages`; `window` is its parent.
    TChartToolbar(QTabWidget* pages, QWidget* window);

    /// Replaces how the save dialog is shown; null restores the real dialog.
    static void SetSaveDialogRunner(TSaveDialogRunner runner);
    /// Replaces how the printer is found; null restores the default printer.
    static void SetPrinterLookup(TPrinterLookup lookup);

    /// The name under which a chart of file type `type` is written when the
    /// dialog returned `fileName`: the name itself when its last component
    /// has an extension (a trailing dot counts as one), else the name with
    /// the type's extension appended.
    static QString FileNameForType(const QString& fileName, int type);
    /// The file type written when the dialog returned `fileName` with type
    /// `type` shown: the type of the name's extension when it is one of the
    /// six (.bmp .wmf .emf .png .svg .pdf, in any case), so that a file's
    /// bytes always match its name; else `type`.
    static int FormatForName(const QString& fileName, int type);

    /// The chart of the page shown, or null.
    TChartView* CurrentChart() const;
    /// The file type the save dialog proposes next (1 to 3).
    int SaveType() const;

    /// "Labels On/Off": hides the labels of the chart shown, or shows them.
    void Button4Click();
    /// "Echelle 100%": the chart shown returns to its full view.
    void Button1Click();
    /// "Imprimer ": prints the chart shown on the default printer, in
    /// landscape, without a dialog. Throws Exception "There is no default
    /// printer currently selected" when there is none.
    void Button2Click();
    /// "sauver ...": asks for a file name and type and writes the chart
    /// shown, whole or not at all. Throws EInOutError "Cannot create file
    /// <name>", or the system's reason when writing fails.
    void Button3Click();
    /// "Copier dans le Presse Papier": puts a bitmap of the chart shown, of
    /// its on-screen size, on the clipboard.
    void Button5Click();

    /// The window's save dialog, created when first needed.
    QFileDialog* SaveDialog();

private:
    std::optional<TSaveChoice> AskFileName();

    QTabWidget* pages_;
    QFileDialog* saveDialog_ = nullptr;
    int saveType_ = 1;
};
