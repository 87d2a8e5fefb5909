/*
 * Declares a push button without state of its own; its static helpers act on the widget passed in,
 * which must not be null.
 */
#pragma once
// Plain command button with one-call setup.
#include "widgets/PushButton.h"

class PushButtonSystem : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonSystem(QWidget* parent = nullptr);

    static void setup(PushButtonSystem* button, const QString& text, int x, int y, int w, int h,
                      const QString& style);
    static void applyStyle(QWidget* widget, const QString& style);
};
