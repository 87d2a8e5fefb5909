// The delay and routing pages in front of the simulated amplifier: the writes
// each user action makes reach the amplifier, in order, with their payloads.
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/DelayDisplayUnit.h"
#include "pages/delayroute/WidgetCar.h"
#include "tests/pages/delayroute/PageLinkCheck.h"
#include "tests/pages/delayroute/PageTestSetup.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChoose.h"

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
};

QTEST_MAIN(TestDelayRouteLink)
#include "test_delayroute_link.moc"
