/*
 * Creates and lays out the controls of a firmware dialog at fixed pixel positions and hands them
 * back as a struct of plain pointers. The struct deletes nothing: each control gets the dialog as
 * its parent. Signals are left for the caller to connect.
 */
#include "device/update/UpgradeDialogControls.h"

#include "config/StyleSheetMap.h"
#include "widgets/LineEdit.h"
#include "widgets/ProgressBar.h"
#include "widgets/PushButtonSystem.h"

namespace {
// Matches nothing inside a progress bar; kept for the look of the text.
const char* const kProgressSheet =
    "QLabel{font-size:10px;font-family:Microsoft YaHei;font-weight:400;color:rgba(255,255,255,1);}";
}

UpgradeDialogControls UpgradeDialogControls::build(QWidget* dialog, const QString& chooseText,
                                                   const QString& upgradeText,
                                                   const QString& cancelText)
{
    UpgradeDialogControls c;
    c.choose = new PushButtonSystem(dialog);
    c.upgrade = new PushButtonSystem(dialog);
    c.cancel = new PushButtonSystem(dialog);
    c.path = new LineEdit(dialog);
    c.progress = new ProgressBar(dialog);
    // One sheet, looked up once, so the three buttons look the same.
    const QString button = StyleSheetMap.value(QStringLiteral("WidgetDlgButton"));
    PushButtonSystem::setup(c.choose, chooseText, 240, 40, 70, 25, button);
    PushButtonSystem::setup(c.upgrade, upgradeText, 30, 110, 100, 25, button);
    PushButtonSystem::setup(c.cancel, cancelText, 210, 110, 100, 25, button);
    LineEdit::setup(c.path, 30, 40, 200, 25,
                    StyleSheetMap.value(QStringLiteral("WidgetDlgLineEdit")));
    // The bar runs from x 30 to 310, matching the right edges 240 + 70 and 210 + 100 of the
    // buttons.
    c.progress->move(30, 80);
    c.progress->resize(280, 20);
    c.progress->setRange(0, 100);
    c.progress->setValue(0);
    c.progress->setAlignment(Qt::AlignCenter);
    c.progress->setStyleSheet(QString::fromLatin1(kProgressSheet));
    return c;
}
