// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationWindows.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "charts/PropertySelector.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementData.h"

ApplicationWindows::~ApplicationWindows()
{
    Destroy();
}

void ApplicationWindows::CreateMainWindow(std::function<TElementData()> data)
{
    if (!main_) main_ = new MainWindow(std::move(data), *this, choice_);
}

bool ApplicationWindows::CreateNextWindow()
{
    if (!main_->HasElementData()) {
        main_->LoadElementData();
    } else if (!main_->HasSummaryPanel()) {
        main_->BuildSummaryPanel();
    } else if (!main_->HasElementSearch()) {
        main_->BuildElementSearch();
    } else if (!about_) {
        about_ = new AboutBox;
    } else if (!sheet_) {
        sheet_ = new PropertySheet(main_->ElementData());
    } else if (!comparison_) {
        comparison_ = new ComparisonWindow(main_->ElementData(), choice_.Selection);
    } else if (!chooser_) {
        chooser_ = new ColumnChooser(comparison_, choice_, comparison_);
        comparison_->SetColumnChooser(chooser_);
    } else if (!selector_) {
        selector_ = new PropertySelector;
    } else {
        return false;
    }
    return true;
}

void ApplicationWindows::CreateOtherWindows()
{
    while (CreateNextWindow()) {
    }
}

template <typename T>
static void DeleteWindow(T*& window)
{
    delete window;
    window = nullptr;
}

void ApplicationWindows::Destroy()
{
    DeleteWindow(selector_);
    // The chooser is a child of the comparison window: deleted first, and
    // the window forgets it.
    if (comparison_) comparison_->SetColumnChooser(nullptr);
    DeleteWindow(chooser_);
    DeleteWindow(comparison_);
    DeleteWindow(sheet_);
    DeleteWindow(about_);
    DeleteWindow(main_);
}
