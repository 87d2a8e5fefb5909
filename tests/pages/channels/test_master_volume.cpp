// The master volume bar: one write per user change, quiet setters, the
// amplifier's values clamped once or ignored.
#include "pages/channels/WidgetMainValume_2.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/Slider.h"

#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <limits>

// Each test builds its own bar and no state is shared, so no init() is needed. The recorder is
// attached to a bar that starts at -50.0.
class TestMasterVolume : public QObject {
    Q_OBJECT

    static void wheel(QWidget* w, int delta)
    {
        // The turn is given as a vertical angle, where Qt counts 120 for one notch; the pixel
        // delta stays empty.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the result can be checked on return.
        QCoreApplication::sendEvent(w, &e);
    }

private slots:
    // The rows start from -50.0. One notch moves the volume by 0.1, and positions are hundredths,
    // so one notch up gives -49.9 and -4990.
    void userChangesWriteOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<float>("sent");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        QTest::newRow("slider wheel up") << "wheel slider" << -49.9f << "-49.9" << -4990;
        QTest::newRow("edit wheel down") << "wheel edit" << -50.1f << "-50.1" << -5010;
        // A drag between tenths lands on the tenth shown: one value is shown, kept and sent.
        QTest::newRow("drag to -4937") << "drag" << -49.4f << "-49.4" << -4940;
        QTest::newRow("typed and Enter") << "type -12.3" << -12.3f << "-12.3" << -1230;
        QTest::newRow("typed above the range") << "type 9" << 6.0f << "6.0" << 600;
    }

    void userChangesWriteOnce()
    {
        QFETCH(QString, how);
        QFETCH(float, sent);
        QFETCH(QString, shown);
        QFETCH(int, position);
        WidgetMainValume_2 bar(nullptr);
        SentRequests out(&bar);
        if (how == "wheel slider") {
            wheel(bar.volumeSlider(), 120);
        } else if (how == "wheel edit") {
            wheel(bar.volumeEdit(), -120);
        } else if (how == "drag") {
            // -4937 means -49.37, which rounds to -49.4. The slider itself must then move to
            // -4940, still with a single write.
            bar.volumeSlider()->setSliderPosition(-4937);
        } else {
            // mid(5) cuts off "type ", so "type -12.3" leaves "-12.3". Enter then commits it.
            bar.volumeEdit()->setText(how.mid(5));
            QTest::keyClick(bar.volumeEdit(), Qt::Key_Return);
        }
        // The exact list fails on a second write, as would happen if the slider and the edit, when
        // updating each other, both reported the change.
        QCOMPARE(out.modules(), QList<int>{12});
        QCOMPARE(out.sent.first().payloadType, 3);
        QCOMPARE(out.sent.first().command, 0xB7);
        QCOMPARE(out.floatAt(0), sent);
        QCOMPARE(bar.volumeEdit()->text(), shown);
        QCOMPARE(bar.volumeSlider()->position(), position);
        // What a saved mode file takes.
        QCOMPARE(bar.volume(), sent);
    }

    // The limits are -60.0 and 6.0. Finite values beyond them move to the nearer limit, while NaN
    // and infinity leave the starting -50.0 in place.
    void setVolumeIsQuiet_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        QTest::newRow("in range") << -20.0f << "-20.0" << -2000;
        QTest::newRow("above: both show the limit") << 10.0f << "6.0" << 600;
        QTest::newRow("below: both show the limit") << -75.0f << "-60.0" << -6000;
        QTest::newRow("NaN is ignored") << std::numeric_limits<float>::quiet_NaN() << "-50.0" << -5000;
        QTest::newRow("infinity is ignored") << std::numeric_limits<float>::infinity() << "-50.0" << -5000;
    }

    void setVolumeIsQuiet()
    {
        QFETCH(float, value);
        QFETCH(QString, shown);
        QFETCH(int, position);
        WidgetMainValume_2 bar(nullptr);
        SentRequests out(&bar);
        // The rows for ignored values expect -50.0 afterwards, which proves something only if the
        // bar starts there.
        QCOMPARE(bar.volumeEdit()->text(), QStringLiteral("-50.0"));
        bar.setVolume(value);
        // The repeat checks that setting the same value again, clamped or not, changes nothing and
        // stays quiet.
        bar.setVolume(value);
        QVERIFY(out.sent.isEmpty());
        QCOMPARE(bar.volumeEdit()->text(), shown);
        QCOMPARE(bar.volumeSlider()->position(), position);
        QCOMPARE(bar.volume(), position / 100.0f);
    }

    void muteSwitch()
    {
        WidgetMainValume_2 bar(nullptr);
        SentRequests out(&bar);
        // The bar is never shown, so isVisible() would be false for every child. isVisibleTo()
        // tells whether the switch itself is hidden.
        QVERIFY(!bar.muteSwitch()->isVisibleTo(&bar));
        bar.setMuteState(1);
        QCOMPARE(int(bar.muteState()), 1);
        // 5 is neither on nor off and leaves the state at 1, so the click below goes from 1 to 0
        // and writes 0 to module 13.
        bar.setMuteState(5);
        QCOMPARE(int(bar.muteState()), 1);
        QVERIFY(out.sent.isEmpty());
        bar.muteSwitch()->click();
        QCOMPARE(out.bytes(), (QList<QPair<int, int>>{{13, 0}}));
        QCOMPARE(out.sent.first().payloadType, 2);
    }

    void viewAndLanguage()
    {
        WidgetMainValume_2 bar(nullptr);
        bar.setInputAndOutput(true);
        // The casts give the list one element type, since the controls are of different classes.
        // The link label is checked apart because it stays enabled.
        for (QWidget* w : {static_cast<QWidget*>(bar.captionLabel()), static_cast<QWidget*>(bar.volumeSlider()),
                           static_cast<QWidget*>(bar.volumeEdit()), static_cast<QWidget*>(bar.muteSwitch())})
            QVERIFY(!w->isEnabled());
        QVERIFY(bar.linkLabel()->isEnabled());
        bar.setInputAndOutput(false);
        QVERIFY(bar.volumeSlider()->isEnabled());
        bar.retranslate(2);
        QCOMPARE(bar.captionLabel()->text(), QStringLiteral("Мастер"));
        // Language 3 leaves the caption as language 2 set it, so the text is neither emptied nor
        // replaced.
        bar.retranslate(3);
        QCOMPARE(bar.captionLabel()->text(), QStringLiteral("Мастер"));
        QList<QWidget*> focus;
        bar.appendFocusWidgets(focus);
        QCOMPARE(focus, QList<QWidget*>{bar.volumeEdit()});
    }
};

QTEST_MAIN(TestMasterVolume)
#include "test_master_volume.moc"
