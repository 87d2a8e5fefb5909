// The whole window against an amplifier that does only what the protocol
// promises: two-byte acknowledgements, data replies whose header bytes are
// zero. It connects, reads everything into the pages and holds the
// heartbeat, with no box for a lost link.
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "device/DeviceLinkStartup.h"
#include "device/protocol/OutputChannelRecord.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/PushButtonConnect.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <memory>

class TestWindowMinimalLink : public QObject {
    Q_OBJECT

    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::shared_ptr<SimulatedAmplifier> m_amp;
    std::unique_ptr<RV279_MainWindow> m_window;
    QTimer m_closer;
    QStringList m_boxes;

    static float gainOf(int ch) { return -1.5f * float(ch); }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_hid = SimulatedHidBackend::install();
        m_amp = m_hid->plugAmplifier();
        m_amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        {
            QMutexLocker lock(&m_amp->lock());
            for (int ch = 1; ch <= 6; ++ch) {
                OutputChannelRecord r;
                r.gain = gainOf(ch);
                m_amp->state().outputs[ch] = QByteArray(reinterpret_cast<const char*>(&r), OutputChannelRecord::kSize);
            }
        }
        DeviceLinkStartup::start();
        m_window = std::make_unique<RV279_MainWindow>();
        QCOMPARE(DeviceLinkStartup::wireWindow(m_window.get()), 4);
        connect(&m_closer, &QTimer::timeout, this, [this]() {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                QString text;
                for (QLabel* l : d->findChildren<QLabel*>())
                    text += l->text() + ' ';
                m_boxes << text;
                d->reject();
            }
        });
        m_closer.start(100);
        m_window->show();
    }

    void cleanupTestCase() { WholeWindow::tearDown(m_closer, m_window, m_amp); }

    void connectsReadsAndHoldsTheHeartbeat()
    {
        WidgetTitle_2* title = m_window->titleBar();
        QTRY_VERIFY_WITH_TIMEOUT(title->connectButton()->isEnabled(), 5000);
        title->connectButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 15000);
        WidgetChannel_2* strips = m_window->bottomBar()->channels();
        for (int ch = 1; ch <= 6; ++ch)
            QTRY_COMPARE_WITH_TIMEOUT(strips->channelGain(ch), gainOf(ch), 15000);
        // Five heartbeat ticks, each one read answered. A read is written
        // again only as the retry of one whose reply was never taken (a
        // loaded machine may read it late); one taken and then sent again
        // was a reply the link failed to match.
        auto beats = [this]() {
            QList<qint64> at;
            for (const SimulatedAmplifier::Received& r : m_amp->received())
                if (r.frame.addressHi == 0x00 && r.frame.addressLo == 0x15)
                    at << r.atMs;
            return at;
        };
        const int before = beats().size();
        QTRY_VERIFY_WITH_TIMEOUT(beats().size() >= before + 5, 15000);
        const QList<qint64> at = beats();
        const QList<qint64> taken = m_amp->repliesTakenAt();
        // Beats are 400 ms apart by the timer, but a write that came late
        // brings the next one nearer; a retry follows within a reply window
        // or two.
        for (int i = 1; i < at.size(); ++i) {
            if (at[i] - at[i - 1] > 250)
                continue;
            const bool answered = std::any_of(taken.begin(), taken.end(),
                                              [&](qint64 t) { return t >= at[i - 1] && t < at[i]; });
            QVERIFY2(!answered, qPrintable(QString("a heartbeat read answered at %1 ms was written again at %2 ms")
                                               .arg(at[i - 1]).arg(at[i])));
        }
        QVERIFY(title->isConnected());
        for (const QString& box : qAsConst(m_boxes))
            QVERIFY2(!box.contains(QString::fromUtf8("超时")) && !box.contains(QString::fromUtf8("失败"))
                         && !box.contains("timeout", Qt::CaseInsensitive) && !box.contains("fail", Qt::CaseInsensitive),
                     qPrintable(box));
        QCOMPARE(m_amp->badChecksumCount(), 0);
    }
};

QTEST_MAIN(TestWindowMinimalLink)
#include "test_window_minimal_link.moc"
