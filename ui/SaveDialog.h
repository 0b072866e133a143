// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialog of every "save as" in the program (chart pictures, table
// exports): Qt's own dialog, the same on every desktop, that takes the name
// typed as one file name in the folder shown.
#pragma once

#include <QFileDialog>

/// A save dialog (not the desktop's native one) that refuses a typed name
/// holding double quotes. Qt's dialog reads quoted text as a list of names
/// ("a" "b") and would hand back another name than the one typed, perhaps in
/// another folder; the user is told, and the dialog stays open so that the
/// name can be corrected.
class TSaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TSaveFileDialog(QWidget* parent, const QString& caption = QString());

protected:
    void accept() override;
};
