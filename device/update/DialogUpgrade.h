#pragma once

#include "device/FirmwarePackage.h"
#include "device/UpgradeHidDevice.h"
#include "widgets/Dialog.h"

#include <QString>

class HidDeviceMonitor;
class LineEdit;
class ProgressBar;
class PushButtonSystem;
class DialogReset;

// Replaces the amplifier's firmware through its boot loader: the user picks
// a ".fw" package, Upgrade restarts the amplifier into the boot loader, and
// when the boot loader's interface arrives the package goes to it.
class DialogUpgrade : public Dialog {
    Q_OBJECT
public:
    explicit DialogUpgrade(QWidget* parent = nullptr, quint16 vendorId = 0x5555,
                           quint16 productId = 0x1234);
    ~DialogUpgrade() override;

    void setup(int x, int y, int width, int height);
    // File selection without the file dialog: loads the package at path
    // (a null path clears the choice).
    void selectFile(const QString& path);

    bool isWaitingForBootLoader() const { return m_waitingForBootLoader; }
    int imageLength() const { return m_package.bytes().size(); }
    QString filePath() const { return m_filePath; }
    int progressValue() const;
    PushButtonSystem* upgradeButton() const { return m_buttonUpgrade; }
    // The result box of the last transfer, while it is shown.
    DialogReset* resultDialog() const { return m_resultDialog; }
    QString lastResultText() const { return m_lastResultText; }
    void setCodeCopyPath(const QString& path) { m_codeCopyPath = path; }

public slots:
    void on_pushbuttonFileChooseClick();
    void on_pushbuttonUpgradeClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_deviceArrived(quint16 vendorId, quint16 productId, QString path);
    void on_deviceRemoved(quint16 vendorId, quint16 productId, QString path);
    void on_devicesChanged(int count);

private:
    void RegisterDevice();
    void tryStartUpgrade();
    void on_pushButton_start_clicked1();
    void showResult(int refusedBlocks);
    void showMessage(const QString& text, int width, int height);
    void setWaiting(bool waiting);

    PushButtonSystem* m_buttonChoose;
    PushButtonSystem* m_buttonUpgrade;
    PushButtonSystem* m_buttonCancel;
    LineEdit* m_editPath;
    ProgressBar* m_progress;
    QString m_filePath;
    bool m_waitingForBootLoader = false;
    UpgradeHidDevice m_hid;
    FirmwarePackage m_package;
    HidDeviceMonitor* m_monitor = nullptr;
    quint16 m_vendorId;
    quint16 m_productId;
    QString m_codeCopyPath = QStringLiteral("code.bin");
    DialogReset* m_resultDialog = nullptr;
    QString m_lastResultText;
};
