// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/Placement.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

qint64 Area(const QRect& r)
{
    return r.isEmpty() ? 0 : static_cast<qint64>(r.width()) * r.height();
}

qint64 CoveredArea(const QRect& window, const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region.intersected(window)) area += Area(r);
    return area;
}

// The gap between two rectangles, across plus down; 0 when they touch or
// overlap.
int Gap(const QRect& a, const QRect& b)
{
    const int across = std::max({0, a.left() - (b.left() + b.width()), b.left() - (a.left() + a.width())});
    const int down = std::max({0, a.top() - (b.top() + b.height()), b.top() - (a.top() + a.height())});
    return across + down;
}

// `at` moved the least so that a window of `size` lies inside `screen`;
// a window larger than the screen starts at the screen's top or left edge.
QPoint Inside(QPoint at, const QSize& size, const QRect& screen)
{
    at.setX(std::max(screen.left(), std::min(at.x(), screen.left() + screen.width() - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.top() + screen.height() - size.height())));
    return at;
}

} // namespace

QPoint PlaceClearOf(const QSize& frame, const QRect& owner, const QRegion& keepClear, const QRect& screen)
{
    const int w = frame.width();
    const int h = frame.height();
    // First the places beside the main window: right, left, below, above.
    std::vector<QPoint> places{{owner.left() + owner.width(), owner.top()},
                               {owner.left() - w, owner.top()},
                               {owner.left(), owner.top() + owner.height()},
                               {owner.left(), owner.top() - h}};
    const std::size_t beside = places.size();
    // Then every place whose left or right edge lies on an edge of the screen
    // or of a button, and so does its top or bottom edge. A window that can
    // lie clear of the buttons somewhere on the screen can slide left, then
    // up, until an edge stops it: it is then at one of these places.
    std::vector<int> xs{screen.left(), screen.left() + screen.width() - w};
    std::vector<int> ys{screen.top(), screen.top() + screen.height() - h};
    for (const QRect& r : keepClear) {
        xs.push_back(r.left() + r.width());
        xs.push_back(r.left() - w);
        ys.push_back(r.top() + r.height());
        ys.push_back(r.top() - h);
    }
    for (std::vector<int>* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    for (int x : xs)
        for (int y : ys) places.emplace_back(x, y);

    // The least of the buttons covered, then the least of the main window,
    // then the places beside it in their order, then the nearest to it.
    QPoint best;
    std::tuple<qint64, qint64, std::size_t, int> bestCost{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QRect window(Inside(places[i], frame, screen), frame);
        const std::tuple<qint64, qint64, std::size_t, int> cost{
            CoveredArea(window, keepClear), Area(window.intersected(owner)), std::min(i, beside), Gap(window, owner)};
        if (i == 0 || cost < bestCost) {
            best = window.topLeft();
            bestCost = cost;
        }
    }
    return best;
}
