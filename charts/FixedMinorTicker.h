// SPDX-License-Identifier: GPL-3.0-or-later
// An axis ticker with a fixed number of minor ticks between two labels, and
// optionally whole-number steps between labels.
#pragma once

#include <QSharedPointer>

class QCPAxisTicker;

/// A ticker with the automatic major ticks of QCPAxisTicker and always
/// `count` minor ticks (at least 0) between two major ones. With
/// `wholeSteps` the labels stand at least one unit apart, on whole numbers
/// (table rows and columns).
QSharedPointer<QCPAxisTicker> FixedMinorTicker(int count, bool wholeSteps = false);
