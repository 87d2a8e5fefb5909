/*
 * Passes the parent to QWidget and adds nothing else.
 */
#include "pages/delayroute/WidgetPF.h"

WidgetPF::WidgetPF(QWidget* parent) : QWidget(parent) {}
