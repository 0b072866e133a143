// SPDX-License-Identifier: GPL-3.0-or-later
// Data links and data sources: a bound view learns through its link of
// every change of the record set its source is attached to.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TDataSet;
class TDataSource;
class TField;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };
enum class TDataEvent {
    deFieldChange,    // info: the field that changed
    deRecordChange,   // the active record's values changed (edit started, cancel)
    deDataSetChange,  // the record set as a whole changed (open, first, resync)
    deDataSetScroll,  // the cursor moved; info: distance
    deLayoutChange,   // fields were created or destroyed
    deUpdateRecord,   // bound views must write their pending text into fields
    deUpdateState,    // the state changed (open, close, edit, browse)
    deCheckBrowseMode // about to leave edit mode
};

// A data link: a bound view learns through it of every change of its record
// set. Attach it to a data source; the source forwards the record set's events.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    TDataSet* DataSet() const;
    bool Active() const;  // the linked record set is open
    bool Editing() const; // the linked record set is in edit or insert state

protected:
    virtual void ActiveChanged() { }
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) { }
    virtual void EditingChanged() { }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() { }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, std::intptr_t info);
    TDataSource* source_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
};

// Connects one record set to any number of data links.
class TDataSource {
public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;
    ~TDataSource();

    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return dataSet_; }
    TDataSetState State() const;

    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;

private:
    friend class TDataSet;
    friend class TDataLink;
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void NotifyLinks(TDataEvent event, std::intptr_t info);
    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};
