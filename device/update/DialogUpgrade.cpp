/*
 * Drives a firmware update from the file choice to the result box. Choosing a file loads the
 * package; the Upgrade click validates it, asks the amplifier to enter its boot loader and sets
 * the waiting flag. While that flag is set, each reported device change searches for the boot
 * loader, and once it is found the transfer runs to its end inside that call. setWaiting changes
 * the flag together with the global upgrade mode. Closing or destroying the dialog ends the wait,
 * as does a finished transfer, while a failure to open the device keeps it going.
 */
#include "device/update/DialogUpgrade.h"

#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/BootLoaderTransfer.h"
#include "device/update/UpgradeDialogControls.h"
#include "platform/HidDeviceMonitor.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEdit.h"
#include "widgets/ProgressBar.h"
#include "widgets/PushButtonSystem.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>

// The control pointers have no initial value in the class, so they are taken from the builder
// before anything is connected. The device monitor starts last, as its signals can lead to code
// that uses those controls.
DialogUpgrade::DialogUpgrade(QWidget* parent, quint16 vendorId, quint16 productId)
    : Dialog(parent), m_vendorId(vendorId), m_productId(productId)
{
    const UpgradeDialogControls c = UpgradeDialogControls::build(this, tr("文件选择"), tr("升级"),
                                                                 tr("取消"));
    m_buttonChoose = c.choose;
    m_buttonUpgrade = c.upgrade;
    m_buttonCancel = c.cancel;
    m_editPath = c.path;
    m_progress = c.progress;
    connect(m_buttonChoose, &QAbstractButton::clicked, this,
            &DialogUpgrade::on_pushbuttonFileChooseClick);
    connect(m_buttonUpgrade, &QAbstractButton::clicked, this,
            &DialogUpgrade::on_pushbuttonUpgradeClick);
    RegisterDevice();
}

DialogUpgrade::~DialogUpgrade()
{
    // Leaving while the boot loader is awaited ends the update.
    setWaiting(false);
}

// The position arguments are ignored; only the size is applied.
void DialogUpgrade::setup(int, int, int width, int height)
{
    resize(width, height);
    setupTitleBar();
    setTitle(tr("  固件升级"));
}

int DialogUpgrade::progressValue() const
{
    return m_progress->value();
}

void DialogUpgrade::RegisterDevice()
{
    qDebug() << "RegisterDevice";
    m_monitor = new HidDeviceMonitor(0, 0, this);
    connect(m_monitor, &HidDeviceMonitor::evt_deviceArrived, this,
            &DialogUpgrade::on_deviceArrived);
    connect(m_monitor, &HidDeviceMonitor::evt_deviceRemoved, this,
            &DialogUpgrade::on_deviceRemoved);
    connect(m_monitor, &HidDeviceMonitor::evt_devicesChanged, this,
            &DialogUpgrade::on_devicesChanged);
    // A failed start is only logged. The Upgrade click can still begin a transfer, because it
    // looks for a boot loader itself.
    if (!m_monitor->start())
        qDebug() << "注册USB设备通知失败";
}

// Clearing a flag that is not set returns early, so closing an idle dialog does not touch the
// global upgrade mode.
void DialogUpgrade::setWaiting(bool waiting)
{
    if (!waiting && !m_waitingForBootLoader)
        return;
    m_waitingForBootLoader = waiting;
    UIGlobalConfig::instance()->setUpgradeMode(waiting);
}

void DialogUpgrade::on_pushbuttonFileChooseClick()
{
    qDebug() << "on_pushbuttonFileChooseClick";
    // A cancelled file dialog returns a null string, which selectFile() takes as no choice.
    selectFile(QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择文件"),
                                            QStringLiteral("."), QStringLiteral("*.fw")));
}

void DialogUpgrade::selectFile(const QString& path)
{
    // Stored before the empty test, so a cancelled choice also clears the path and the next
    // Upgrade click returns at once.
    m_filePath = path;
    if (path.isEmpty())
        return;
    qDebug() << "upgrade " << path;
    m_editPath->setText(path);
    // A failed load clears the package, so the path shown is not paired with the bytes of an
    // earlier choice.
    if (m_package.load(path) != FirmwarePackage::LoadOk)
        m_package.clear();
}

void DialogUpgrade::on_pushbuttonUpgradeClick()
{
    if (m_filePath.isEmpty())
        return;
    qDebug() << "on_pushbuttonUpgradeClick";
    // The whole package is checked before the amplifier leaves its running
    // firmware: a bad file must not leave it stuck in the boot loader.
    const FirmwarePackage::Check check = m_package.validate();
    if (check != FirmwarePackage::Valid) {
        qWarning() << "firmware package refused:" << FirmwarePackage::checkText(check);
        return;
    }
    // Here the transfer does not start yet: the amplifier has to come back as a boot loader first,
    // and on_devicesChanged() picks it up.
    if (UpgradeHidDevice::requestBootLoader(m_vendorId, m_productId) > 0)
        setWaiting(true);
    // A boot loader that is already there, for instance after an earlier transfer could not open
    // it, may cause no further device change, so the start is made directly.
    if (UpgradeHidDevice::bootLoaderPresent()) {
        setWaiting(true);
        tryStartUpgrade();
    }
}

// Logs only; the start is left to on_devicesChanged().
void DialogUpgrade::on_deviceArrived(quint16 vendorId, quint16 productId, QString path)
{
    qDebug() << "WM_DEVICECHANGE";
    qDebug() << "设备插入" << path;
    qDebug().noquote() << QString::asprintf("in %04X %04X\n", vendorId, productId);
}

void DialogUpgrade::on_deviceRemoved(quint16 vendorId, quint16 productId, QString path)
{
    qDebug() << "WM_DEVICECHANGE";
    qDebug() << "DBT_DEVICEREMOVECOMPLETE";
    qDebug() << "设备移除" << path;
    qDebug().noquote() << QString::asprintf("out %04X %04X\n", vendorId, productId);
}

// The flag keeps a boot loader that appears without an Upgrade click from being written to. The
// count is unused because tryStartUpgrade() searches for itself.
void DialogUpgrade::on_devicesChanged(int)
{
    // Tried once the arrival has settled, when the node can be opened.
    if (m_waitingForBootLoader)
        tryStartUpgrade();
}

void DialogUpgrade::tryStartUpgrade()
{
    // Every try searches afresh, since a path found by an earlier one may be gone.
    m_hid.HID_FreePath();
    m_hid.HID_ClearPath();
    // Finding nothing leaves the waiting flag set, so a change caused by some other device just
    // means another try at the next change.
    if (!m_hid.HID_FindDevices()) {
        qDebug() << "HID_FindDevices error\n";
        return;
    }
    // The transfer runs inside the next call, so the button stays off until that call returns.
    m_buttonUpgrade->setEnabled(false);
    on_pushButton_start_clicked1();
    m_buttonUpgrade->setEnabled(true);
}

void DialogUpgrade::on_pushButton_start_clicked1()
{
    qDebug() << "cccccccccccccccc";
    // Lives only for this call and borrows m_hid and m_package, which as members outlive it.
    BootLoaderTransfer transfer(&m_hid, &m_package);
    transfer.setCodeCopyPath(m_codeCopyPath);
    connect(&transfer, &BootLoaderTransfer::evt_progress, m_progress, &QProgressBar::setValue);
    // Clears the flag on the signal and not only after run(): showResult() spins an event loop, in
    // which a device change with the flag still set would start another transfer.
    connect(&transfer, &BootLoaderTransfer::evt_phaseFinished, this, [this] { setWaiting(false); });
    connect(&transfer, &BootLoaderTransfer::evt_constantPhaseFinished, this,
            &DialogUpgrade::showResult);
    const BootLoaderTransfer::Result result = transfer.run();
    qDebug() << "boot loader transfer outcome" << result.outcome << "refused blocks"
             << result.refusedBlocks;
    if (result.outcome == BootLoaderTransfer::OpenFailed) {
        // The amplifier waits in its boot loader whatever happens here; the
        // wait goes on, so the update resumes once the node can be opened.
        showMessage(tr("升级设备无法打开，放大器正在引导程序中等待。\n"
                       "请允许访问该设备（安装设备规则），然后重新插拔放大器，升级将继续；"
                       "或再次点击升级。"),
                    420, 170);
        return;
    }
    // Every other way out of the transfer ends the update.
    setWaiting(false);
}

// A single refused block is enough for the failure text; only a count of 0 reports success.
void DialogUpgrade::showResult(int refusedBlocks)
{
    showMessage(refusedBlocks ? tr("升级失败!") : tr("升级成功!"), 315, 130);
}

// Blocks in exec() until the user closes the box, while other events are still handled.
void DialogUpgrade::showMessage(const QString& text, int width, int height)
{
    m_resultDialog = new DialogReset(this);
    DialogReset::setup(m_resultDialog, tr("  提示"), 0, 0, width, height);
    auto* label = new Label(m_resultDialog);
    m_lastResultText = text;
    // A one-line text gets a 17-pixel strip at y = 72. A text with line breaks fills the box and
    // wraps: 420 x 170 gives a label of 400 x 120.
    const bool oneLine = !text.contains('\n');
    if (oneLine) {
        Label::setup(label, text, 1, 72, width, 17,
                     StyleSheetMap.value(QStringLiteral("WidgetDlgResetLabel")));
    } else {
        Label::setup(label, text, 10, 40, width - 20, height - 50,
                     StyleSheetMap.value(QStringLiteral("WidgetDlgResetLabel")));
        label->setWordWrap(true);
    }
    label->setAlignment(Qt::AlignCenter);
    const int answer = m_resultDialog->exec();
    qDebug() << (answer == QDialog::Accepted ? "确定" : "取消");
    // Deletion waits for the event loop, but the pointer is cleared at once, so resultDialog()
    // returns null as soon as the box is done.
    label->deleteLater();
    m_resultDialog->deleteLater();
    m_resultDialog = nullptr;
}

void DialogUpgrade::closeEvent(QCloseEvent* event)
{
    // Ends the wait before the base class handles the close, so a boot loader arriving later no
    // longer starts a transfer from a closed dialog.
    setWaiting(false);
    Dialog::closeEvent(event);
}
