// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Field.h"

#include "platform/DataSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Converts a whole-numbered double to a 32-bit integer when one holds it;
// false for NaN and for values outside the 32-bit range.
bool DoubleToInt32(double d, std::int32_t& out)
{
    // Every comparison with NaN is false, so the negated range test refuses NaN together with the
    // values out of range. Both limits are exact as doubles, so the cast below cannot overflow.
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(d);
    return true;
}

// Text form of a double with a decimal comma.
std::string FloatToText(double d)
{
    char buf[64];
    // to_chars ignores the locale and writes the shortest text that reads back as the same double,
    // so its only separator is a point. 2.5 becomes "2,5" after the replacement; very large or
    // small values may come out in exponent form.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, ec == std::errc() ? ptr : buf);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

} // namespace

// ---------------------------------------------------------------- TVariant

std::string TVariant::AsString() const
{
    if (IsString()) return Str();
    if (IsInteger()) return std::to_string(Int());
    if (IsFloat()) return FloatToText(Dbl());
    return {};
}

// --------------------------------------------------------------- TFieldDefs

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required)
{
    if (name.empty()) throw EDatabaseError("Field name missing");
    if (IndexOf(name) >= 0) throw EDatabaseError(Format("Duplicate field name '%s'", {name}));
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    // Count() is read before the push, so the first definition gets 1.
    def.FieldNo = Count() + 1;
    defs_.push_back(std::move(def));
    // The reference points into the vector, so a later Add or Clear can invalidate it. Use it at
    // once and do not keep it.
    return defs_.back();
}

int TFieldDefs::IndexOf(std::string_view name) const
{
    // Linear scan. Add lets no two names differ only in letter case, so at most one entry can
    // match.
    for (std::size_t i = 0; i < defs_.size(); ++i)
        if (AnsiSameText(defs_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// ------------------------------------------------------------------- TField

TField::TField(TDataSet& dataSet, std::string name, TFieldType type, int size, TFieldKind kind)
    : dataSet_(&dataSet), name_(std::move(name)), type_(type), size_(size), kind_(kind)
{
    if (kind_ != TFieldKind::fkData) fieldNo_ = -1;
}

// Searches by object address, not by name. The result also selects the slot in calcValues_ for
// calculated fields, so it must be looked up again whenever the data set's field list may have
// changed.
int TField::Index() const
{
    for (int i = 0; i < dataSet_->FieldCount(); ++i)
        if (&dataSet_->Fields(i) == this) return i;
    return -1;
}

int TField::DataSize() const
{
    switch (type_) {
    // The extra byte is for the terminating zero, so a text field of size 10 needs an 11-byte
    // buffer.
    case TFieldType::ftString: return size_ + 1;
    case TFieldType::ftInteger: return static_cast<int>(sizeof(std::int32_t));
    case TFieldType::ftFloat: return static_cast<int>(sizeof(double));
    default: return 0;
    }
}

bool TField::GetData(void* buffer) const
{
    TDataSet& ds = *dataSet_;
    // False stands for "no value" here, so reading a field of a closed data set through Value
    // gives null rather than an error.
    if (!ds.Active()) return false;
    return ds.GetFieldData(const_cast<TField&>(*this), buffer);
}

void TField::SetData(const void* buffer)
{
    TDataSet& ds = *dataSet_;
    // Checked before anything is written, so a refused write leaves the record as it was. A null
    // buffer is a valid argument and means "store null".
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert)
        throw EDatabaseError("Dataset not in edit or insert mode");
    ds.SetFieldData(*this, buffer);
}

TVariant TField::Value() const
{
    // Calculated and lookup fields have no bytes in the record buffer. Their values sit in the
    // data set's calcValues_, one per field position; a position outside that list reads as null.
    if (kind_ != TFieldKind::fkData) {
        const int i = Index();
        const auto& calc = dataSet_->calcValues_;
        return (i >= 0 && static_cast<std::size_t>(i) < calc.size()) ? calc[static_cast<std::size_t>(i)] : TVariant();
    }
    switch (type_) {
    case TFieldType::ftString: {
        // The buffer has the full DataSize() because GetData may fill all of it. With size 10 and
        // the text "abc", 11 bytes are read and the string is then cut to 3 at the first zero
        // byte.
        std::string buf(static_cast<std::size_t>(DataSize()), '\0');
        if (!GetData(buf.data())) return {};
        buf.resize(std::strlen(buf.c_str()));
        return TVariant(std::move(buf));
    }
    case TFieldType::ftInteger: {
        std::int32_t v = 0;
        if (!GetData(&v)) return {};
        return TVariant(v);
    }
    case TFieldType::ftFloat: {
        double v = 0;
        if (!GetData(&v)) return {};
        return TVariant(v);
    }
    default: return {};
    }
}

bool TField::IsNull() const
{
    return Value().IsNull();
}

std::string TField::AsString() const
{
    return Value().AsString();
}

double TField::AsFloat() const
{
    const TVariant v = Value();
    if (v.IsNull()) return 0;
    if (v.IsFloat()) return v.Dbl();
    if (v.IsInteger()) return v.Int();
    double d = 0;
    // The comma matches what FloatToText writes. Unlike null, which gives 0, a text that is not a
    // number raises an error.
    if (!TryStrToFloat(v.Str(), d, ','))
        throw EConvertError(Format("'%s' is not a valid floating point value", {v.Str()}));
    return d;
}

std::int32_t TField::AsInteger() const
{
    const TVariant v = Value();
    if (v.IsNull()) return 0;
    if (v.IsInteger()) return v.Int();
    if (v.IsFloat()) {
        std::int32_t i = 0;
        // The fraction is cut off before the range test, so 2147483647.9 still gives 2147483647
        // and -2.7 gives -2. SetValue rounds instead: storing 2.7 in an integer field gives 3.
        if (!DoubleToInt32(std::trunc(v.Dbl()), i))
            throw EConvertError(Format("'%s' is not a valid integer value", {v.AsString()}));
        return i;
    }
    int i = 0;
    if (!TryStrToInt(v.Str(), i)) throw EConvertError(Format("'%s' is not a valid integer value", {v.Str()}));
    return i;
}

void TField::SetValue(const TVariant& value)
{
    if (kind_ != TFieldKind::fkData) {
        // Calculated values may be written only while the data set is calculating. They go
        // straight into calcValues_ without SetData, and they keep the type of the given value,
        // whatever type_ says.
        if (dataSet_->State() != TDataSetState::dsCalcFields)
            throw EDatabaseError(Format("Field '%s' cannot be modified", {name_}));
        const int i = Index();
        auto& calc = dataSet_->calcValues_;
        if (i >= 0 && static_cast<std::size_t>(i) < calc.size()) calc[static_cast<std::size_t>(i)] = value;
        return;
    }
    // Handled before the switch so that null is accepted for each field type; a value for a field
    // of unknown type ends in the default branch and raises.
    if (value.IsNull()) {
        SetData(nullptr);
        return;
    }
    switch (type_) {
    case TFieldType::ftString: {
        // Numbers are stored in their text form, so 2.5 arrives as "2,5". The local string keeps
        // the characters alive until SetData returns, and as only a pointer is passed on, the text
        // ends at its first zero byte.
        const std::string text = value.AsString();
        SetData(text.c_str());
        return;
    }
    case TFieldType::ftInteger: {
        std::int32_t v = 0;
        if (value.IsInteger()) {
            v = value.Int();
        } else if (value.IsFloat()) {
            // Rounded half away from zero; a value no 32-bit integer holds
            // (or not a number) is refused.
            if (!DoubleToInt32(std::round(value.Dbl()), v))
                throw EDatabaseError(Format("Invalid value for field '%s'", {name_}));
        } else {
            // Str() cannot throw here: null, integer and double have been ruled out above, which
            // leaves text.
            if (value.Str().empty()) {
                SetData(nullptr);
                return;
            }
            int i = 0;
            if (!TryStrToInt(value.Str(), i)) throw EDatabaseError(Format("Invalid value for field '%s'", {name_}));
            v = i;
        }
        // The receiver gets a bare pointer and relies on DataSize() for the length, so v has to be
        // exactly a 32-bit integer.
        SetData(&v);
        return;
    }
    case TFieldType::ftFloat: {
        double v = 0;
        if (value.IsFloat()) {
            v = value.Dbl();
        } else if (value.IsInteger()) {
            v = value.Int();
        } else {
            if (value.Str().empty()) {
                SetData(nullptr);
                return;
            }
            if (!TryStrToFloat(value.Str(), v, ','))
                throw EDatabaseError(Format("Invalid value for field '%s'", {name_}));
        }
        SetData(&v);
        return;
    }
    default: throw EDatabaseError(Format("Invalid value for field '%s'", {name_}));
    }
}

void TField::SetAsString(std::string_view text)
{
    SetValue(TVariant(std::string(text)));
}
void TField::SetAsFloat(double value)
{
    SetValue(TVariant(value));
}
void TField::SetAsInteger(std::int32_t value)
{
    SetValue(TVariant(value));
}
void TField::Clear()
{
    SetValue(TVariant());
}
