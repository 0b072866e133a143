// SPDX-License-Identifier: GPL-3.0-or-later
// The elements selected by criteria ("Sélection par critères..."), shared by
// the windows: the periodic table dims the others, the comparison window can
// show the selected rows only, the charts draw the others in grey. The
// session's one selection and its request channel are part of the shared
// choice (ui/SharedChoice.h) that the application owns and hands to the
// windows.
#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class TElementSelection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// A selection is in force (it may hold no element: criteria that match
    /// nothing).
    bool Active() const { return active_; }
    /// The atomic numbers selected, ascending.
    const std::vector<int>& Elements() const { return elements_; }
    /// Element `z` is selected; with no selection in force, every element is.
    bool Contains(int z) const;
    /// The criteria in words ("T fus > 1500 K et ...").
    QString Description() const { return description_; }
    /// The filter expression that chose the elements.
    QString Expression() const { return expression_; }
    /// The field names of the properties that the criteria test, each once.
    const std::vector<std::string>& Fields() const { return fields_; }

    void Set(std::vector<int> elements, const QString& description, const QString& expression,
             std::vector<std::string> fields = {});
    void Clear();

signals:
    void changed();

private:
    bool active_ = false;
    std::vector<int> elements_;
    std::vector<bool> member_;
    QString description_;
    QString expression_;
    std::vector<std::string> fields_;
};

/// Requests that windows below the main window make of it: a chart asks
/// for the property sheet of the element whose point was double-clicked.
class TElementRequests : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void sheetRequested(int z);
};

/// A filter expression of the text table that passes the rows of the
/// elements `elements` (by `_NO_AT`): "_NO_AT = '35' OR _NO_AT = '80'";
/// with no element, one that passes no row.
std::string ElementNumberFilter(const std::vector<int>& elements);

/// "14 éléments", "1 élément", "aucun élément".
QString ElementCountText(int count);
