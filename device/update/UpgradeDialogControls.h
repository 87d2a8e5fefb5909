#pragma once

#include <QString>

class LineEdit;
class ProgressBar;
class PushButtonSystem;
class QWidget;

// The children both firmware dialogs share: choose, upgrade and cancel
// buttons, the path edit and the progress bar, placed and styled alike.
struct UpgradeDialogControls {
    PushButtonSystem* choose = nullptr;
    PushButtonSystem* upgrade = nullptr;
    PushButtonSystem* cancel = nullptr;
    LineEdit* path = nullptr;
    ProgressBar* progress = nullptr;

    // The texts come translated in the calling dialog's context.
    static UpgradeDialogControls build(QWidget* dialog, const QString& chooseText,
                                       const QString& upgradeText, const QString& cancelText);
};
