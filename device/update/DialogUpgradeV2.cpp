/*
 * Drives a firmware dialog whose progress bar follows a timer, not real progress. Choosing a file
 * stores and shows its path. The upgrade click locks the three buttons, starts the timer and emits
 * UpgradeClicked; the bar then creeps up until showUpgradeResult unlocks the buttons, stops the
 * timer and shows a message. clearData and resetState bring back an empty dialog.
 */
#include "device/update/DialogUpgradeV2.h"

#include "config/StyleSheetMap.h"
#include "device/update/UpgradeDialogControls.h"
#include "widgets/LineEdit.h"
#include "widgets/ProgressBar.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {
const char* const kLastFileKey = "LsstFilePath";
const int kProgressStepMs = 500;
// From 0, 95 ticks of 500 ms bring the bar here in 47.5 s; the next tick stops the timer. The rest
// up to 100 is left for a reported success.
const int kProgressHold = 95;
}

DialogUpgradeV2::DialogUpgradeV2(QWidget* parent) : Dialog(parent)
{
    const UpgradeDialogControls c = UpgradeDialogControls::build(this, tr("文件选择"), tr("升级"),
                                                                 tr("取消"));
    m_buttonChoose = c.choose;
    m_buttonUpgrade = c.upgrade;
    m_buttonCancel = c.cancel;
    m_editPath = c.path;
    m_progress = c.progress;
    connect(m_buttonChoose, &QAbstractButton::clicked, this,
            &DialogUpgradeV2::on_pushbuttonFileChooseClick);
    connect(m_buttonUpgrade, &QAbstractButton::clicked, this,
            &DialogUpgradeV2::on_pushbuttonUpgradeClick);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(kProgressStepMs);
    connect(m_progressTimer, &QTimer::timeout, this, &DialogUpgradeV2::onTimerOut);
    // Choosing a file does not enable this button; resetState(true) does.
    m_buttonUpgrade->setEnabled(false);
}

// The position is ignored: only width and height are applied.
void DialogUpgradeV2::setup(int, int, int width, int height)
{
    resize(width, height);
    setupTitleBar();
    setTitle(tr("  固件升级"));
}

QString DialogUpgradeV2::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation)
        + QStringLiteral("/Setting.ini");
}

int DialogUpgradeV2::progressValue() const
{
    return m_progress->value();
}

QString DialogUpgradeV2::pathText() const
{
    return m_editPath->text();
}

void DialogUpgradeV2::on_pushbuttonFileChooseClick()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    qDebug() << "111111" << settingsPath();
    const QString last = settings.value(QLatin1String(kLastFileKey)).toString();
    applyChosenFile(QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择文件"), last,
                                                 QStringLiteral("*.bin")));
}

// An empty path leaves filePath() empty but keeps the remembered file, so the next file dialog
// still starts from it.
void DialogUpgradeV2::applyChosenFile(const QString& path)
{
    m_filePath = path;
    if (path.isEmpty())
        return;
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kLastFileKey), path);
    m_editPath->setText(path);
    // A bar left at 100 by an earlier success would make onTimerOut stop the timer on its first
    // tick.
    m_progress->setValue(0);
}

void DialogUpgradeV2::setButtonsEnabled(bool on)
{
    m_buttonChoose->setEnabled(on);
    m_buttonUpgrade->setEnabled(on);
    m_buttonCancel->setEnabled(on);
}

void DialogUpgradeV2::on_pushbuttonUpgradeClick()
{
    setButtonsEnabled(false);
    m_progressTimer->start();
    // Emitted last: a directly connected slot may call showUpgradeResult at once, and the lock and
    // timer start above would otherwise undo its work.
    emit UpgradeClicked();
}

void DialogUpgradeV2::onTimerOut()
{
    if (m_progress->value() >= kProgressHold)
        m_progressTimer->stop();
    else
        m_progress->setValue(m_progress->value() + 1);
}

void DialogUpgradeV2::clearData()
{
    setButtonsEnabled(true);
    m_progressTimer->stop();
    m_filePath = QString();
    m_editPath->clear();
    m_progress->setValue(0);
}

void DialogUpgradeV2::resetState(bool enableUpgrade)
{
    clearData();
    // Must follow clearData, which enables all three buttons.
    m_buttonUpgrade->setEnabled(enableUpgrade);
}

// Result 0 is success, -1 asks for another file, and any other value is a failure. Only success
// moves the bar.
void DialogUpgradeV2::showUpgradeResult(int result)
{
    setButtonsEnabled(true);
    m_progressTimer->stop();
    hide();
    qDebug() << "===============result" << result;
    const bool chinese = m_language == 1;
    const QString title = chinese ? QStringLiteral("信息") : QStringLiteral("Info");
    QMessageBox::Icon icon = QMessageBox::Information;
    QString text;
    if (result == 0) {
        m_progress->setValue(100);
        text = chinese ? QStringLiteral("固件升级成功!") : QStringLiteral("Upgrade succeeded!");
    } else if (result == -1) {
        text = chinese ? QStringLiteral("请重新选择升级文件!")
                       : QStringLiteral("Please reselect the upgrade file!");
    } else {
        icon = QMessageBox::Warning;
        text = chinese ? QStringLiteral("固件升级失败!") : QStringLiteral("Upgrade failed!");
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("upgradeResultBox"));
    // Blocks in its own event loop until the box is closed, so the caller gets control back only
    // then; the dialog is already hidden.
    box.exec();
}

void DialogUpgradeV2::retranslate(int language)
{
    // Kept for showUpgradeResult, which picks its texts by it: 1 gives Chinese, any other value
    // English.
    m_language = language;
    const bool chinese = language == 1;
    m_buttonChoose->setText(chinese ? QStringLiteral("文件选择") : QStringLiteral("Choose"));
    m_buttonUpgrade->setText(chinese ? QStringLiteral("升级") : QStringLiteral("Upgrade"));
    m_buttonCancel->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    setTitle(chinese ? tr("  固件升级") : tr("  Firmware update"));
}
