// The firmware-version gate of the power-on delay and the Bluetooth PIN.
#include "mainwindow/dialogs/FirmwareVersionGate.h"

#include <QtTest>

class TestVersionGate : public QObject {
    Q_OBJECT
private slots:
    // The number is the major version times 100 plus two decimals, so V10.05 gives 1005. The gate
    // opens from 165 on. Only the third part between dashes is read, and in it the number after
    // the V.
    void gate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("verdict");
        const int none = FirmwareVersionGate::NoVersionPart;
        const int closed = FirmwareVersionGate::Closed;
        const int open = FirmwareVersionGate::Open;
        QTest::newRow("description's version") << "R310 ZQ-6DSP-V1.00" << 100 << closed;
        QTest::newRow("first gated") << "R310 ZQ-6DSP-V1.65" << 165 << open;
        QTest::newRow("last closed") << "R310 ZQ-6DSP-V1.64" << 164 << closed;
        QTest::newRow("two-digit major") << "R310 ZQ-6DSP-V10.05" << 1005 << open;
        QTest::newRow("long third part") << "A-B-build20240101V2.10" << 210 << open;
        QTest::newRow("more parts") << "A-B-V1.70-extra" << 170 << open;
        QTest::newRow("one decimal") << "A-B-V1.7" << 170 << open;
        // Further decimals are cut off, not rounded: 1.649 gives 164 and stays closed, where
        // rounding would give 165 and open the gate.
        QTest::newRow("three decimals") << "A-B-V1.649" << 164 << closed;
        QTest::newRow("trailing blanks") << "A-B-V1.66  " << 166 << open;
        QTest::newRow("no number") << "A-B-Vx.yz" << -1 << closed;
        QTest::newRow("number not at the end") << "A-B-V1.66beta" << -1 << closed;
        QTest::newRow("empty third part") << "A-B-" << -1 << closed;
        // With fewer than three parts the verdict is NoVersionPart; a third part that is there but
        // unreadable, even an empty one, is Closed.
        QTest::newRow("two parts") << "ZQ-V1.70" << -1 << none;
        QTest::newRow("empty") << "" << -1 << none;
    }
    void gate()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(int, verdict);
        // The number is -1 in both of those cases, so only judge can tell them apart.
        QCOMPARE(FirmwareVersionGate::versionNumber(text), number);
        QCOMPARE(int(FirmwareVersionGate::judge(text)), verdict);
    }
};

QTEST_MAIN(TestVersionGate)
#include "test_version_gate.moc"
