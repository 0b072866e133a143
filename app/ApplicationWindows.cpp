// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationWindows.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "charts/PropertySelector.h"
#include "compare/ColumnChooser.h"
#include "compare/ComparisonWindow.h"
#include "sheet/PropertySheet.h"
#include "ui/ElementData.h"

// Builds the windows one step at a time and takes them down in a fixed order. CreateMainWindow
// must come first, since CreateNextWindow uses main_ unchecked; each call then makes the first
// piece found missing, so a dialog deleted meanwhile is made again.
ApplicationWindows::ApplicationWindows() = default;

ApplicationWindows::~ApplicationWindows()
{
    // Members die in reverse order of declaration, so choice_ would go before the windows that
    // were given it; destroying them here avoids that.
    Destroy();
}

void ApplicationWindows::CreateMainWindow(std::function<TElementData()> data)
{
    if (!main_) main_ = std::make_unique<MainWindow>(std::move(data), *this, choice_);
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
        about_ = new AboutBox(main_.get());
    } else if (!sheet_) {
        sheet_ = new PropertySheet(main_->ElementData(), main_.get());
    } else if (!comparison_) {
        comparison_ = std::make_unique<ComparisonWindow>(main_->ElementData(), choice_.Selection);
    } else if (!chooser_) {
        // The chooser needs the comparison window twice, as the window it serves and as its Qt
        // parent, so this step must follow the one above.
        chooser_ = new ColumnChooser(comparison_.get(), choice_, comparison_.get());
        comparison_->SetColumnChooser(chooser_);
    } else if (!selector_) {
        selector_ = new PropertySelector(main_.get());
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

void ApplicationWindows::Destroy()
{
    comparison_.reset();
    main_.reset();
}

AboutBox* ApplicationWindows::aboutBox() const
{
    return about_;
}

PropertySheet* ApplicationWindows::propertySheet() const
{
    return sheet_;
}

ColumnChooser* ApplicationWindows::columnChooser() const
{
    return chooser_;
}

PropertySelector* ApplicationWindows::propertySelector() const
{
    return selector_;
}
