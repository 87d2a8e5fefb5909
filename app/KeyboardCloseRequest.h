#pragma once
// Set by clicks on the pages; the main window's focus timer closes the
// on-screen keyboard when it finds the flag set and clears it. GUI thread only.
extern bool KeyboardCloseRequest;
