// SPDX-License-Identifier: GPL-3.0-or-later
// The record-set base class: a cursor over rows with named fields, a state
// machine (inactive, browse, edit, insert), navigation, bookmarks, editing,
// events, data links that keep bound views informed, and filter hooks.
// The fields are in platform/Field.h, the links and sources in
// platform/DataLink.h; editing is implemented in platform/DataSetEdit.cpp.
//
// A concrete record set (the text table, the in-memory record set) implements
// the protected record-buffer protocol below; everything else lives here.
// The base holds one active record buffer: the record the cursor stands on.
#pragma once

#include "platform/Classes.h"
#include "platform/DataLink.h"
#include "platform/Field.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TGetMode { gmCurrent, gmNext, gmPrior };
enum class TGetResult { grOK, grBOF, grEOF, grError };
enum class TBookmarkFlag : std::uint8_t { bfCurrent, bfBOF, bfEOF, bfInserted };
enum class TDataAction { daFail, daAbort, daRetry };

using TLocateOptions = unsigned;
constexpr TLocateOptions loCaseInsensitive = 1;
constexpr TLocateOptions loPartialKey = 2;
using TFilterOptions = unsigned;
constexpr TFilterOptions foCaseInsensitive = 1;
constexpr TFilterOptions foNoPartialCompare = 2;
// Beyond the two classic options, which the text table does not apply:
// comparisons of a cell with a text constant that reads as a number (decimal
// comma or point) compare numbers, and a cell that holds no number then
// passes no such comparison.
constexpr TFilterOptions foNumericCompare = 4;
// A text constant written '*text*' compared with = (or <>) tests whether the
// cell contains `text`, letter case ignored.
constexpr TFilterOptions foContainsPattern = 8;

using TRecordBuffer = char*;
// A bookmark: the bytes the record set stores for a record (empty: none).
using TBookmark = std::string;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, EDatabaseError&, TDataAction&)>;

class TDataSet : public TPersistent {
public:
    explicit TDataSet(std::string name = {});
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;
    ~TDataSet() override;

    // Component name, used in messages such as "%s: Field '%s' not found".
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Open and close.
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return state_; }

    // Navigation. Moving while editing posts the pending change first.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance); // rows actually moved, signed
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return !hasRecord_; }
    int RecordCount();
    int RecNo();
    void SetRecNo(int value);
    // Fetches the active record again from where the cursor stands.
    void Resync();

    // Fields.
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) const;
    TField* FindField(std::string_view name) const; // case-insensitive, first match
    TField& FieldByName(std::string_view name) const;
    // Adds a field object of the caller's own (closed record set only). A
    // record set with such fields creates no default fields at open.
    TField& AddField(const std::string& name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::fkData);

    // Editing.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Adds a whole record in one step, values in field order (missing
    // values leave their fields empty): before the current record, or at
    // the end.
    void InsertRecord(const std::vector<TVariant>& values);
    void AppendRecord(const std::vector<TVariant>& values);
    void CheckBrowseMode(); // posts a pending edit
    void UpdateRecord();    // asks bound views to write their text into fields
    bool Modified() const { return modified_; }

    // Bookmarks.
    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark& bookmark);

    // Search: the base walks the records; record sets may do better.
    virtual bool Locate(std::string_view keyFields, const TVariant& keyValue, TLocateOptions options);

    // Filter hooks: the base only stores the values.
    bool Filtered() const { return filtered_; }
    virtual void SetFiltered(bool value) { filtered_ = value; }
    const std::string& Filter() const { return filterText_; }
    virtual void SetFilterText(const std::string& value) { filterText_ = value; }
    TFilterOptions FilterOptions() const { return filterOptions_; }
    virtual void SetFilterOptions(TFilterOptions value) { filterOptions_ = value; }

    // Events.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;

    // Streaming: a record set stored as active opens in Loaded().
    void Loaded() override;

protected:
    // Must be called by the destructor of every concrete record set: closes
    // an open record set while its protocol is still there. Never throws.
    void DestroyDataSet() noexcept;

    // ---- Record-buffer protocol, implemented by concrete record sets ----
    virtual TRecordBuffer AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer& buffer) = 0;
    virtual void GetBookmarkData(TRecordBuffer buffer, void* data) = 0;
    virtual void SetBookmarkData(TRecordBuffer buffer, const void* data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) = 0;
    virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
    virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
    virtual int GetRecordSize() = 0;
    virtual void InternalAddRecord(TRecordBuffer buffer, bool append) = 0;
    virtual void InternalClose() = 0;
    virtual void InternalDelete() = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalGotoBookmark(const void* bookmark) = 0;
    virtual void InternalHandleException();
    virtual void InternalInitFieldDefs() = 0;
    virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
    virtual void InternalLast() = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalPost() = 0;
    virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual bool GetFieldData(TField& field, void* buffer) = 0;
    virtual void SetFieldData(TField& field, const void* buffer) = 0;
    virtual void InternalEdit() { }
    virtual void InternalCancel() { }
    virtual int GetRecordCount() { return -1; }
    virtual int GetRecNo() { return -1; }
    virtual void SetRecNoInternal(int /*value*/) { }

    // ---- Services for concrete record sets ----
    TRecordBuffer ActiveBuffer() const { return activeBuffer_; }
    int BookmarkSize() const { return bookmarkSize_; }
    void SetBookmarkSize(int size) { bookmarkSize_ = size; }
    bool DefaultFields() const { return defaultFields_; }
    // Creates one field object per definition (when the record set has none
    // of its own) and binds all data fields to their columns.
    void CreateFields();
    void BindFields(bool binding);
    void DestroyDefaultFields();
    void DataEvent(TDataEvent event, std::intptr_t info = 0);
    void SetModified() { modified_ = true; }
    // Brings the concrete cursor to the active record, as its bookmark flag
    // says (bookmark, first or last); skipped when it already stands there.
    void UpdateCursorPos(bool force = false);
    // Runs an operation; on EDatabaseError asks the error event what to do.
    void CheckOperation(const std::function<void()>& operation, TDataSetErrorEvent& errorEvent);
    void CheckActive() const;
    // True while the active buffer holds a record: a fetched row, or the new
    // record of an insert or append.
    bool ActiveRecordValid() const { return hasRecord_; }
    // Set by a reader that restores the Active property: the record set then
    // opens in Loaded(), once every stored value has been restored.
    void SetStreamedActive(bool value) { streamedActive_ = value; }

private:
    friend class TField;
    void SetState(TDataSetState state);
    void OpenCursor();
    void CloseCursor();
    void AllocateBuffers();
    void FreeBuffers();
    bool FetchInto(TRecordBuffer buffer, TGetMode mode);
    void CalculateFields();
    void AcceptFetched(TRecordBuffer& temp);
    void DoEvent(TDataSetNotifyEvent& e)
    {
        if (e) e(*this);
    }
    void BeginInsertAppend();
    void EndInsertAppend();
    void AddRecord(const std::vector<TVariant>& values, bool append);

    std::string name_;
    TDataSetState state_ = TDataSetState::dsInactive;
    TFieldDefs fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<TDataSource*> sources_;
    bool defaultFields_ = true;

    TRecordBuffer activeBuffer_ = nullptr; // the current record
    TRecordBuffer tempBuffer_ = nullptr;   // fetch target for moves
    TRecordBuffer savedBuffer_ = nullptr;  // the record as it was before Edit/Insert
    std::vector<TVariant> calcValues_;     // calculated fields of the active record
    int bookmarkSize_ = 0;
    bool hasRecord_ = false;
    bool savedHasRecord_ = false;
    bool cursorSynced_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool streamedActive_ = false;
    bool filtered_ = false;
    std::string filterText_;
    TFilterOptions filterOptions_ = 0;

    friend class TDataSource;
    void AddSource(TDataSource* s);
    void RemoveSource(TDataSource* s);
};
