// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and end of the application's windows.
#pragma once

// Creates the long-lived windows, hidden, in this order: Form1, AboutBox,
// Form2, Form3, Form4, Formgr. Each window that shows element data opens its
// table as it is created.
void CreateApplicationWindows();

// Destroys every long-lived window with its table, in the reverse order.
void DestroyApplicationWindows();

// Creates the windows, shows Form1, runs the event loop until "Exit" or the
// main window is closed, then destroys the windows. Returns the loop's code.
int RunApplication();
