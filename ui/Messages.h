// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own message boxes, captioned with the application title.
// Tests put a recorder in place of the message box (SetMessageSink) to see
// what the user would have been told.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

using TMessageSink =
    std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)>;

// Replaces the message box by `sink`; an empty sink restores the message box.
void SetMessageSink(TMessageSink sink);

// Shows `text` in a message box captioned "vantrel" (the application title).
void ShowAppMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);
