// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataSet.h"

#include <algorithm>
#include <exception>

namespace {

// Keeps one active record buffer in step with the concrete record set's own cursor and tells the
// attached sources of each change. SetActive opens through OpenCursor, which sizes the buffers and
// fetches the first row, and closes through CloseCursor. First, Last and MoveBy leave edit mode
// through CheckBrowseMode, fetch into tempBuffer_ and swap it in on success, so a failed fetch
// does not overwrite the active buffer. hasRecord_, bof_, eof_ and cursorSynced_ describe that
// buffer and have to be settled before DataEvent lets views look at it.
EDatabaseError FieldNotFound(const std::string& owner, std::string_view field)
{
    if (owner.empty()) return EDatabaseError(Format("Field '%s' not found", {field}));
    return EDatabaseError(Format("%s: Field '%s' not found", {owner, field}));
}

} // namespace

// ----------------------------------------------------------------- TDataSet

TDataSet::TDataSet(std::string name) : name_(std::move(name)) { }

TDataSet::~TDataSet()
{
    // The concrete record set has closed itself and freed its buffers in
    // DestroyDataSet(); here only the sources are told that it is gone.
    for (TDataSource* s : sources_) {
        // Cleared before the links are told, so a view that reacts by asking the source for its
        // record set gets null.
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
            BeforeClose = nullptr; // events belong to owners that may be gone
            AfterClose = nullptr;
            SetActive(false);
        }
    } catch (...) {
        // Destruction never throws; a failed write-back here is lost.
    }
    // Still needed after a failed close: if a view threw on the state change, CloseCursor was
    // never reached and the buffers are still allocated. After a normal close the pointers are
    // null and nothing is freed twice.
    FreeBuffers();
}

void TDataSet::AddSource(TDataSource* s)
{
    sources_.push_back(s);
}

void TDataSet::RemoveSource(TDataSource* s)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info)
{
    // Only data fields count as a modification. Calculated fields are set by OnCalcFields and must
    // not turn the Cancel in CheckBrowseMode into a Post.
    if (event == TDataEvent::deFieldChange) {
        auto* field = reinterpret_cast<TField*>(info);
        if (field && field->FieldKind() == TFieldKind::fkData) modified_ = true;
    }
    // Every source hears of the event; a bound view that failed makes the
    // operation fail once, after all views have been told, so that the
    // failure is reported once by whoever started the operation rather than
    // once per view.
    std::exception_ptr failure;
    // A handler may attach or detach a source, which would invalidate iterators into sources_, so
    // the loop walks a copy.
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

void TDataSet::InternalHandleException()
{
    ApplicationHandleException();
}

void TDataSet::CheckActive() const
{
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::SetState(TDataSetState state)
{
    // Setting the present state again sends no event and leaves modified_ alone. On a real change
    // modified_ is reset first, so each edit starts unmodified.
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
    // Null pointers make a second call harmless and let UpdateCursorPos return early.
    activeBuffer_ = tempBuffer_ = nullptr;
    hasRecord_ = false;
    cursorSynced_ = false;
}

void TDataSet::SetActive(bool value)
{
    if (value == Active()) return;
    if (value) {
        DoEvent(BeforeOpen);
        // Runs while the state is still dsInactive: an open that throws leaves the record set
        // closed, with no state change announced.
        OpenCursor();
        SetState(TDataSetState::dsBrowse);
        DataEvent(TDataEvent::deDataSetChange, 0);
        DoEvent(AfterOpen);
    } else {
        DoEvent(BeforeClose);
        // Views hear of the close while the buffers still exist, but Active() already answers
        // false.
        SetState(TDataSetState::dsInactive);
        std::exception_ptr failure;
        try {
            CloseCursor();
        } catch (...) {
            // Held back so that AfterClose runs even when the concrete close failed; the error is
            // rethrown afterwards.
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
        // InternalOpen may create fields, so the values are sized after it, one slot per field.
        calcValues_.assign(fields_.size(), TVariant());
        InternalFirst();
        // InternalFirst stands in front of the first row, hence gmNext. With no rows hasRecord_ is
        // false and Bof() and Eof() are both true.
        hasRecord_ = GetRecord(activeBuffer_, TGetMode::gmNext, false) == TGetResult::grOK;
        cursorSynced_ = true;
        bof_ = true;
        eof_ = !hasRecord_;
        CalculateFields();
    } catch (...) {
        // The open failed: close again so that nothing half-open remains.
        try {
            // An error in this cleanup is swallowed so that the caller sees the one that stopped
            // the open.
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
        // Kept until the fields are unbound and the default fields destroyed, which must happen
        // even if InternalClose fails.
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
        // Cleared before opening, so a second Loaded() does not open again, even if this attempt
        // throws.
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
    // calcValues_ gets its size at open; a field added later would have no slot in it.
    if (Active()) throw EDatabaseError("Cannot perform this operation on an open dataset");
    if (name.empty()) throw EDatabaseError("Field name missing");
    // FindField ignores letter case, so 'id' is refused once 'ID' exists.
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
        // The mark tells DestroyDefaultFields which fields to remove. If a later definition throws
        // during an open, OpenCursor's failure path uses it to clear the fields made so far.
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
        // A data field without a matching definition stops the binding with an error; calculated
        // fields were skipped above.
        if (i < 0) throw FieldNotFound(name_, f->name_);
        f->fieldNo_ = fieldDefs_[i].FieldNo;
        // A size given by the caller wins: size 0 with a definition of 20 becomes 20, while size
        // 10 stays 10.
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
    // Emptied first, so a field the handler does not set shows nothing rather than the previous
    // row's value.
    std::fill(calcValues_.begin(), calcValues_.end(), TVariant());
    const TDataSetState old = state_;
    // Assigned directly, since SetState would notify the views and clear modified_ for every row
    // calculated.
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
    // With force the cursor is placed again even if it counts as synced, as Post, Cancel and
    // Delete require.
    if (cursorSynced_ && !force) return;
    switch (GetBookmarkFlag(activeBuffer_)) {
    case TBookmarkFlag::bfCurrent:
    // A record begun by Insert carries the bookmark of the row it was inserted at, so the cursor
    // returns to that row.
    case TBookmarkFlag::bfInserted: InternalSetToRecord(activeBuffer_); break;
    case TBookmarkFlag::bfBOF: InternalFirst(); break;
    case TBookmarkFlag::bfEOF: InternalLast(); break;
    }
    cursorSynced_ = true;
}

void TDataSet::AcceptFetched(TRecordBuffer& temp)
{
    // Swapping avoids a copy: the old record's buffer becomes the target of the next fetch, and
    // both stay allocated.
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
    // InternalLast stands behind the last row, so the row itself is reached with gmPrior.
    if (GetRecord(tempBuffer_, TGetMode::gmPrior, true) == TGetResult::grOK)
        AcceptFetched(tempBuffer_);
    else
        hasRecord_ = false;
    cursorSynced_ = true;
    // Eof() is true on the last row right after Last(), whereas Next() arriving there leaves it
    // false until another fetch fails.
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
            // On row 2 of 3, MoveBy(5) fetches row 3, fails on the next fetch, sets eof_ and
            // returns 1; row 3 stays the active record.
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
        // Sent once for the whole move, and also when moved is 0, because bof_ or eof_ may have
        // changed.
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
    // Nothing is fetched or announced here; that is left to the override, as the base version does
    // nothing.
    SetRecNoInternal(value);
}

void TDataSet::Resync()
{
    CheckActive();
    TGetResult r = GetRecord(activeBuffer_, TGetMode::gmCurrent, false);
    // When the current row can't be read, the following one takes its place, and failing that the
    // one before. Only if all three fail is the record set taken as empty.
    if (r != TGetResult::grOK) r = GetRecord(activeBuffer_, TGetMode::gmNext, false);
    if (r != TGetResult::grOK) r = GetRecord(activeBuffer_, TGetMode::gmPrior, false);
    hasRecord_ = r == TGetResult::grOK;
    cursorSynced_ = true;
    // A found record clears both flags, even if the cursor was at the end before.
    bof_ = eof_ = !hasRecord_;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange, 0);
}

// ---- bookmarks

TBookmark TDataSet::GetBookmark()
{
    if (!Active() || !hasRecord_ || bookmarkSize_ <= 0) return {};
    // The bytes may include zeros, so a bookmark is measured by its size, not as a C string.
    TBookmark bm(static_cast<std::size_t>(bookmarkSize_), '\0');
    GetBookmarkData(activeBuffer_, bm.data());
    return bm;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    // Tested before CheckBrowseMode, so an empty bookmark does not end a pending edit.
    if (bookmark.empty()) return;
    // InternalGotoBookmark gets a bare pointer without a length, so the size must be right
    // beforehand.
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
    // The whole of keyFields is taken as one field name; an unknown name throws before the cursor
    // moves.
    TField& field = FieldByName(keyFields);
    std::string key = keyValue.AsString();
    if (options & loCaseInsensitive) key = AnsiLowerCase(key);
    const TBookmark start = GetBookmark();
    // Walks with the ordinary navigation, so scroll events fire along the way, and a match leaves
    // the cursor on the first matching row.
    for (First(); !Eof(); Next()) {
        std::string cell = field.AsString();
        if (options & loCaseInsensitive) cell = AnsiLowerCase(cell);
        // A partial key matches anywhere in the cell: "ber" finds "number". An empty key matches
        // nothing in that mode, but without it equals an empty cell.
        const bool match =
            (options & loPartialKey) ? (!key.empty() && cell.find(key) != std::string::npos) : cell == key;
        if (match) return true;
    }
    if (!start.empty()) GotoBookmark(start);
    return false;
}
