// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SaveDialog.h"

#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QLineEdit>

// Sets up Qt's own dialog for saving, whose name edit accept() searches for the typed text.
TSaveFileDialog::TSaveFileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

void TSaveFileDialog::accept()
{
    // Lives outside the lambda, whose `return` leaves only the lambda and not accept().
    bool refused = false;
    Guarded([&] {
        // The name edit of Qt's own dialog holds the text as typed.
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without the edit the text is empty, holds no quotes and passes.
        const QString typed = edit ? edit->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) return;
        refused = true;
        ShowAppMessage(this, QMessageBox::Warning,
                       QStringLiteral("Le nom de fichier « %1 » contient des guillemets (\"), que cette fenêtre "
                                      "lirait comme une liste de plusieurs noms. Choisissez un nom sans guillemets.")
                           .arg(typed));
    });
    // Skipping the base call is what keeps the dialog open.
    if (!refused) QFileDialog::accept();
}
