// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/FixedMinorTicker.h"

#include <algorithm>
#include <cmath>

TFixedMinorTicker::TFixedMinorTicker(int count, bool wholeSteps) : count_(std::max(0, count)), wholeSteps_(wholeSteps)
{
}

int TFixedMinorTicker::MinorCount() const
{
    return count_;
}

bool TFixedMinorTicker::WholeSteps() const
{
    return wholeSteps_;
}

double TFixedMinorTicker::getTickStep(const QCPRange& range)
{
    const double step = QCPAxisTicker::getTickStep(range);
    return wholeSteps_ ? std::max(1.0, std::floor(step)) : step;
}

int TFixedMinorTicker::getSubTickCount(double /*tickStep*/)
{
    return count_;
}
