// SPDX-License-Identifier: GPL-3.0-or-later
// A field value (TVariant), the field definitions a record set describes
// its columns with, and the field object that reads and writes one column of
// the active record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class TDataSet;

enum class TFieldType { ftUnknown, ftString, ftInteger, ftFloat };
enum class TFieldKind { fkData, fkCalculated, fkLookup };

// A field value: null, text, 32-bit integer or double.
class TVariant {
public:
    TVariant() = default;
    TVariant(std::string s) : v_(std::move(s)) { }
    // A null pointer gives the null value.
    TVariant(const char* s)
    {
        if (s) v_ = std::string(s);
    }
    TVariant(std::string_view s) : v_(std::string(s)) { }
    TVariant(std::int32_t i) : v_(i) { }
    TVariant(double d) : v_(d) { }
    static TVariant Null() { return {}; }

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsInteger() const { return std::holds_alternative<std::int32_t>(v_); }
    bool IsFloat() const { return std::holds_alternative<double>(v_); }
    const std::string& Str() const { return std::get<std::string>(v_); }
    std::int32_t Int() const { return std::get<std::int32_t>(v_); }
    double Dbl() const { return std::get<double>(v_); }
    // Text form: "" for null, decimal comma for doubles.
    std::string AsString() const;
    bool operator==(const TVariant& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, std::string, std::int32_t, double> v_;
};
// One field definition as the record set describes its columns.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0; // characters for text fields
    bool Required = false;
    int FieldNo = 0; // 1-based column position
};

// The list of field definitions. Add raises "Field name missing" for an
// empty name and "Duplicate field name '%s'" for a name already present
// (letter case ignored).
class TFieldDefs {
public:
    void Clear() { defs_.clear(); }
    TFieldDef& Add(const std::string& name, TFieldType type, int size, bool required = false);
    int Count() const { return static_cast<int>(defs_.size()); }
    const TFieldDef& operator[](int i) const { return defs_.at(static_cast<std::size_t>(i)); }
    int IndexOf(std::string_view name) const; // case-insensitive, -1 when absent

private:
    std::vector<TFieldDef> defs_;
};

// A field object: reads and writes one column of the active record.
class TField {
public:
    TField(TDataSet& dataSet, std::string name, TFieldType type, int size, TFieldKind kind = TFieldKind::fkData);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    TFieldKind FieldKind() const { return kind_; }
    int Size() const { return size_; }
    // 1-based column of a data field once bound; -1 for calculated fields;
    // 0 for a data field not bound to a column.
    int FieldNo() const { return fieldNo_; }
    int Index() const; // position among the record set's fields
    TDataSet& DataSet() const { return *dataSet_; }
    // Bytes needed to hold the value: Size + 1 for text, 4 or 8 for numbers.
    int DataSize() const;

    bool IsNull() const;
    std::string AsString() const;   // "" when null
    double AsFloat() const;         // 0 when null; text converted
    std::int32_t AsInteger() const; // 0 when null; text converted
    TVariant Value() const;         // null, text, integer or double

    // Setters need the record set in edit or insert state (calculated fields:
    // while the record set calculates). A text that does not convert to a
    // numeric field's type raises "Invalid value for field '%s'"; an empty
    // text clears the field.
    void SetAsString(std::string_view text);
    void SetAsFloat(double value);
    void SetAsInteger(std::int32_t value);
    void SetValue(const TVariant& value);
    void Clear();

private:
    friend class TDataSet;
    bool GetData(void* buffer) const;
    void SetData(const void* buffer);

    TDataSet* dataSet_;
    std::string name_;
    TFieldType type_;
    int size_;
    TFieldKind kind_;
    int fieldNo_ = 0;
    bool defaultField_ = false; // created by the open, destroyed by the close
};
