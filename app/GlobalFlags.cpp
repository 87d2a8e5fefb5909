/*
 * Defines interface state shared across the program: flags starting false, an empty list.
 */
#include "app/GlobalFlags.h"

std::atomic<bool> InputViewFlag{false};
bool BulkLoadFlag = false;
bool KeyboardCloseRequest = false;
QList<QSpinBox*> g_kgbSpinBoxList;
