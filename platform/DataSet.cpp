// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace {

// Converts a whole-numbered double to a 32-bit integer when one holds it;
// false for NaN and for values outside the 32-bit range.
bool DoubleToInt32(double d, std::int32_t& out)
{
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()))
        return false;
    out = static_cast<std::int32_t>(d);
    return true;
}

} // namespace

namespace {

std::string FloatToText(double d)
{
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, ec == std::errc() ? ptr : buf);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

EDatabaseError FieldNotFound(const std::string& owner, std::string_view field)
{
    if (owner.empty()) return EDatabaseError(Format("Field '%s' not found", {field}));
    return EDatabaseError(Format("%s: Field '%s' not found", {owner, field}));
}

}  // namespace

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
    def.FieldNo = Count() + 1;
    defs_.push_back(std::move(def));
    return defs_.back();
}

int TFieldDefs::IndexOf(std::string_view name) const
{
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

int TField::Index() const
{
    for (int i = 0; i < dataSet_->FieldCount(); ++i)
        if (&dataSet_->Fields(i) == this) return i;
    return -1;
}

int TField::DataSize() const
{
    switch (type_) {
    case TFieldType::ftString: return size_ + 1;
    case TFieldType::ftInteger: return static_cast<int>(sizeof(std::int32_t));
    case TFieldType::ftFloat: return static_cast<int>(sizeof(double));
    default: return 0;
    }
}

bool TField::GetData(void* buffer) const
{
    TDataSet& ds = *dataSet_;
    if (!ds.Active()) return false;
    return ds.GetFieldData(const_cast<TField&>(*this), buffer);
}

void TField::SetData(const void* buffer)
{
    TDataSet& ds = *dataSet_;
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert)
        throw EDatabaseError("Dataset not in edit or insert mode");
    ds.SetFieldData(*this, buffer);
}

TVariant TField::Value() const
{
    if (kind_ != TFieldKind::fkData) {
        const int i = Index();
        const auto& calc = dataSet_->calcValues_;
        return (i >= 0 && static_cast<std::size_t>(i) < calc.size()) ? calc[static_cast<std::size_t>(i)] : TVariant();
    }
    switch (type_) {
    case TFieldType::ftString: {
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

bool TField::IsNull() const { return Value().IsNull(); }

std::string TField::AsString() const { return Value().AsString(); }

double TField::AsFloat() const
{
    const TVariant v = Value();
    if (v.IsNull()) return 0;
    if (v.IsFloat()) return v.Dbl();
    if (v.IsInteger()) return v.Int();
    double d = 0;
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
        if (!DoubleToInt32(std::trunc(v.Dbl()), i))
            throw EConvertError(Format("'%s' is not a valid integer value", {v.AsString()}));
        return i;
    }
    int i = 0;
    if (!TryStrToInt(v.Str(), i))
        throw EConvertError(Format("'%s' is not a valid integer value", {v.Str()}));
    return i;
}

void TField::SetValue(const TVariant& value)
{
    if (kind_ != TFieldKind::fkData) {
        if (dataSet_->State() != TDataSetState::dsCalcFields)
            throw EDatabaseError(Format("Field '%s' cannot be modified", {name_}));
        const int i = Index();
        auto& calc = dataSet_->calcValues_;
        if (i >= 0 && static_cast<std::size_t>(i) < calc.size()) calc[static_cast<std::size_t>(i)] = value;
        return;
    }
    if (value.IsNull()) {
        SetData(nullptr);
        return;
    }
    switch (type_) {
    case TFieldType::ftString: {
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
            if (value.Str().empty()) {
                SetData(nullptr);
                return;
            }
            int i = 0;
            if (!TryStrToInt(value.Str(), i))
                throw EDatabaseError(Format("Invalid value for field '%s'", {name_}));
            v = i;
        }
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

void TField::SetAsString(std::string_view text) { SetValue(TVariant(std::string(text))); }
void TField::SetAsFloat(double value) { SetValue(TVariant(value)); }
void TField::SetAsInteger(std::int32_t value) { SetValue(TVariant(value)); }
void TField::Clear() { SetValue(TVariant()); }

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink()
{
    if (source_) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_) return;
    if (source_) source_->RemoveLink(this);
    source_ = source;
    if (source_) source_->AddLink(this);
    DataEvent(TDataEvent::deUpdateState, 0);
}

TDataSet* TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Active() const
{
    const TDataSet* ds = DataSet();
    return ds && ds->Active();
}

bool TDataLink::Editing() const
{
    const TDataSet* ds = DataSet();
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info)
{
    switch (event) {
    case TDataEvent::deUpdateState: {
        const bool a = Active();
        if (a != active_) {
            active_ = a;
            ActiveChanged();
        }
        const bool e = Editing();
        if (e != editing_) {
            editing_ = e;
            EditingChanged();
        }
        break;
    }
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        if (active_) RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case TDataEvent::deDataSetChange:
        if (active_) DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        if (active_) DataSetScrolled(static_cast<int>(info));
        break;
    case TDataEvent::deLayoutChange:
        if (active_) LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
    case TDataEvent::deCheckBrowseMode:
        if (active_) UpdateData();
        break;
    }
}

// -------------------------------------------------------------- TDataSource

TDataSource::~TDataSource()
{
    if (dataSet_) dataSet_->RemoveSource(this);
    dataSet_ = nullptr;
    for (TDataLink* link : links_) link->source_ = nullptr;
    links_.clear();
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->RemoveSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AddSource(this);
    NotifyLinks(TDataEvent::deUpdateState, 0);
}

TDataSetState TDataSource::State() const
{
    return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive;
}

void TDataSource::AddLink(TDataLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSource::NotifyLinks(TDataEvent event, std::intptr_t info)
{
    // A link may detach itself while being notified: walk a copy. Every
    // link hears of the event even when one fails; the first failure goes
    // on to the caller once all have been told.
    std::exception_ptr failure;
    const std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) continue;
        try {
            link->DataEvent(event, info);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        if (OnDataChange) OnDataChange(*this, reinterpret_cast<TField*>(info));
        break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case TDataEvent::deUpdateState:
        if (OnStateChange) OnStateChange(*this);
        break;
    default: break;
    }
}

// ----------------------------------------------------------------- TDataSet

TDataSet::TDataSet(std::string name) : name_(std::move(name)) {}

TDataSet::~TDataSet()
{
    // The concrete record set has closed itself and freed its buffers in
    // DestroyDataSet(); here only the sources are told that it is gone.
    for (TDataSource* s : sources_) {
        s->dataSet_ = nullptr;
        try {
            s->NotifyLinks(TDataEvent::deUpdateState, 0);
        } catch (...) {
            // Destruction never throws; a view that fails to hear of it is
            // about to lose its record set anyway.
        }
    }
    sources_.clear();
}

void TDataSet::DestroyDataSet() noexcept
{
    try {
        if (Active()) {
            BeforeClose = nullptr;  // events belong to owners that may be gone
            AfterClose = nullptr;
            SetActive(false);
        }
    } catch (...) {
        // Destruction never throws; a failed write-back here is lost.
    }
    FreeBuffers();
}

void TDataSet::AddSource(TDataSource* s) { sources_.push_back(s); }

void TDataSet::RemoveSource(TDataSource* s)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info)
{
    if (event == TDataEvent::deFieldChange) {
        auto* field = reinterpret_cast<TField*>(info);
        if (field && field->FieldKind() == TFieldKind::fkData) modified_ = true;
    }
    // Every source hears of the event; a bound view that failed makes the
    // operation fail once, after all views have been told, so that the
    // failure is reported once by whoever started the operation rather than
    // once per view.
    std::exception_ptr failure;
    const std::vector<TDataSource*> sources = sources_;
    for (TDataSource* s : sources) {
        try {
            s->NotifyLinks(event, info);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void TDataSet::InternalHandleException() { ApplicationHandleException(); }

void TDataSet::CheckActive() const
{
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state) return;
    state_ = state;
    modified_ = false;
    DataEvent(TDataEvent::deUpdateState, 0);
}

void TDataSet::AllocateBuffers()
{
    FreeBuffers();
    activeBuffer_ = AllocRecordBuffer();
    tempBuffer_ = AllocRecordBuffer();
}

void TDataSet::FreeBuffers()
{
    if (activeBuffer_) FreeRecordBuffer(activeBuffer_);
    if (tempBuffer_) FreeRecordBuffer(tempBuffer_);
    activeBuffer_ = tempBuffer_ = nullptr;
    hasRecord_ = false;
    cursorSynced_ = false;
}

void TDataSet::SetActive(bool value)
{
    if (value == Active()) return;
    if (value) {
        DoEvent(BeforeOpen);
        OpenCursor();
        SetState(TDataSetState::dsBrowse);
        DataEvent(TDataEvent::deDataSetChange, 0);
        DoEvent(AfterOpen);
    } else {
        DoEvent(BeforeClose);
        SetState(TDataSetState::dsInactive);
        std::exception_ptr failure;
        try {
            CloseCursor();
        } catch (...) {
            failure = std::current_exception();
        }
        DoEvent(AfterClose);
        if (failure) std::rethrow_exception(failure);
    }
}

void TDataSet::OpenCursor()
{
    try {
        InternalOpen();
        AllocateBuffers();
        calcValues_.assign(fields_.size(), TVariant());
        InternalFirst();
        hasRecord_ = GetRecord(activeBuffer_, TGetMode::gmNext, false) == TGetResult::grOK;
        cursorSynced_ = true;
        bof_ = true;
        eof_ = !hasRecord_;
        CalculateFields();
    } catch (...) {
        // The open failed: close again so that nothing half-open remains.
        try {
            FreeBuffers();
            InternalClose();
        } catch (...) {
        }
        BindFields(false);
        DestroyDefaultFields();
        throw;
    }
}

void TDataSet::CloseCursor()
{
    FreeBuffers();
    std::exception_ptr failure;
    try {
        InternalClose();
    } catch (...) {
        failure = std::current_exception();
    }
    BindFields(false);
    DestroyDefaultFields();
    bof_ = eof_ = true;
    if (failure) std::rethrow_exception(failure);
}

void TDataSet::Loaded()
{
    if (streamedActive_) {
        streamedActive_ = false;
        SetActive(true);
    }
}

// ---- fields

TField& TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EListError(Format("List index out of bounds (%d)", {std::to_string(index)}));
    return *fields_[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const
{
    for (const auto& f : fields_)
        if (AnsiSameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const
{
    TField* f = FindField(name);
    if (!f) throw FieldNotFound(name_, name);
    return *f;
}

TField& TDataSet::AddField(const std::string& name, TFieldType type, int size, TFieldKind kind)
{
    if (Active()) throw EDatabaseError("Cannot perform this operation on an open dataset");
    if (name.empty()) throw EDatabaseError("Field name missing");
    if (FindField(name)) throw EDatabaseError(Format("Duplicate field name '%s'", {name}));
    fields_.push_back(std::make_unique<TField>(*this, name, type, size, kind));
    defaultFields_ = false;
    return *fields_.back();
}

void TDataSet::CreateFields()
{
    if (!defaultFields_) return;
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        const TFieldDef& def = fieldDefs_[i];
        if (def.Name.empty()) throw EDatabaseError("Field name missing");
        if (FindField(def.Name)) throw EDatabaseError(Format("Duplicate field name '%s'", {def.Name}));
        auto field = std::make_unique<TField>(*this, def.Name, def.DataType, def.Size);
        field->defaultField_ = true;
        fields_.push_back(std::move(field));
    }
    DataEvent(TDataEvent::deLayoutChange, 0);
}

void TDataSet::BindFields(bool binding)
{
    for (auto& f : fields_) {
        if (f->kind_ != TFieldKind::fkData) continue;
        if (!binding) {
            f->fieldNo_ = 0;
            continue;
        }
        const int i = fieldDefs_.IndexOf(f->name_);
        if (i < 0) throw FieldNotFound(name_, f->name_);
        f->fieldNo_ = fieldDefs_[i].FieldNo;
        if (f->size_ == 0) f->size_ = fieldDefs_[i].Size;
    }
    calcValues_.assign(fields_.size(), TVariant());
}

void TDataSet::DestroyDefaultFields()
{
    const auto before = fields_.size();
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [](const std::unique_ptr<TField>& f) { return f->defaultField_; }),
                  fields_.end());
    if (fields_.size() != before) DataEvent(TDataEvent::deLayoutChange, 0);
}

void TDataSet::CalculateFields()
{
    if (!hasRecord_) return;
    bool anyCalc = false;
    for (auto& f : fields_) anyCalc = anyCalc || f->kind_ != TFieldKind::fkData;
    if (!anyCalc || !OnCalcFields) return;
    std::fill(calcValues_.begin(), calcValues_.end(), TVariant());
    const TDataSetState old = state_;
    state_ = TDataSetState::dsCalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        state_ = old;
        throw;
    }
    state_ = old;
}

// ---- navigation

void TDataSet::UpdateCursorPos(bool force)
{
    if (!activeBuffer_ || (!hasRecord_ && state_ != TDataSetState::dsInsert)) return;
    if (cursorSynced_ && !force) return;
    switch (GetBookmarkFlag(activeBuffer_)) {
    case TBookmarkFlag::bfCurrent:
    case TBookmarkFlag::bfInserted: InternalSetToRecord(activeBuffer_); break;
    case TBookmarkFlag::bfBOF: InternalFirst(); break;
    case TBookmarkFlag::bfEOF: InternalLast(); break;
    }
    cursorSynced_ = true;
}

void TDataSet::AcceptFetched(TRecordBuffer& temp)
{
    std::swap(activeBuffer_, temp);
    hasRecord_ = true;
}

void TDataSet::First()
{
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    InternalFirst();
    if (GetRecord(tempBuffer_, TGetMode::gmNext, true) == TGetResult::grOK)
        AcceptFetched(tempBuffer_);
    else
        hasRecord_ = false;
    cursorSynced_ = true;
    bof_ = true;
    eof_ = !hasRecord_;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    InternalLast();
    if (GetRecord(tempBuffer_, TGetMode::gmPrior, true) == TGetResult::grOK)
        AcceptFetched(tempBuffer_);
    else
        hasRecord_ = false;
    cursorSynced_ = true;
    eof_ = true;
    bof_ = !hasRecord_;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterScroll);
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        DoEvent(BeforeScroll);
        UpdateCursorPos();
        bof_ = eof_ = false;
        while (distance > 0) {
            if (GetRecord(tempBuffer_, TGetMode::gmNext, true) != TGetResult::grOK) {
                eof_ = true;
                break;
            }
            AcceptFetched(tempBuffer_);
            --distance;
            ++moved;
        }
        while (distance < 0) {
            if (GetRecord(tempBuffer_, TGetMode::gmPrior, true) != TGetResult::grOK) {
                bof_ = true;
                break;
            }
            AcceptFetched(tempBuffer_);
            ++distance;
            --moved;
        }
        cursorSynced_ = true;
        if (moved != 0) CalculateFields();
        DataEvent(TDataEvent::deDataSetScroll, moved);
        DoEvent(AfterScroll);
    }
    return moved;
}

int TDataSet::RecordCount()
{
    CheckActive();
    return GetRecordCount();
}

int TDataSet::RecNo()
{
    CheckActive();
    UpdateCursorPos();
    return GetRecNo();
}

void TDataSet::SetRecNo(int value)
{
    CheckBrowseMode();
    SetRecNoInternal(value);
}

void TDataSet::Resync()
{
    CheckActive();
    TGetResult r = GetRecord(activeBuffer_, TGetMode::gmCurrent, false);
    if (r != TGetResult::grOK) r = GetRecord(activeBuffer_, TGetMode::gmNext, false);
    if (r != TGetResult::grOK) r = GetRecord(activeBuffer_, TGetMode::gmPrior, false);
    hasRecord_ = r == TGetResult::grOK;
    cursorSynced_ = true;
    bof_ = eof_ = !hasRecord_;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange, 0);
}

// ---- bookmarks

TBookmark TDataSet::GetBookmark()
{
    if (!Active() || !hasRecord_ || bookmarkSize_ <= 0) return {};
    TBookmark bm(static_cast<std::size_t>(bookmarkSize_), '\0');
    GetBookmarkData(activeBuffer_, bm.data());
    return bm;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    if (bookmark.empty()) return;
    if (static_cast<int>(bookmark.size()) != bookmarkSize_) throw EDatabaseError("Bookmark not found");
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    InternalGotoBookmark(bookmark.data());
    Resync();
    DoEvent(AfterScroll);
}

bool TDataSet::Locate(std::string_view keyFields, const TVariant& keyValue, TLocateOptions options)
{
    CheckBrowseMode();
    TField& field = FieldByName(keyFields);
    std::string key = keyValue.AsString();
    if (options & loCaseInsensitive) key = AnsiLowerCase(key);
    const TBookmark start = GetBookmark();
    for (First(); !Eof(); Next()) {
        std::string cell = field.AsString();
        if (options & loCaseInsensitive) cell = AnsiLowerCase(cell);
        const bool match = (options & loPartialKey) ? (!key.empty() && cell.find(key) != std::string::npos)
                                                    : cell == key;
        if (match) return true;
    }
    if (!start.empty()) GotoBookmark(start);
    return false;
}

// ---- editing

void TDataSet::CheckOperation(const std::function<void()>& operation, TDataSetErrorEvent& errorEvent)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = TDataAction::daFail;
            if (errorEvent) errorEvent(*this, e, action);
            if (action == TDataAction::daFail) throw;
            if (action == TDataAction::daAbort) throw EAbort();
        }
    }
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        DataEvent(TDataEvent::deCheckBrowseMode, 0);
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError("Dataset not in edit or insert mode");
    DataEvent(TDataEvent::deUpdateRecord, 0);
}

void TDataSet::Edit()
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    CheckActive();
    if (!hasRecord_) {
        Insert();
        return;
    }
    CheckBrowseMode();
    DoEvent(BeforeEdit);
    UpdateCursorPos();
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    SetState(TDataSetState::dsEdit);
    DataEvent(TDataEvent::deRecordChange, 0);
    DoEvent(AfterEdit);
}

void TDataSet::BeginInsertAppend()
{
    CheckBrowseMode();
    DoEvent(BeforeInsert);
    DoEvent(BeforeScroll);
}

void TDataSet::EndInsertAppend()
{
    SetState(TDataSetState::dsInsert);
    try {
        DoEvent(OnNewRecord);
    } catch (...) {
        UpdateCursorPos(true);
        SetState(TDataSetState::dsBrowse);
        Resync();
        throw;
    }
    modified_ = false;
    DataEvent(TDataEvent::deDataSetChange, 0);
    DoEvent(AfterInsert);
    DoEvent(AfterScroll);
}

void TDataSet::Insert()
{
    BeginInsertAppend();
    UpdateCursorPos();
    TBookmark current;
    if (hasRecord_) current = GetBookmark();
    InternalInitRecord(activeBuffer_);
    std::fill(calcValues_.begin(), calcValues_.end(), TVariant());
    if (current.empty()) {
        SetBookmarkFlag(activeBuffer_, TBookmarkFlag::bfBOF);
    } else {
        SetBookmarkData(activeBuffer_, current.data());
        SetBookmarkFlag(activeBuffer_, TBookmarkFlag::bfInserted);
    }
    hasRecord_ = true;
    bof_ = eof_ = false;
    EndInsertAppend();
}

void TDataSet::Append()
{
    BeginInsertAppend();
    InternalLast();
    InternalInitRecord(activeBuffer_);
    std::fill(calcValues_.begin(), calcValues_.end(), TVariant());
    SetBookmarkFlag(activeBuffer_, TBookmarkFlag::bfEOF);
    hasRecord_ = true;
    cursorSynced_ = true;
    bof_ = false;
    eof_ = true;
    EndInsertAppend();
}

void TDataSet::Post()
{
    UpdateRecord();
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    DoEvent(BeforePost);
    CheckOperation(
        [this] {
            UpdateCursorPos(true);
            InternalPost();
        },
        OnPostError);
    SetState(TDataSetState::dsBrowse);
    Resync();
    DoEvent(AfterPost);
}

void TDataSet::Cancel()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    DoEvent(BeforeCancel);
    UpdateCursorPos(true);
    InternalCancel();
    SetState(TDataSetState::dsBrowse);
    Resync();
    DoEvent(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (!hasRecord_) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    DoEvent(BeforeDelete);
    DoEvent(BeforeScroll);
    CheckOperation(
        [this] {
            UpdateCursorPos(true);
            InternalDelete();
        },
        OnDeleteError);
    SetState(TDataSetState::dsBrowse);
    Resync();
    DoEvent(AfterDelete);
    DoEvent(AfterScroll);
}

void TDataSet::AddRecord(const std::vector<TVariant>& values, bool append)
{
    BeginInsertAppend();
    if (append)
        InternalLast();
    else
        UpdateCursorPos();
    InternalInitRecord(activeBuffer_);
    hasRecord_ = true;
    state_ = TDataSetState::dsInsert;  // quietly: the record is added at once
    try {
        const std::size_t n = std::min(values.size(), fields_.size());
        for (std::size_t i = 0; i < n; ++i)
            if (fields_[i]->FieldKind() == TFieldKind::fkData) fields_[i]->SetValue(values[i]);
        CheckOperation([this, append] { InternalAddRecord(activeBuffer_, append); }, OnPostError);
    } catch (...) {
        state_ = TDataSetState::dsBrowse;
        Resync();
        throw;
    }
    state_ = TDataSetState::dsBrowse;
    Resync();
    DoEvent(AfterPost);
    DoEvent(AfterScroll);
}

void TDataSet::InsertRecord(const std::vector<TVariant>& values) { AddRecord(values, false); }
void TDataSet::AppendRecord(const std::vector<TVariant>& values) { AddRecord(values, true); }
