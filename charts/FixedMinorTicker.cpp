// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/FixedMinorTicker.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace {

class TFixedMinorTicker : public QCPAxisTicker {
public:
    // A negative count becomes 0, so no minor ticks are drawn.
    TFixedMinorTicker(int count, bool wholeSteps) : count_(std::max(0, count)), wholeSteps_(wholeSteps) { }

protected:
    double getTickStep(const QCPRange& range) override
    {
        const double step = QCPAxisTicker::getTickStep(range);
        // Rounding down keeps labels on whole numbers, and the floor of 1 prevents a zero step:
        // 2.5 becomes 2, 0.5 becomes 1.
        return wholeSteps_ ? std::max(1.0, std::floor(step)) : step;
    }

    // Ignores the step, from which the base class would derive a varying count.
    int getSubTickCount(double /*tickStep*/) override { return count_; }

private:
    int count_;
    bool wholeSteps_;
};

} // namespace

QSharedPointer<QCPAxisTicker> FixedMinorTicker(int count, bool wholeSteps)
{
    return QSharedPointer<QCPAxisTicker>(new TFixedMinorTicker(count, wholeSteps));
}
