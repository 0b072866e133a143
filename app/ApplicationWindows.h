// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the application's long-lived windows and of the choices they
// share. The program's main() holds one (a test program holds its own); the
// windows reach one another through it, by role, and get the shared choice
// in their constructors: there is no global window pointer or choice.
#pragma once

#include "ui/SharedChoice.h"

#include <functional>

class AboutBox;
class ColumnChooser;
class ComparisonWindow;
class MainWindow;
class PropertySelector;
class PropertySheet;
class TElementData;

class ApplicationWindows {
public:
    ApplicationWindows() = default;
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
    /// Destroys every window with its table, in the reverse order of creation.
    void Destroy();

    MainWindow* mainWindow() const { return main_; }
    AboutBox* aboutBox() const { return about_; }
    PropertySheet* propertySheet() const { return sheet_; }
    ComparisonWindow* comparisonWindow() const { return comparison_; }
    ColumnChooser* columnChooser() const { return chooser_; }
    PropertySelector* propertySelector() const { return selector_; }
    /// The choices the windows share (hovered and sheet element, chart axes,
    /// next comparison column); kept when the windows are destroyed.
    TSharedChoice& sharedChoice() { return choice_; }

private:
    MainWindow* main_ = nullptr;
    AboutBox* about_ = nullptr;
    PropertySheet* sheet_ = nullptr;
    ComparisonWindow* comparison_ = nullptr;
    ColumnChooser* chooser_ = nullptr;
    PropertySelector* selector_ = nullptr;
    TSharedChoice choice_;
};
