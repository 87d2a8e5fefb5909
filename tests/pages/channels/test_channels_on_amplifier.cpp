// The strips, links, bridging and master volume against the simulated
// amplifier through the real device link: what reaches the wire, in order.
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "device/ModuleAddressTable.h"
#include "device/VirtualDeviceManager.h"
#include "pages/channels/BridgeFlags.h"
#include "pages/channels/WidgetChannel.h"
#include "pages/channels/WidgetChannelItem.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "tests/device/DeviceLinkFixture.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"

#include <QWheelEvent>
#include <QtTest>

namespace {
// Hex text makes a failed comparison readable: 0x0a, 0x03 and a single byte 1 give "0a.03:01".
QString frameText(quint8 hi, quint8 lo, const QByteArray& payload)
{
    return QString("%1.%2:%3")
        .arg(hi, 2, 16, QLatin1Char('0'))
        .arg(lo, 2, 16, QLatin1Char('0'))
        .arg(QString::fromLatin1(payload.toHex()));
}

// The frame a page's write to moduleId must become in the given view.
QString expectedFrame(int moduleId, const QByteArray& payload, bool inputView)
{
    ModuleAddress a = ModuleAddressTable::at(moduleId);
    // In the input view, ids from kInputViewFirstId to kInputViewLastId sit 0x80 higher in the
    // first address byte. Ids outside that range have one address for both views.
    if (inputView && moduleId >= kInputViewFirstId && moduleId <= kInputViewLastId)
        a.hi = quint8(a.hi + 0x80);
    return frameText(a.hi, a.lo, payload);
}

// "2:1 3:0": mute writes of channels 2 and 3.
QStringList muteFrames(const QString& text, bool inputView)
{
    QStringList out;
    // The order of the text is the order expected on the wire, and each mute carries a payload of
    // one byte.
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList p = item.split(':');
        out << expectedFrame(channelModuleId(p[0].toInt(), CH_MUTE), QByteArray(1, char(p[1].toInt())), inputView);
    }
    return out;
}

// Channels from..to muted, except channel zero.
QString sequence(int from, int to, int zero)
{
    // Channels count from one, so zero = 0 leaves none of them open: sequence(1, 3, 0) is "1:1 2:1
    // 3:1".
    QStringList out;
    for (int c = from; c <= to; ++c)
        out << QString("%1:%2").arg(c).arg(c == zero ? 0 : 1);
    return out.join(' ');
}

// Joins a page to the simulated amplifier. Open the link before the page acts, and call frames()
// once at the end with the number of frames expected from the whole test.
struct Wire {
    DeviceLinkFixture fixture{DeviceLinkFixture::openOnly()};

    bool open(bool inputView, Widget* page)
    {
        fixture.inputView = inputView;
        // Signal is tied to signal, so a page's request goes on as if the device manager had
        // raised it.
        QObject::connect(page, &Widget::evt_dataChanged, fixture.device, &VirtualDeviceManager::evt_dataChanged);
        return fixture.openLink();
    }
    QStringList frames(int n)
    {
        // On a timeout the count is returned as the single entry, so the caller's comparison fails
        // with a text that tells how far it got.
        if (!fixture.amp->waitForFrames(n, 15000))
            return {QString("only %1 frames").arg(fixture.amp->frameCount())};
        // Anything more would be a fault: give it the time a held write takes.
        QTest::qWait(300);
        // All frames are returned and not just the first n, so a surplus one makes the lists
        // differ.
        QStringList out;
        for (const AmplifierFrame& f : fixture.amp->frames())
            out << frameText(f.addressHi, f.addressLo, f.payload);
        return out;
    }
};
}  // namespace

class TestChannelsOnAmplifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // What the EQ panels read at construction.
        g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
        loadStyleSheets();
    }
    void init()
    {
        InputViewFlag = false;
        // The bridge flags are global like the view flag, so a pair left on would carry over into
        // the next test.
        g_bridgeFlags = BridgeFlags{};
        resetCurveChannels(1);
    }
    void cleanup()
    {
        InputViewFlag = false;
        g_bridgeFlags = BridgeFlags{};
    }

    void muteAndSolo_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("mutes");
        QTest::newRow("output, solo 3") << false << "solo3" << sequence(1, 8, 3);
        QTest::newRow("output, muted 2, solo 9") << false << "mute2 solo9" << "2:1 " + sequence(1, 8, 0);
        QTest::newRow("input, solo 17") << true << "solo17" << sequence(1, 17, 17);
        // device14 comes before the solo and is restored as 14:1; device5 comes during it and is
        // not, hence 5:0. The click on 2 is on the wire first, then the solo's eight writes, then
        // the restore of all 17.
        QTest::newRow("output, solo and cancel restores the saved mutes")
            << false << "mute2 device14 solo3 device5 cancel3"
            << "2:1 " + sequence(1, 8, 3) + " 1:0 2:1 3:0 4:0 5:0 6:0 7:0 8:0 9:0 10:0 11:0 12:0 13:0 14:1 15:0 16:0 17:0";
        // The replace touches values alone, since a channel number stands before its colon: "11:1"
        // becomes "11:0".
        QTest::newRow("input, solo and cancel")
            << true << "solo1 cancel1" << sequence(1, 17, 1) + " " + QString(sequence(1, 17, 0)).replace(":1", ":0");
    }

    void muteAndSolo()
    {
        QFETCH(bool, inputView);
        QFETCH(QString, actions);
        QFETCH(QString, mutes);
        InputViewFlag = inputView;
        WidgetChannel_2 set(nullptr);
        Wire wire;
        QVERIFY(wire.open(inputView, &set));
        for (const QString& a : actions.split(' ')) {
            // Removing the letters leaves the channel: "device14" gives 14.
            const int c = QString(a).remove(QRegularExpression("[a-z]")).toInt();
            if (a.startsWith("mute"))
                set.strip(c)->muteSwitch()->click();
            else if (a.startsWith("device"))
                set.setChannelMute(c, 1);  // from the amplifier: nothing on the wire
            else if (a.startsWith("solo"))
                set.clickSolo(c, true);
            else
                set.clickSolo(c, false);
        }
        const QStringList expected = muteFrames(mutes, inputView);
        QCOMPARE(wire.frames(expected.size()), expected);
    }

    void linkTable_data()
    {
        QTest::addColumn<bool>("inputView");
        QTest::addColumn<int>("moduleId");
        QTest::addColumn<QByteArray>("payload");
        // There is one word per channel, in which bit n stands for channel n + 1. Linking 3 to
        // channel 1 sets bits 0 and 2 of the first word, 0x0005. The other words, that of channel
        // 3 included, keep just their own bit.
        QByteArray out = le16({0x0005, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200,
                               0x0400, 0x0800});
        // Here each channel has three bytes, as 17 bits do not fit in two. The own bit of channel
        // i + 1 is in byte 3 x i + i / 8: for i = 9 that is bit 1 of byte 28. The 17 entries fill
        // 51 of the 72 bytes and the rest stay zero.
        QByteArray in(72, 0);
        for (int i = 0; i < 17; ++i)
            in[3 * i + i / 8] = char(1 << (i % 8));
        in[0] = 0x05;
        QTest::newRow("output") << false << 33 << out;
        QTest::newRow("input") << true << 34 << in;
    }

    void linkTable()
    {
        QFETCH(bool, inputView);
        QFETCH(int, moduleId);
        QFETCH(QByteArray, payload);
        InputViewFlag = inputView;
        WidgetChannel_2 set(nullptr);
        Wire wire;
        QVERIFY(wire.open(inputView, &set));
        // Channel 1 is the selected one at the start, so this click makes a group of 1 and 3.
        set.strip(3)->linkSwitch()->click();
        QCOMPARE(wire.frames(1), QStringList{expectedFrame(moduleId, payload, inputView)});
    }

    void bridgingSendsTheLinkTableThenTheBridgeTable()
    {
        WidgetChannel_2 set(nullptr);
        // The link gives the first table something to drop: it must go out with own bits alone, so
        // its first word is 0x0001 and not 0x0005.
        CurveDataManager::instance()->setLinkGroup(1, 1);
        CurveDataManager::instance()->setLinkGroup(3, 1);
        Wire wire;
        QVERIFY(wire.open(false, &set));
        // Entry 0 joins channels 1 and 2, and entry 2 joins 5 and 6, so the first word becomes
        // 0x0003 and the fifth 0x0030. The second channel of a pair keeps just its own bit. The
        // flags must be set before on_bridgeChanged, which is given no arguments.
        g_bridgeFlags.pairs[0] = 1;
        g_bridgeFlags.pairs[2] = 1;
        set.on_bridgeChanged();
        const QByteArray own = le16({0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100,
                                     0x0200, 0x0400, 0x0800});
        const QByteArray bridge = le16({0x0003, 0x0002, 0x0004, 0x0008, 0x0030, 0x0020, 0x0040, 0x0080, 0x0100,
                                        0x0200, 0x0400, 0x0800});
        QCOMPARE(wire.frames(2), (QStringList{expectedFrame(33, own, false), expectedFrame(40, bridge, false)}));
    }

    // EQ pass switched on the selected channel reaches the other members of
    // its group with the value switched, each written by its own EQ panel.
    void eqPassReachesTheLinkedChannels_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<bool>("inputView");
        QTest::newRow("strips") << false << false;
        QTest::newRow("strips, input view") << false << true;
        QTest::newRow("legacy strips") << true << false;
    }

    void eqPassReachesTheLinkedChannels()
    {
        QFETCH(bool, legacy);
        QFETCH(bool, inputView);
        InputViewFlag = inputView;
        // One of the two owners is filled, and set points to it through the base class that
        // Wire::open takes.
        std::unique_ptr<WidgetChannel_2> strips;
        std::unique_ptr<WidgetChannel> legacyStrips;
        Widget* set = nullptr;
        if (legacy) {
            legacyStrips = std::make_unique<WidgetChannel>(nullptr);
            set = legacyStrips.get();
        } else {
            strips = std::make_unique<WidgetChannel_2>(nullptr);
            set = strips.get();
        }
        Wire wire;
        QVERIFY(wire.open(inputView, set));
        // Declared after the set and the wire, the panels are destroyed before the objects they
        // are connected to. Each lives on the heap, so the raw pointers taken below stay valid
        // when the vector grows.
        std::vector<std::unique_ptr<WidgetCurveConfig>> panels;
        for (int c = 1; c <= 3; ++c) {
            panels.push_back(std::make_unique<WidgetCurveConfig>(channelModuleId(c, CH_EQ_BAND), c, 31));
            WidgetCurveConfig* panel = panels.back().get();
            QObject::connect(panel, &Widget::evt_dataChanged, wire.fixture.device,
                             &VirtualDeviceManager::evt_dataChanged);
            // As the window registers each channel's EQ-pass switch.
            PushButtonSwitch* pass = panel->eqPassSwitch();
            // The legacy strip is handed its switch itself, while the other set takes it with a
            // channel number. Both then listen through on_passChanged.
            if (legacy) {
                legacyStrips->strip(c)->setEqPassSwitch(pass);
                connect(pass, &PushButtonSwitch::evt_valueChanged, legacyStrips.get(), &WidgetChannel::on_passChanged);
            } else {
                strips->setEqPassSwitch(c, pass);
                connect(pass, &PushButtonSwitch::evt_valueChanged, strips.get(), &WidgetChannel_2::on_passChanged);
            }
        }
        // Channel 2 stays out of the group as a check: its pass value must not move.
        CurveDataManager::instance()->setLinkGroup(1, 1);
        CurveDataManager::instance()->setLinkGroup(3, 1);
        panels[0]->eqPassSwitch()->click();
        QCOMPARE(panels[2]->eqPassValue(), 1);
        QCOMPARE(panels[1]->eqPassValue(), 0);
        panels[0]->eqPassSwitch()->click();
        QCOMPARE(panels[2]->eqPassValue(), 0);
        const auto pass = [inputView](int c, int v) {
            return expectedFrame(channelModuleId(c, CH_EQ_BYPASS), QByteArray(1, char(v)), inputView);
        };
        // For each click the selected channel is written first and the linked one after it. Four
        // frames in all also prove that the linked panel's change is not passed round again.
        QCOMPARE(wire.frames(4), (QStringList{pass(1, 1), pass(3, 1), pass(1, 0), pass(3, 0)}));
    }

    void masterVolume_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<float>("dB");
        QTest::newRow("slider") << "slider" << -49.4f;  // dragged to -49.37: the tenth shown
        QTest::newRow("edit") << "edit" << -12.3f;
        QTest::newRow("wheel") << "wheel" << -49.9f;
    }

    void masterVolume()
    {
        QFETCH(QString, how);
        QFETCH(float, dB);
        WidgetMainValume_2 bar(nullptr);
        Wire wire;
        QVERIFY(wire.open(true, &bar));  // a system parameter: the same in either view
        if (how == "slider") {
            // The slider counts hundredths of a dB, so this is -49.37, and the value on the wire
            // is rounded to -49.4.
            bar.volumeSlider()->setSliderPosition(-4937);
        } else if (how == "edit") {
            bar.volumeEdit()->setText("-12.3");
            QTest::keyClick(bar.volumeEdit(), Qt::Key_Return);
        } else {
            // An angle delta of 120 is one notch of a common wheel. sendEvent delivers it before
            // returning, so the event can live on the stack.
            QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(bar.volumeSlider(), &e);
        }
        QCOMPARE(wire.frames(1), QStringList{expectedFrame(12, DeviceLinkFixture::floatBytes(dB), true)});
    }
};

QTEST_MAIN(TestChannelsOnAmplifier)
#include "test_channels_on_amplifier.moc"
