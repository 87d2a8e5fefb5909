// The band read-out under the EQ graph and its Q arrows belong to the lit
// marker: the real window on the device link, the simulated amplifier behind
// it. A band is selected by a click on its marker; after a switch to another
// channel and back, and after an unplug and the reconnect, the read-out and
// the arrows are on screen exactly when a marker of the page is lit, and then
// they are that marker's.
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "widgets/Label.h"
#include "widgets/PushButtonChannel.h"

#include <QtTest>
#include <memory>

namespace {
constexpr int kChannel = 3;
constexpr int kBand = 18;  // 1000 Hz
}  // namespace

class TestWindowReadout : public QObject {
    Q_OBJECT

    WholeWindow::Rig m_rig;

    RV279_MainWindow* w() const { return m_rig.window.get(); }
    WidgetOnPainting* graph(int ch) const { return w()->page(ch)->curve()->paintingWidget(); }

    void select(int ch) { WholeWindow::selectChannel(w(), ch); }

    // The connected box has gone and the window has the keyboard again.
    void waitForTheWindow()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!w()->connectResultDialog() && !QApplication::activeModalWidget(), 10000);
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
    }

    // Every reply and timer of the steps before has been taken in.
    void settle() { m_rig.sync(); }

    // Empty when the page's read-out and arrows are shown exactly with a lit
    // marker, and then for it.
    QString readoutFault(int ch) const
    {
        WidgetOnPainting* g = graph(ch);
        InfoShowGroup* info = g->infoGroup();
        PushButtonEQ* lit = nullptr;
        for (PushButtonEQ* m : g->markers())
            if (m->isHighlighted() && m->isVisible())
                lit = m;
        const bool shown = info->label()->isVisible();
        const bool arrows = info->leftButton()->isVisible() || info->rightButton()->isVisible();
        if (!lit && (shown || arrows))
            return QString("CH%1: \"%2\" shown (arrows %3) and no marker lit")
                .arg(ch).arg(info->label()->text()).arg(arrows);
        if (lit && !(shown && info->leftButton()->isVisible() && info->rightButton()->isVisible()))
            return QString("CH%1: marker %2 lit, read-out %3, arrows %4")
                .arg(ch).arg(lit->key()).arg(shown).arg(arrows);
        if (lit && info->selectedMarker() != lit)
            return QString("CH%1: marker %2 lit, the read-out is marker %3's")
                .arg(ch).arg(lit->key()).arg(info->selectedMarker() ? info->selectedMarker()->key() : -1);
        return QString();
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_rig.open(this);
        waitForTheWindow();
    }

    void cleanupTestCase() { m_rig.close(); }

    void readoutOnlyWithALitMarker_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("other");
        for (int width : {1200, 1800})
            for (int other : {1, 2})
                QTest::addRow("%d, to CH%d and back", width, other) << width << other;
    }

    void readoutOnlyWithALitMarker()
    {
        QFETCH(int, width);
        QFETCH(int, other);
        w()->resize(width, width * 7 / 12);
        QTRY_COMPARE(w()->width(), width);
        select(kChannel);
        settle();  // the new size laid out
        PushButtonEQ* marker = graph(kChannel)->marker(kBand);
        QVERIFY(marker && marker->isVisible());
        QTest::mouseClick(marker, Qt::LeftButton, Qt::NoModifier, marker->rect().center());
        QTRY_VERIFY(marker->isHighlighted());
        settle();
        QCOMPARE(graph(kChannel)->infoGroup()->selectedMarker(), marker);
        QVERIFY2(graph(kChannel)->infoGroup()->label()->isVisible(), "no read-out for the clicked marker");
        QVERIFY2(readoutFault(kChannel).isEmpty(), qPrintable(readoutFault(kChannel)));

        select(other);
        settle();
        QVERIFY2(readoutFault(other).isEmpty(), qPrintable(readoutFault(other)));
        select(kChannel);
        settle();
        QVERIFY2(readoutFault(kChannel).isEmpty(), qPrintable(readoutFault(kChannel)));

        // Selected again, then the amplifier is unplugged and plugged in.
        QTest::mouseClick(marker, Qt::LeftButton, Qt::NoModifier, marker->rect().center());
        QTRY_VERIFY(marker->isHighlighted());
        WidgetTitle_2* title = w()->titleBar();
        m_rig.hid->unplug(m_rig.amp);
        QTRY_VERIFY_WITH_TIMEOUT(w()->reconnectArmed() && !title->isConnected(), 15000);
        QVERIFY2(readoutFault(kChannel).isEmpty(), qPrintable("unplugged: " + readoutFault(kChannel)));
        m_rig.amp = m_rig.hid->plugAmplifier();
        m_rig.amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(WholeWindow::sawRead(*m_rig.amp, 0x04, 0x00), 15000);
        waitForTheWindow();
        settle();
        QVERIFY2(readoutFault(kChannel).isEmpty(), qPrintable("plugged in again: " + readoutFault(kChannel)));
        select(other);
        select(kChannel);
        settle();
        QVERIFY2(readoutFault(kChannel).isEmpty(), qPrintable("after the reconnect and a switch: " + readoutFault(kChannel)));
    }
};

QTEST_MAIN(TestWindowReadout)
#include "test_window_readout.moc"
