#pragma once
// Which amplifiers are plugged in: the matching HID interfaces enumerated at
// start and again whenever udev (or a simulated backend) reports a change.
// An interface that is present but may not be opened does not count; that is
// reported once per interface, naming the udev rule that grants access.
#include "platform/HidDeviceInfo.h"
#include <QObject>
#include <QSet>
#include <QString>

class HidDeviceMonitor;

class UsbPresence : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kVendorId = 0x5555;
    static constexpr quint16 kProductId = 0x1234;

    explicit UsbPresence(QObject* parent = nullptr);
    ~UsbPresence() override;

    // Starts watching and scans once; the first evt_countChanged comes from here.
    void start();
    // Enumerates again and reports the count (always emits).
    void rescan();
    // Matching interfaces the user may open, as of the last scan.
    int count() const { return m_count; }

    // Text of the notice for a present interface that cannot be opened.
    static QString permissionNotice(const QString& path);

signals:
    void evt_countChanged(int count);
    // At most once per interface path for the life of this object.
    void evt_permissionDenied(QString path, QString notice);

private slots:
    void on_devicesChanged(int);

private:
    HidDeviceMonitor* m_monitor = nullptr;
    int m_count = 0;
    QSet<QString> m_reported;
};
