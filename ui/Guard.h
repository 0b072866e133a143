// SPDX-License-Identifier: GPL-3.0-or-later
// Exceptions never cross a Qt frame: every handler that Qt calls (a slot, a
// lambda connected to a signal, an event override, a timer) runs its work
// through Guarded(), which hands any exception to the application's central
// handler and returns normally.
#pragma once

#include "platform/SysUtils.h"

#include <type_traits>
#include <utility>

// Runs `work`; an exception it throws is shown by the central handler (an
// EAbort is silent) and goes no further.
template <typename F>
void Guarded(F&& work) noexcept
{
    try {
        std::forward<F>(work)();
    } catch (...) {
        ApplicationHandleException();
    }
}

// Wraps `work` for QObject::connect: the returned callable takes the
// signal's arguments, passes them on when `work` takes them (and drops
// them when it takes none, as Qt does for a plain slot), and never throws.
template <typename F>
auto GuardedSlot(F work)
{
    return [work = std::move(work)](auto&&... args) mutable noexcept {
        Guarded([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                work(std::forward<decltype(args)>(args)...);
            else
                work();
        });
    };
}
