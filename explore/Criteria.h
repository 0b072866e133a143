// SPDX-License-Identifier: GPL-3.0-or-later
// Selection by criteria: conditions on the element properties, turned into
// the text table's filter expression and evaluated by the table's filter.
#pragma once

#include "platform/DataSet.h"

#include <QString>

#include <string>
#include <vector>

class TTextTable;

enum class TCriterionOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };

/// A property that conditions can test: its caption in the criteria dialog
/// (from the property catalogue, ui/PropertyCatalogue.h), its field name,
/// whether its cells are numbers, and its name and unit in the criteria
/// stated in words.
struct TCriterionProperty {
    const char* label;
    const char* field;
    bool numeric;
    const char* words;
    const char* unit;
};

/// The 53 properties of the catalogue, in the data file's order (the 27
/// that the charts offer are the numeric ones), then the family and the
/// block, texts, which the dialog's own table carries as two more columns.
const std::vector<TCriterionProperty>& CriterionProperties();

/// The operators offered for a property: = ≠ < ≤ > ≥ for numbers, =, ≠
/// and "contient" for texts.
std::vector<TCriterionOp> OperatorsFor(const TCriterionProperty& property);
/// "=", "≠", "<", "≤", ">", "≥" or "contient".
QString OperatorText(TCriterionOp op);

struct TCriterion {
    int property = 0; // index in CriterionProperties()
    TCriterionOp op = TCriterionOp::Equal;
    QString value; // as typed
};

/// What a typed value gives: the filter constant (Windows-1252, without the
/// quotes) and the value as shown, or a French message saying what is wrong.
struct TCriterionValue {
    std::string constant;
    QString shown;
    QString error;
};
/// A number for a numeric property (a decimal comma or point, blanks between
/// thousands allowed: "1 500,5", "1500.5"), a text for the others.
TCriterionValue ReadCriterionValue(const TCriterionProperty& property, TCriterionOp op, const QString& text);

/// The filter options under which the expressions below mean what they say:
/// numbers compared as numbers, '*text*' as "contains".
inline constexpr TFilterOptions kCriteriaFilterOptions = foNumericCompare | foContainsPattern;

/// The filter expression of `criteria` joined by AND (or OR when `anyOf`):
/// "_TF > '1500' AND _0COND_ELE >= '10'". Every value must read (see
/// ReadCriterionValue); a criterion whose value does not is left out. A
/// density is compared in g/cm3 (ui/Density.h): "Masse Volumique > 5"
/// compares a gas's cell, in g/L, with 5000.
std::string CriteriaFilter(const std::vector<TCriterion>& criteria, bool anyOf);
/// The criteria in words, for the user to read: "T fus > 1500 K et
/// Électronégativité < 2", "État physique = « Gaz » ou ..."; a number as
/// typed with a decimal comma and followed by its unit (a blank that does
/// not break before the unit), a text between « »; a density as the user
/// gave it, in kg/L, whatever the filter does with the gases. No field
/// name, no quote of the filter. The criteria left out of CriteriaFilter
/// are left out here too.
QString CriteriaDescription(const std::vector<TCriterion>& criteria, bool anyOf);
/// The field names of the properties that `criteria` test, each once, in
/// the order of the criteria (those left out of CriteriaFilter aside).
std::vector<std::string> CriteriaFields(const std::vector<TCriterion>& criteria);

/// The atomic numbers of the elements whose rows of `table` pass `filter`
/// under kCriteriaFilterOptions (read from `_NO_AT`), ascending. The filter
/// is set on the table and dropped again; its errors (EDatabaseError) go to
/// the caller.
std::vector<int> ElementsMatching(TTextTable& table, const std::string& filter);
