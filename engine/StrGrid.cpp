// SPDX-License-Identifier: GPL-3.0-or-later
// TStrGrid: the text table held in memory as one flat, row-major list of
// cells (the storage is described in engine/StrGridStorage.h); the row
// operations and the stored values. Reading and writing files is in
// engine/StrGridFile.cpp.

#include "engine/StrGrid.h"

#include "engine/StrGridStorage.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace strgrid {

[[noreturn]] void RaiseIndex(long long index)
{
    throw EListError(Format("List index out of bounds (%d)", {std::to_string(index)}));
}

// Large blocks (the cell list and the text arena of a big table) are mapped
// directly and asked to use huge pages where the system allows it: one fault
// then maps 2 MiB instead of 4 KiB, which makes a large load several times
// faster on systems where page faults are costly. Small blocks use malloc.
constexpr std::size_t kBigBlock = std::size_t{1} << 21;

void* AllocateBlock(std::size_t bytes)
{
    if (bytes < kBigBlock) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ::madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void FreeBlock(void* p, std::size_t bytes) noexcept
{
    if (!p) return;
    if (bytes < kBigBlock)
        std::free(p);
    else
        ::munmap(p, bytes);
}

} // namespace strgrid

using strgrid::RaiseIndex;

TStrGrid::TStrGrid() : d_(std::make_unique<Impl>()) { }
TStrGrid::~TStrGrid() = default;

int TStrGrid::Count() const
{
    return static_cast<int>(d_->items.size());
}

std::string_view TStrGrid::Strings(int index) const
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    return d_->View(d_->items[static_cast<std::size_t>(index)]);
}

void TStrGrid::SetStrings(int index, std::string_view text)
{
    if (index < 0 || index >= Count()) RaiseIndex(index);
    const std::uint64_t item = d_->Store(text);
    auto& slot = d_->items[static_cast<std::size_t>(index)];
    d_->Release(slot);
    slot = item;
    d_->MaybeCompact();
}

void TStrGrid::Add(std::string_view text)
{
    if (d_->items.size() >= static_cast<std::size_t>(INT_MAX))
        throw EListError(Format("List capacity out of bounds (%d)", {std::to_string(Count())}));
    d_->items.push_back(d_->Store(text));
}

std::string_view TStrGrid::Cell(int col, int row) const
{
    const long long index = static_cast<long long>(col) + static_cast<long long>(row) * colCount_;
    if (index < 0 || index >= Count()) RaiseIndex(index);
    return d_->View(d_->items[static_cast<std::size_t>(index)]);
}

void TStrGrid::SetCell(int col, int row, std::string_view text)
{
    const long long index = static_cast<long long>(col) + static_cast<long long>(row) * colCount_;
    if (index < 0 || index >= Count()) RaiseIndex(index);
    SetStrings(static_cast<int>(index), text);
}

std::int32_t TStrGrid::RowId(int row) const
{
    const long long index = static_cast<long long>(row) * colCount_;
    if (index < 0 || index >= Count()) RaiseIndex(index);
    // Usual layout: entry `row` is the row's first item.
    const auto& ids = d_->ids;
    if (row >= 0 && static_cast<std::size_t>(row) < ids.size() && ids[static_cast<std::size_t>(row)].item == index)
        return ids[static_cast<std::size_t>(row)].id;
    return d_->IdOf(index);
}

void TStrGrid::SetRowId(int row, std::int32_t id)
{
    const long long index = static_cast<long long>(row) * colCount_;
    if (index < 0 || index >= Count()) RaiseIndex(index);
    d_->SetId(static_cast<std::int32_t>(index), id);
}

void TStrGrid::InsertRow(int row, std::string_view first, std::int32_t id)
{
    const long long index = static_cast<long long>(row) * colCount_;
    if (index < 0 || index > Count()) RaiseIndex(index);
    const int cols = colCount_;
    if (cols > 0) {
        if (static_cast<long long>(Count()) + cols > INT_MAX)
            throw EListError(Format("List capacity out of bounds (%d)", {std::to_string(Count())}));
        const std::uint64_t firstItem = d_->Store(first);
        auto& items = d_->items;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), static_cast<std::size_t>(cols), 0);
        items[static_cast<std::size_t>(index)] = firstItem;
        auto& ids = d_->ids;
        const std::size_t at = d_->LowerBound(index);
        for (std::size_t i = at; i < ids.size(); ++i) ids[i].item += cols;
        if (id != 0) {
            d_->NoteNewId(id);
            ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at),
                       Impl::IdEntry{static_cast<std::int32_t>(index), id});
        }
    }
    ++rowCount_;
}

void TStrGrid::DeleteRow(int row)
{
    const long long index = static_cast<long long>(row) * colCount_;
    const int cols = colCount_;
    if (cols > 0) {
        if (index < 0 || index + cols > Count()) RaiseIndex(index);
        auto& items = d_->items;
        const auto from = items.begin() + static_cast<std::ptrdiff_t>(index);
        for (auto it = from; it != from + cols; ++it) d_->Release(*it);
        items.erase(from, from + cols);
        auto& ids = d_->ids;
        const std::size_t lo = d_->LowerBound(index);
        const std::size_t hi = d_->LowerBound(index + cols);
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(lo), ids.begin() + static_cast<std::ptrdiff_t>(hi));
        for (std::size_t i = lo; i < ids.size(); ++i) ids[i].item -= cols;
        if (ids.empty()) {
            d_->uniqueIds = true;
            d_->maxId = 0;
        }
        d_->MaybeCompact();
    }
    --rowCount_;
}

// The result is that of a scan of the items from the first for the first one
// carrying `id`. While ids are unique, an item found carrying `id` anywhere is
// that first one, so the places where the id usually sits are tried first:
// row id - 1 (ids handed out in row order) and the rows around the last hit
// (a walk through the rows after an insertion).
int TStrGrid::FindRowId(std::int32_t id) const
{
    const int cols = colCount_;
    if (cols <= 0) return -1;
    const auto& ids = d_->ids;
    if (id == 0) {
        // The first item that carries no id.
        std::int64_t expected = 0;
        for (const auto& e : ids) {
            if (e.item != expected) break;
            ++expected;
        }
        return expected < Count() ? static_cast<int>(expected / cols) : -1;
    }
    if (d_->uniqueIds) {
        const std::size_t n = ids.size();
        const std::size_t h = d_->hint;
        const std::size_t tries[] = {static_cast<std::size_t>(static_cast<std::uint32_t>(id)) - 1, h + 1, h, h - 1};
        for (std::size_t t : tries) {
            if (t < n && ids[t].id == id) {
                d_->hint = t;
                return ids[t].item / cols;
            }
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].id == id) {
            d_->hint = i;
            return ids[i].item / cols;
        }
    }
    return -1;
}

void TStrGrid::Clear()
{
    d_->ClearAll();
    rowCount_ = 0;
    colCount_ = 0;
}

void TStrGrid::AssignCells(const TStrGrid& source)
{
    if (&source == this) return;
    Clear();
    const int count = source.Count();
    d_->items.reserve(static_cast<std::size_t>(count));
    d_->arena.reserve(source.d_->arena.size() - source.d_->garbage);
    for (int i = 0; i < count; ++i) Add(source.Strings(i));
    rowCount_ = source.rowCount_;
    colCount_ = source.colCount_;
}

void TStrGrid::DefineProperties(TFiler& filer)
{
    const bool hasData = Count() > 0;
    filer.DefineProperty(
        "Strings",
        [this](TReader& reader) {
        Clear();
        reader.ReadListBegin();
        while (!reader.EndOfList()) Add(reader.ReadString());
        reader.ReadListEnd();
        },
        [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer.WriteString(std::string(Strings(i)));
        writer.WriteListEnd();
    },
        hasData);
    filer.DefineProperty(
        "RowCount", [this](TReader& reader) { rowCount_ = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(rowCount_); }, hasData);
    filer.DefineProperty(
        "ColCount", [this](TReader& reader) { colCount_ = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(colCount_); }, hasData);
}
