// SPDX-License-Identifier: GPL-3.0-or-later
// An axis ticker with a fixed number of minor ticks between two labels, and
// optionally whole-number steps between labels.
#pragma once

#include <qcustomplot.h>

/// The automatic major ticks of QCPAxisTicker, with always `count` minor
/// ticks between two major ones. With `wholeSteps` the labels stand at
/// least one unit apart, on whole numbers (table rows and columns).
class TFixedMinorTicker : public QCPAxisTicker {
public:
    explicit TFixedMinorTicker(int count, bool wholeSteps = false);
    int MinorCount() const;
    bool WholeSteps() const;

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;

private:
    int count_;
    bool wholeSteps_;
};
