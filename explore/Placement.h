// SPDX-License-Identifier: GPL-3.0-or-later
// Where a tool window opens beside the main window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

/// The top-left corner for a window whose frame is `frame` in size, inside
/// the screen's available area `screen` (from its top-left corner when the
/// window is larger), covering nothing of `keepClear` (the element buttons)
/// wherever the area leaves room for that. Among such places: one outside
/// `owner` (the main window's frame) if any, right of it, left, below or
/// above it by preference, else the nearest to it. Where no place is clear,
/// the one that covers least of `keepClear`.
QPoint PlaceClearOf(const QSize& frame, const QRect& owner, const QRegion& keepClear, const QRect& screen);
