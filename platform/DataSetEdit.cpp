// SPDX-License-Identifier: GPL-3.0-or-later
// Editing a record set: edit, insert, append, post, cancel, delete and
// whole-record adds, each run under the record set's error events.
#include "platform/DataSet.h"

#include <algorithm>

// Takes a record set from browse into edit or insert state and back, with the concrete Internal
// hooks doing the storing. Edit, Insert and Append prepare the active buffer; Post and Cancel
// place the cursor, return to dsBrowse and call Resync, so the buffer shows the stored row again.
// CheckOperation runs the edit, post, delete and add hooks: on an EDatabaseError the handler's
// daRetry repeats the operation, daAbort raises EAbort, and daFail, the default, rethrows. Other
// exceptions pass straight through.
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
        // Sent before modified_ is read, since a view that writes a field in response turns the
        // Cancel into a Post.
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
    // With no record to edit, editing starts a new one.
    if (!hasRecord_) {
        Insert();
        return;
    }
    CheckBrowseMode();
    DoEvent(BeforeEdit);
    UpdateCursorPos();
    // The state changes only after this succeeds, so a refused edit leaves the record set
    // browsing.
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
        // A failed OnNewRecord drops the new record: the cursor goes back to the place its
        // bookmark flag names and Resync fetches a stored row over it.
        UpdateCursorPos(true);
        SetState(TDataSetState::dsBrowse);
        Resync();
        throw;
    }
    // Values set by OnNewRecord don't count as changes, so CheckBrowseMode cancels a new record
    // the user never touched.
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
    // Must be read before InternalInitRecord overwrites the buffer that holds it.
    if (hasRecord_) current = GetBookmark();
    InternalInitRecord(activeBuffer_);
    std::fill(calcValues_.begin(), calcValues_.end(), TVariant());
    if (current.empty()) {
        SetBookmarkFlag(activeBuffer_, TBookmarkFlag::bfBOF);
    } else {
        // The new record borrows the bookmark of the row it displaces, which marks the place for
        // UpdateCursorPos.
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
    // Makes the forced UpdateCursorPos in Post call InternalLast, so the record is posted from the
    // end.
    SetBookmarkFlag(activeBuffer_, TBookmarkFlag::bfEOF);
    hasRecord_ = true;
    cursorSynced_ = true;
    bof_ = false;
    eof_ = true;
    EndInsertAppend();
}

void TDataSet::Post()
{
    // Throws outside edit and insert state, which guards Post too. Views write their text now, so
    // BeforePost sees the final values.
    UpdateRecord();
    DataEvent(TDataEvent::deCheckBrowseMode, 0);
    DoEvent(BeforePost);
    CheckOperation(
        [this] {
        // Inside the operation, so a retry places the cursor again after the error handler has
        // run.
        UpdateCursorPos(true);
        InternalPost();
        },
        OnPostError);
    // Not reached if posting fails: the edit stays open with its values intact.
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
    // A record not yet posted has nothing stored to delete, so the insert is cancelled instead.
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
    // Ends an edit that was under way; in browse state this does nothing.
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
    state_ = TDataSetState::dsInsert; // quietly: the record is added at once
    try {
        const std::size_t n = std::min(values.size(), fields_.size());
        // Values pair with fields by position. With five fields and three values the first three
        // are used, and surplus values are ignored. A calculated field is skipped but still uses
        // up its value.
        for (std::size_t i = 0; i < n; ++i)
            if (fields_[i]->FieldKind() == TFieldKind::fkData) fields_[i]->SetValue(values[i]);
        CheckOperation([this, append] { InternalAddRecord(activeBuffer_, append); }, OnPostError);
    } catch (...) {
        // Covers a value that a field refuses as well as a failed add; Resync then replaces the
        // half-filled buffer.
        state_ = TDataSetState::dsBrowse;
        Resync();
        throw;
    }
    state_ = TDataSetState::dsBrowse;
    Resync();
    DoEvent(AfterPost);
    DoEvent(AfterScroll);
}

void TDataSet::InsertRecord(const std::vector<TVariant>& values)
{
    AddRecord(values, false);
}
void TDataSet::AppendRecord(const std::vector<TVariant>& values)
{
    AddRecord(values, true);
}
