// SPDX-License-Identifier: GPL-3.0-or-later
// Work that the first frame does not show waits until that frame is drawn.
#pragma once

#include <functional>

class QWidget;

// Runs `action` once, from the event loop, right after `window` (a top-level
// window) has been painted for the first time: the paint and its flush to the
// screen are done when it runs; a window that is not drawn within 2 s
// (started minimised) has it run then all the same. Nothing runs if the
// window is destroyed first. `action` is guarded: an exception it throws goes
// to the central handler.
void AfterFirstPaint(QWidget* window, std::function<void()> action);

// Runs the steps one per turn of the event loop, in order, so that input
// that arrives meanwhile is handled between two of them; each step returns
// false when it is the last one. `then` runs after the last step.
void RunWhenIdle(QWidget* owner, std::function<bool()> step, std::function<void()> then = {});

// Draws the hidden window `window` once into an image that is then dropped:
// its first showing finds its layout done, its style applied and the glyphs
// of its texts drawn once already. Nothing is shown; a window that is shown
// already, or none, is left alone.
void PrepareFirstShow(QWidget* window);
