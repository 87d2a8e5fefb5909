// The delay and routing pages in front of the simulated amplifier: the writes
// each user action makes reach the amplifier, in order, with their payloads.
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/DelayUnit.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/Link_Delay.h"
#include "pages/delayroute/WidgetCar.h"
#include "tests/pages/delayroute/PageLinkCheck.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChoose.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"

#include <QtTest>

namespace {
void type(LineEditNum* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
}  // namespace

class TestDelayRouteLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadPageResources(); }

    void carDelaysAndUnit()
    {
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        WidgetCar car;
        forwardToLink(&car, link);
        type(car.delayEdit(2), "1");
        QTest::mouseClick(car.unitButton(UNIT_CM), Qt::LeftButton);
        type(car.delayEdit(3), "10");
        QTest::mouseClick(car.unitButton(UNIT_IN), Qt::LeftButton);
        const QString diff = compareWrites(link, {{channelModuleId(2, CH_DELAY), DeviceLinkFixture::floatBytes(car.storedDelay(2))},
                                                  {MODULE_DELAY_UNIT, u8Bytes(UNIT_CM)},
                                                  {channelModuleId(3, CH_DELAY), DeviceLinkFixture::floatBytes(car.storedDelay(3))},
                                                  {MODULE_DELAY_UNIT, u8Bytes(UNIT_IN)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(DeviceLinkFixture::floatBytes(car.storedDelay(2)), DeviceLinkFixture::floatBytes(0.989f));
    }

    void timeAlignmentWrites()
    {
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogDelay page;
        forwardToLink(&page, link);
        emit page.unitButton(DELAY_UNIT_MS)->clicked(false);
        type(page.m_rowEdits[1], "1.5");                                       // delay of channel 2
        const float delay = page.channelDelayMs(2);
        QTest::mouseClick(page.linkRow(2)->button(4), Qt::LeftButton);  // group 4 for channel 3
        QTest::mouseClick(page.muteButton(3), Qt::LeftButton);               // mute channel 4
        QTest::mouseClick(page.m_phaseButtons[4], Qt::LeftButton);              // polarity of channel 5
        emit page.unitButton(DELAY_UNIT_CM)->clicked(false);
        type(page.m_rowEdits[5], "100");                                        // distance of channel 6
        const float distance = page.cmValue(5);
        const QString diff = compareWrites(link, {{channelModuleId(2, CH_DELAY), DeviceLinkFixture::floatBytes(delay)},
                                                  {channelModuleId(3, CH_DELAY_LINK), u16Bytes(4)},
                                                  {channelModuleId(4, CH_MUTE), u8Bytes(1)},
                                                  {channelModuleId(5, CH_PHASE), u8Bytes(1)},
                                                  {channelModuleId(6, CH_DISTANCE), DeviceLinkFixture::floatBytes(distance)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(DeviceLinkFixture::floatBytes(delay), DeviceLinkFixture::floatBytes(1.495f));
        QCOMPARE(DeviceLinkFixture::floatBytes(distance), DeviceLinkFixture::floatBytes(99.84f));
    }

    void routingWrites()
    {
        DeviceLinkFixture link(DeviceLinkFixture::openOnly());
        QVERIFY(link.openLink());
        DialogRoute_2 page;
        forwardToLink(&page, link);
        page.setRouteMask(2, 0x01110104);
        QTest::mouseClick(page.routeButton(2, 9), Qt::LeftButton);   // CH3 takes OPT-R as well
        QTest::mouseClick(page.sourceSwitchButton(1), Qt::LeftButton); // Low on: High goes off, unsent
        QTest::mouseClick(page.sourceSwitchButton(0), Qt::LeftButton); // High on again: Low off, unsent
        QTest::mouseClick(page.m_sourceSelectButtons[3], Qt::LeftButton);
        page.m_volumeSlider->setValue(-1250);                        // Bluetooth volume
        QTest::mouseClick(page.sourceSwitchButton(4), Qt::LeftButton); // USB on
        const QString diff = compareWrites(link, {{channelModuleId(3, CH_ROUTE), u32Bytes(0x01310104)},
                                                  {MODULE_SOURCE_ENABLE_LOW, u8Bytes(1)},
                                                  {MODULE_SOURCE_ENABLE_HIGH, u8Bytes(1)},
                                                  {MODULE_SOURCE_VOLUME_BT, DeviceLinkFixture::floatBytes(-12.5f)},
                                                  {MODULE_SOURCE_ENABLE_USB, u8Bytes(1)}});
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(page.sourceSwitch(3), 0);
    }
};

QTEST_MAIN(TestDelayRouteLink)
#include "test_delayroute_link.moc"
