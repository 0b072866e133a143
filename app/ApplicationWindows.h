// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the application's long-lived windows and of the choices they
// share. It owns the two windows that stand on their own, the main window
// and the comparison window; the dialogs are children of the window they
// belong to (the about box, the property sheet and the property selector of
// the main window, the column chooser of the comparison window), so that
// they stay in front of it and go with it. The program's main() holds one (a test program holds its own); the
// windows reach one another through it, by role, and get the shared choice
// in their constructors: there is no global window pointer or choice.
#pragma once

#include "ui/SharedChoice.h"

#include <QPointer>

#include <functional>
#include <memory>

class AboutBox;
class ColumnChooser;
class ComparisonWindow;
class MainWindow;
class PropertySelector;
class PropertySheet;
class TElementData;

class ApplicationWindows {
public:
    ApplicationWindows();
    ApplicationWindows(const ApplicationWindows&) = delete;
    ApplicationWindows& operator=(const ApplicationWindows&) = delete;
    // Destroys the windows still alive (Destroy()).
    ~ApplicationWindows();

    /// Creates the main window, which keeps the session's element data,
    /// read by `data` when first needed (MainWindow::LoadElementData); a
    /// main window that exists already is kept.
    void CreateMainWindow(std::function<TElementData()> data);
    /// Creates the next missing piece, in this order: the main window's
    /// element data, its summary panel, its element search field, the about
    /// box, the property sheet, the comparison window, its column chooser,
    /// the property selector. Returns false when none is left to make. Needs
    /// the main window, whose element data the windows open their tables on.
    bool CreateNextWindow();
    /// Creates every missing window at once.
    void CreateOtherWindows();
    /// Destroys every window with its table: the comparison window with its
    /// chooser, then the main window with its dialogs.
    void Destroy();

    MainWindow* mainWindow() const { return main_.get(); }
    AboutBox* aboutBox() const;
    PropertySheet* propertySheet() const;
    ComparisonWindow* comparisonWindow() const { return comparison_.get(); }
    ColumnChooser* columnChooser() const;
    PropertySelector* propertySelector() const;
    /// The choices the windows share (hovered and sheet element, chart axes,
    /// next comparison column); kept when the windows are destroyed.
    TSharedChoice& sharedChoice() { return choice_; }

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ComparisonWindow> comparison_;
    // Owned by their parent window; null once it is gone.
    QPointer<AboutBox> about_;
    QPointer<PropertySheet> sheet_;
    QPointer<ColumnChooser> chooser_;
    QPointer<PropertySelector> selector_;
    TSharedChoice choice_;
};
