// SPDX-License-Identifier: GPL-3.0-or-later
// The storage of the string grid, shared by its row operations
// (engine/StrGrid.cpp) and its file reading and writing
// (engine/StrGridFile.cpp). Not for use outside the string grid.
//
// Storage: every cell's text lives in one byte arena; the list itself is a
// vector of 64-bit items, each packing the text's arena offset (high 40 bits)
// and its length (low 24 bits). A text of 16 MiB or more keeps its length in
// 8 bytes in front of its text, the item's length field then holding the
// escape value. An empty cell is the item 0 and takes no arena space.
// Replaced texts stay in the arena as garbage until the arena is compacted.
//
// Row ids: the object reference of an item. Only the first item of a row
// normally carries one, so they are kept apart, as a vector of (item index,
// id) pairs sorted by item index.
#pragma once

#include "engine/StrGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace strgrid {

// Raises EListError "List index out of bounds (%d)".
[[noreturn]] void RaiseIndex(long long index);

// Blocks of memory for the cell list and the text arena: large blocks are
// mapped directly, small ones come from malloc (engine/StrGrid.cpp).
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* p, std::size_t bytes) noexcept;

template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&)
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(AllocateBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const
    {
        return true;
    }
};

// A growable byte buffer that never zero-fills.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { FreeBlock(data_, cap_); }

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void reserve(std::size_t n)
    {
        if (n <= cap_) return;
        char* p = static_cast<char*>(AllocateBlock(n));
        if (size_) std::memcpy(p, data_, size_);
        FreeBlock(data_, cap_);
        data_ = p;
        cap_ = n;
    }
    void append(const char* p, std::size_t n)
    {
        if (n > cap_ - size_) reserve(std::max({cap_ * 2, size_ + n, std::size_t{4096}}));
        std::memcpy(data_ + size_, p, n);
        size_ += n;
    }
    void truncate(std::size_t n)
    {
        if (n < size_) size_ = n;
    }
    void swap(Arena& o) noexcept
    {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(cap_, o.cap_);
    }
    void release() noexcept
    {
        FreeBlock(data_, cap_);
        data_ = nullptr;
        size_ = cap_ = 0;
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = 0;
};

} // namespace strgrid

struct TStrGrid::Impl {
    // An item packs the text's arena offset (high 40 bits) and its length
    // (low 24 bits); kLenEscape marks a length kept in front of the text.
    static constexpr std::uint64_t kLenBits = 24;
    static constexpr std::uint64_t kLenEscape = (std::uint64_t{1} << kLenBits) - 1;
    static constexpr std::uint64_t kMaxOffset = (std::uint64_t{1} << (64 - kLenBits)) - 1;

    struct IdEntry {
        std::int32_t item;
        std::int32_t id;
    };

    strgrid::Arena arena;
    std::vector<std::uint64_t, strgrid::BlockAllocator<std::uint64_t>> items;
    std::size_t garbage = 0;
    std::vector<IdEntry> ids;     // sorted by item
    bool uniqueIds = true;        // no two items carry the same non-zero id
    std::int32_t maxId = 0;       // no item carries an id above this
    mutable std::size_t hint = 0; // entry of the last FindRowId hit

    std::string_view View(std::uint64_t item) const
    {
        const std::uint64_t len = item & kLenEscape;
        if (len == 0) return {};
        const std::uint64_t off = item >> kLenBits;
        if (len != kLenEscape) return {arena.data() + off, static_cast<std::size_t>(len)};
        std::uint64_t big;
        std::memcpy(&big, arena.data() + off, sizeof big);
        return {arena.data() + off + sizeof big, static_cast<std::size_t>(big)};
    }

    std::size_t Bytes(std::uint64_t item) const
    {
        const std::uint64_t len = item & kLenEscape;
        if (len != kLenEscape) return static_cast<std::size_t>(len);
        return View(item).size() + sizeof(std::uint64_t);
    }

    // Appends a text to the arena and returns its item.
    std::uint64_t Store(std::string_view s)
    {
        if (s.empty()) return 0;
        if (!arena.empty() && s.data() >= arena.data() && s.data() < arena.data() + arena.size()) {
            const std::string copy(s); // the arena may move while growing
            return Store(std::string_view(copy));
        }
        const std::uint64_t off = arena.size();
        const bool escaped = s.size() >= kLenEscape;
        const std::size_t need = s.size() + (escaped ? sizeof(std::uint64_t) : 0);
        if (off + need > kMaxOffset) throw EListError("List capacity out of bounds");
        if (escaped) {
            const std::uint64_t big = s.size();
            const char* p = reinterpret_cast<const char*>(&big);
            arena.append(p, sizeof big);
        }
        arena.append(s.data(), s.size());
        return (off << kLenBits) | (escaped ? kLenEscape : static_cast<std::uint64_t>(s.size()));
    }

    void Release(std::uint64_t item) { garbage += Bytes(item); }

    // Rebuilds the arena from the live cells once garbage outweighs them.
    void MaybeCompact()
    {
        if (garbage < (std::size_t{1} << 20) || garbage * 2 < arena.size()) return;
        strgrid::Arena old;
        old.swap(arena);
        arena.reserve(old.size() - garbage);
        garbage = 0;
        for (auto& item : items) {
            if ((item & kLenEscape) == 0) continue;
            const std::uint64_t off = item >> kLenBits;
            const std::size_t n = [&] {
                const std::uint64_t len = item & kLenEscape;
                if (len != kLenEscape) return static_cast<std::size_t>(len);
                std::uint64_t big;
                std::memcpy(&big, old.data() + off, sizeof big);
                return static_cast<std::size_t>(big) + sizeof big;
            }();
            const std::uint64_t newOff = arena.size();
            arena.append(old.data() + off, n);
            item = (newOff << kLenBits) | (item & kLenEscape);
        }
    }

    void ClearAll()
    {
        arena.release();
        decltype(items)().swap(items);
        std::vector<IdEntry>().swap(ids);
        garbage = 0;
        uniqueIds = true;
        maxId = 0;
        hint = 0;
    }

    // Position in `ids` of the first entry whose item is >= `item`.
    std::size_t LowerBound(std::int64_t item) const
    {
        return static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), item,
                                                         [](const IdEntry& e, std::int64_t v) { return e.item < v; }) -
                                        ids.begin());
    }

    std::int32_t IdOf(std::int64_t item) const
    {
        const std::size_t i = LowerBound(item);
        return i < ids.size() && ids[i].item == item ? ids[i].id : 0;
    }

    void SetId(std::int32_t item, std::int32_t id)
    {
        const std::size_t i = LowerBound(item);
        const bool present = i < ids.size() && ids[i].item == item;
        if (id == 0) {
            if (present) ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            if (ids.empty()) {
                uniqueIds = true;
                maxId = 0;
            }
            return;
        }
        if (present && ids[i].id == id) return;
        NoteNewId(id);
        if (present)
            ids[i].id = id;
        else
            ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(i), IdEntry{item, id});
    }

    // An id above every id present keeps the ids unique; any other id may
    // repeat one, and FindRowId then falls back to the full scan.
    void NoteNewId(std::int32_t id)
    {
        if (ids.empty()) {
            uniqueIds = true;
            maxId = 0;
        }
        if (id > maxId)
            maxId = id;
        else
            uniqueIds = false;
    }
};
