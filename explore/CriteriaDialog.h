// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "Sélection par critères": one or more conditions on the
// element properties, joined by "et" or "ou", with the conditions stated in
// words (read-only) and the live count of the elements that match.
#pragma once

#include "engine/TxtTable.h"
#include "explore/Criteria.h"

#include <QDialog>

#include <vector>

class TElementData;
class TElementSelection;

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TCriteriaDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxConditions = 6;

    /// Opens its own element table as the windows do; accepting puts the
    /// matching elements into `selection`, the session's selection.
    TCriteriaDialog(const TElementData& data, TElementSelection& selection, QWidget* parent = nullptr);

    /// The conditions as they stand (values as typed).
    std::vector<TCriterion> Criteria() const;
    bool AnyOf() const;
    /// The number of conditions shown, and the controls of condition `i`.
    int ConditionCount() const { return static_cast<int>(rows_.size()); }
    /// Sets condition `i` (adding rows as needed): property by field name.
    void SetCondition(int i, const char* field, TCriterionOp op, const QString& value);
    void SetAnyOf(bool anyOf);
    /// The elements that match the conditions shown, when every value reads.
    std::vector<int> Matching() const { return matching_; }
    /// Every value reads and at least one condition is given.
    bool Valid() const { return valid_; }

    /// Applies the conditions: puts the matching elements into the session's
    /// selection (the one given at construction) and closes; a value that
    /// does not read keeps the dialog open with the message beside its field.
    void accept() override;

private:
    struct TRow {
        QWidget* box = nullptr;
        QComboBox* property = nullptr;
        QComboBox* op = nullptr;
        QLineEdit* value = nullptr;
        QLabel* error = nullptr;
        QPushButton* remove = nullptr;
    };
    void AddRow();
    void RemoveRow(QWidget* box);
    void FillOperators(TRow& row);
    void Update();
    void Renumber();

    TElementSelection& selection_;
    TTextTable table_{"CriteriaTable"};
    std::vector<TRow> rows_;
    std::vector<int> matching_;
    std::string filter_; // what the table evaluates for the conditions shown
    bool valid_ = false;
    QVBoxLayout* rowsLayout_ = nullptr;
    QComboBox* join_ = nullptr;
    QPushButton* add_ = nullptr;
    QLineEdit* expression_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* propertyTitle_ = nullptr;
    QLabel* opTitle_ = nullptr;
    QLabel* valueTitle_ = nullptr;
    QPushButton* apply_ = nullptr;
};
