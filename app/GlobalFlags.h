#pragma once
#include <QList>
#include <atomic>

class QSpinBox;

// True while the pages show and address the 17 input channels. Written in the
// GUI thread, read there and in the device thread.
extern std::atomic<bool> InputViewFlag;
// True while a channel record read from the amplifier is applied to the pages;
// band rows and the crossover panel send nothing meanwhile. GUI thread only.
extern bool BulkLoadFlag;
// A pending request to put the on-screen keyboard away; set by the mouse
// handlers of the window and its bars, cleared once the keyboard is gone.
// GUI thread only.
extern bool KeyboardCloseRequest;
// The karaoke dialog's spin boxes, in focus order for Left and Right.
extern QList<QSpinBox*> g_kgbSpinBoxList;
