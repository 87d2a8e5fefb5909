/*
 * Checks the lookup from a module id to its high and low address byte, one id range per case. Ids
 * 0 to 70 sit under high byte 0, ids 71 to 801 are 17 channels of 43 functions, and 802 to 825 are
 * tone and karaoke entries. Data slots feed the slots of the same name; the last two cases cover
 * channelModuleId and ids outside the table.
 */
#include "device/ModuleAddressTable.h"
#include <QtTest>

class TestModuleTable : public QObject {
    Q_OBJECT
private slots:
    void systemAddresses_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("lo");
        for (int id = 0; id <= 41; ++id)
            QTest::addRow("id %d", id) << id << id;
        // From id 42 on the low byte follows no formula. Ids 66 and 67 share 0x37, and 68 and 69
        // share 0x38, so an address does not lead back to a single id.
        const int rest[][2] = {{42, 0x30}, {43, 0xF0}, {44, 0xF1}, {45, 0x5E}, {46, 0x5F}, {47, 0x65},
                               {48, 0x70}, {49, 0xC2}, {50, 0xC1}, {51, 0x80}, {52, 0x81}, {53, 0x82},
                               {54, 0x83}, {55, 0x84}, {56, 0x85}, {57, 0x86}, {58, 0x90}, {59, 0x91},
                               {60, 0x92}, {61, 0x93}, {62, 0x94}, {63, 0x95}, {64, 0x96}, {65, 0xA0},
                               {66, 0x37}, {67, 0x37}, {68, 0x38}, {69, 0x38}, {70, 0x42}};
        for (const auto& r : rest)
            QTest::addRow("id %d", r[0]) << r[0] << r[1];
    }

    void systemAddresses()
    {
        QFETCH(int, id);
        QFETCH(int, lo);
        const ModuleAddress a = ModuleAddressTable::at(id);
        QCOMPARE(int(a.hi), 0);
        QCOMPARE(int(a.lo), lo);
    }

    void everyChannelFunction()
    {
        for (int ch = 1; ch <= 17; ++ch) {
            for (int f = 0; f < 43; ++f) {
                // Function 42 of channel 17 is id 71 + 43 * 16 + 42 = 801 and is expected at 0x11,
                // 0x35.
                const int expectedLo = f <= 38 ? f : (f == 39 ? 0x30 : f == 40 ? 0x31 : f == 41 ? 0x34 : 0x35);
                const ModuleAddress a = ModuleAddressTable::at(71 + 43 * (ch - 1) + f);
                QCOMPARE(int(a.hi), ch);
                QCOMPARE(int(a.lo), expectedLo);
            }
        }
    }

    void toneAndKaraoke_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("lo");
        // Plus binds tighter than the stream operator: g = 1, b = 0 gives the row 805, 0x21, 0.
        for (int g = 0; g < 4; ++g)
            for (int b = 0; b < 3; ++b)
                QTest::addRow("tone %d/%d", g, b) << 802 + 3 * g + b << 0x20 + g << b;
        const int kgb[][3] = {{814, 0xC0, 0}, {815, 0xC0, 1}, {816, 0xC0, 2}, {817, 0xC0, 3},
                              {818, 0xC1, 0}, {819, 0xC1, 1}, {820, 0xC1, 2}, {821, 0xC1, 3},
                              {822, 0xC1, 4}, {823, 0xC1, 5}, {824, 0xC1, 6}, {825, 0xC2, 0}};
        for (const auto& k : kgb)
            QTest::addRow("karaoke %d", k[0]) << k[0] << k[1] << k[2];
    }

    void toneAndKaraoke()
    {
        QFETCH(int, id);
        QFETCH(int, hi);
        QFETCH(int, lo);
        const ModuleAddress a = ModuleAddressTable::at(id);
        QCOMPARE(int(a.hi), hi);
        QCOMPARE(int(a.lo), lo);
    }

    void namedExamples()
    {
        QCOMPARE(int(ModuleAddressTable::at(165).hi), 3);
        QCOMPARE(int(ModuleAddressTable::at(165).lo), 8);
        QCOMPARE(int(ModuleAddressTable::at(164).lo), 7);
        QCOMPARE(int(ModuleAddressTable::at(759).hi), 0x11);
        QCOMPARE(int(ModuleAddressTable::at(759).lo), 0);
        QCOMPARE(int(ModuleAddressTable::at(798).lo), 0x30);
        // 165 is 71 + 43 * 2 + 8, so function 8 of channel 3.
        QCOMPARE(channelModuleId(3, CH_EQ_BAND), 165);
        QCOMPARE(channelModuleId(17, CH_NAME), 801);
    }

    void outsideTheTable()
    {
        QVERIFY(!ModuleAddressTable::contains(826));
        QVERIFY(!ModuleAddressTable::contains(-1));
        // An unknown id gives 0, 0, which is also the address of id 0, so contains() has to tell
        // them apart.
        QCOMPARE(int(ModuleAddressTable::at(900).hi), 0);
        QCOMPARE(int(ModuleAddressTable::at(900).lo), 0);
    }
};

QTEST_GUILESS_MAIN(TestModuleTable)
#include "test_module_table.moc"
