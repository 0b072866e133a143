// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataLink.h"

#include "platform/DataSet.h"

#include <algorithm>
#include <exception>

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink()
{
    // Otherwise the source would keep a dangling pointer and send its next event to it.
    if (source_) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_) return;
    if (source_) source_->RemoveLink(this);
    source_ = source;
    if (source_) source_->AddLink(this);
    // The new source may differ from the old one in being active or editing, so the stored flags
    // are brought up to date at once.
    DataEvent(TDataEvent::deUpdateState, 0);
}

TDataSet* TDataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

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
        // Each flag is stored before its handler runs, so a nested update does not report the same
        // change again. Editing is worked out after ActiveChanged and thus sees what that handler
        // did.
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
        // This and the following cases test the stored flag, not Active(): after a data set opens,
        // they are ignored until deUpdateState has arrived.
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
    // Links can outlive their source; clearing the pointer keeps their destructors from calling
    // into it.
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
    // A link entered twice would receive each event twice.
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
        // An earlier link's handler may have removed or destroyed this one, so its pointer is used
        // only if still listed. A link added meanwhile is not in the copy and misses this event.
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) continue;
        try {
            link->DataEvent(event, info);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // Leaves before the source's own callbacks, which therefore run only when no link failed.
    if (failure) std::rethrow_exception(failure);
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        if (OnDataChange) OnDataChange(*this, reinterpret_cast<TField*>(info));
        break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
        // The scroll distance in info goes to the links only; it must not be passed on here as a
        // field pointer.
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case TDataEvent::deUpdateState:
        if (OnStateChange) OnStateChange(*this);
        break;
    // Layout, update-record and check-browse-mode events concern the links alone.
    default: break;
    }
}
