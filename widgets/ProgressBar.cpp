/*
 * Hands the parent to QProgressBar and adds no behaviour.
 */
#include "widgets/ProgressBar.h"

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {}
