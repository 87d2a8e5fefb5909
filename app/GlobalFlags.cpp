#include "app/GlobalFlags.h"

std::atomic<bool> InputViewFlag{false};
bool BulkLoadFlag = false;
QList<QSpinBox*> g_kgbSpinBoxList;
