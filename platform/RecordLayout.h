// SPDX-License-Identifier: GPL-3.0-or-later
// The record buffer of the record sets in this project: the record's data,
// then a 4-byte bookmark (the record's id) and a one-byte bookmark flag.
#pragma once

#include "platform/DataSet.h"

#include <cstdint>
#include <cstring>

namespace RecordLayout {

constexpr int kBookmarkSize = static_cast<int>(sizeof(std::int32_t));

inline TRecordBuffer Alloc(int dataSize)
{
    const std::size_t size = static_cast<std::size_t>(dataSize) + kBookmarkSize + 1;
    auto* buffer = new char[size];
    std::memset(buffer, 0, size);
    return buffer;
}

inline void Free(TRecordBuffer& buffer)
{
    delete[] buffer;
    buffer = nullptr;
}

inline void GetBookmark(const char* buffer, int dataSize, void* data)
{
    std::memcpy(data, buffer + dataSize, kBookmarkSize);
}

inline void SetBookmark(TRecordBuffer buffer, int dataSize, const void* data)
{
    std::memcpy(buffer + dataSize, data, kBookmarkSize);
}

inline TBookmarkFlag GetFlag(const char* buffer, int dataSize)
{
    return static_cast<TBookmarkFlag>(buffer[dataSize + kBookmarkSize]);
}

inline void SetFlag(TRecordBuffer buffer, int dataSize, TBookmarkFlag flag)
{
    buffer[dataSize + kBookmarkSize] = static_cast<char>(flag);
}

} // namespace RecordLayout
