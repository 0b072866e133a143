// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and end of the application's windows.
#pragma once

// Reads the element data of the session (TElementData::Load), tells the
// user once when the data file could not be used as it stands, then creates
// the long-lived windows, hidden, in this order: Form1, AboutBox, Form2,
// Form3, Form4, Formgr. Form1 keeps the data; each window that shows element
// data opens its table on it as it is created.
void CreateApplicationWindows();

// Destroys every long-lived window with its table, in the reverse order.
void DestroyApplicationWindows();

// Creates the windows, shows Form1, runs the event loop until "Exit" or the
// main window is closed, then destroys the windows. Returns the loop's code.
int RunApplication();
