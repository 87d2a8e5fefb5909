// The delay picture: the six speaker delays from the listener's place, the
// marker dragged within the picture and the burst at its release.
#include "pages/delayroute/PushButtonCar.h"
#include "pages/delayroute/WidgetDelayPic.h"
#include "tests/pages/delayroute/PageTestSetup.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {
// Delivers one event synchronously at a global position. The local point is worked out anew for
// each event, because the marker moves under the pointer between them.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& screen)
{
    const QPointF local = w->mapFromGlobal(screen);
    // On release the left button is the cause but no longer part of the held buttons, as Qt
    // reports the state after the event.
    QMouseEvent e(type, local, local, QPointF(screen), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Keeps one delay per channel from the reports whose third argument equals ctrl; a later report
// overwrites an earlier one.
QMap<int, float> lastDelays(const QSignalSpy& spy, bool ctrl)
{
    QMap<int, float> out;
    for (const QList<QVariant>& args : spy)
        if (args.at(2).toBool() == ctrl)
            out[args.at(0).toInt()] = args.at(1).toFloat();
    return out;
}
}  // namespace

class TestDelayPicture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadPageResources(); }

    void firstPaint()
    {
        WidgetDelayPic pic;
        QSignalSpy spy(&pic, &WidgetDelayPic::evt_delayMoveChanged);
        pic.grab();
        QCOMPARE(pic.listener(), QPoint(47, 73));
        // The diagonal of the 94 x 147 picture: sqrt(8836 + 21609) = 174.485.
        QVERIFY(std::fabs(pic.diagonal() - 174.48) < 0.01);
        QCOMPARE(spy.size(), 6);
        const QList<int> order = {1, 3, 5, 2, 4, 6};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(spy.at(i).at(0).toInt(), order[i]);
        const QMap<int, float> d = lastDelays(spy, false);
        // A delay is 20 less 20 times the speaker's distance over the diagonal. Channel 1 at (0,
        // 0) is 86.82 away from (47, 73), giving 20 - 9.952 = 10.048; channel 3 is 47 away at the
        // side, giving 14.613.
        const float expected[] = {10.048f, 10.048f, 14.613f, 14.613f, 9.952f, 9.952f};
        for (int id = 1; id <= 6; ++id)
            QVERIFY2(std::fabs(d[id] - expected[id - 1]) < 1e-3f, qPrintable(QString::number(d[id])));
    }

    void dragToTheCornerAndRelease()
    {
        WidgetDelayPic pic;
        pic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pic));
        PushButtonCar* marker = pic.marker();
        QSignalSpy spy(&pic, &WidgetDelayPic::evt_delayMoveChanged);
        QSignalSpy moved(marker, &PushButtonCar::evt_buttonMoved);
        // Point (7, 7) is the marker's centre: with the listener at (47, 73) its top left corner
        // stands at (40, 66).
        const QPoint start = marker->mapToGlobal(QPoint(7, 7));
        sendMouse(marker, QEvent::MouseButtonPress, start);
        sendMouse(marker, QEvent::MouseMove, start + QPoint(-47, -73));
        QCOMPARE(pic.listener(), QPoint(0, 0));
        // Beyond the picture the centre stops at the edge.
        sendMouse(marker, QEvent::MouseMove, start + QPoint(-400, -400));
        QCOMPARE(moved.last().at(0).toInt(), 0);
        QCOMPARE(moved.last().at(1).toInt(), 0);
        sendMouse(marker, QEvent::MouseMove, start + QPoint(400, 900));
        QCOMPARE(moved.last().at(0).toInt(), 94);
        QCOMPARE(moved.last().at(1).toInt(), 147);
        sendMouse(marker, QEvent::MouseMove, start + QPoint(-47, -73));
        // Lets the painting due after the drag happen now, since painting can report delays too
        // and those would be counted with the burst of the release.
        pic.grab();
        spy.clear();
        sendMouse(marker, QEvent::MouseButtonRelease, start + QPoint(-47, -73));
        QCOMPARE(spy.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(spy.at(i).at(0).toInt(), i + 1);
            QVERIFY(spy.at(i).at(2).toBool());
        }
        // With the listener at (0, 0), channel 1 is at distance 0 and gets the full 20, while
        // channel 6 is a whole diagonal away and gets 0. The seventh report carries 0.
        QVERIFY(std::fabs(spy.at(0).at(1).toFloat() - 20.0f) < 1e-4f);
        QVERIFY(std::fabs(spy.at(5).at(1).toFloat()) < 1e-4f);
        QCOMPARE(spy.at(6).at(1).toFloat(), 0.0f);
    }

    void releaseWithoutPressSaysNothing()
    {
        WidgetDelayPic pic;
        QSignalSpy spy(&pic, &WidgetDelayPic::evt_delayMoveChanged);
        pic.on_buttonUp();
        QCOMPARE(spy.size(), 0);
        pic.on_buttonDown();
        // Clearing the drag between press and release cancels the burst, just as a release with no
        // press gives none.
        pic.clearDragging();
        pic.on_buttonUp();
        QCOMPARE(spy.size(), 0);
    }

    void recentre()
    {
        WidgetDelayPic pic;
        pic.on_buttonMoved(3, 4);
        pic.recentreListener();
        QCOMPARE(pic.listener(), QPoint(47, 73));
        QCOMPARE(pic.marker()->pos(), QPoint(40, 66));
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc file has to be included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDelayPicture)
#include "test_delay_picture.moc"
