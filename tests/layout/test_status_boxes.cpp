// The window's status boxes against the simulated amplifier, at 1200 x 700
// and 1800 x 1050 in English and Russian. While the amplifier is gone every
// 2-second reconnect fails: one box stays on screen through the retries,
// taking each one's news at one width. Once the amplifier is back, the
// "Transmitting data..." box opens centred over the window, as the status
// boxes do.
#include "app/Language.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/DeviceLinkStartup.h"
#include "mainwindow/RV279_MainWindow.h"
#include "mainwindow/WidgetTitle_2.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "tests/mainwindow/WindowBoxes.h"
#include "tests/support/SimulatedAmplifier.h"
#include "tests/support/SimulatedHidBackend.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonConnect.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace {
// Retries watched with the failure box on screen.
constexpr int kRetries = 3;
using WindowBoxes::isTransferBox;
using WindowBoxes::textOf;
}  // namespace

class TestStatusBoxes : public QObject {
    Q_OBJECT

    std::shared_ptr<SimulatedHidBackend> m_hid;
    std::shared_ptr<SimulatedAmplifier> m_amp;
    std::unique_ptr<RV279_MainWindow> m_window;
    QTimer m_dataErrorCloser;

    // The amplifier stops answering and its node, still listed, can no
    // longer be opened: every reconnect fails, by a time-out or as not found.
    void setAmplifierGone(bool gone)
    {
        m_amp->setSilent(gone);
        m_hid->setAccessDenied(m_hid->pathOf(m_amp), gone);
    }

    // The window's status boxes on screen: its own modal or passing boxes,
    // not the data-error question nor the transfer box.
    QList<QWidget*> statusBoxes() const
    {
        QList<QWidget*> out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<DialogReset*>(t) && t->isVisible() && t->parentWidget() == m_window.get()
                && t != m_window->dataErrorDialog() && !isTransferBox(t))
                out << t;
        return out;
    }

    // The transfer box may be up for a moment only (the full read is quick).
    using ShowWatch = WindowBoxes::TransferBoxWatch;

    void setView(int width, int language)
    {
        RV279_MainWindow* w = m_window.get();
        if (w->language() != LANGUAGE_NUM(language)) {
            if (language == LANGUAGE_RUSSIAN)
                w->titleBar()->on_action_7();
            else
                w->titleBar()->on_action_6();
        }
        w->resize(width, width * 7 / 12);
        // Its centre away from the screen's, yet where a box centred on it
        // fits the screen whole (the window system keeps boxes on screen).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint centre = screen.center() - QPoint(screen.width() / 16, screen.height() / 6);
        w->move(centre - QPoint(w->width() / 2, w->height() / 2));
        QTest::qWait(50);
    }

    // Connected, shown at that size and language, the connected box of the
    // last reconnect gone.
    bool connectedInView(int width, int language)
    {
        WidgetTitle_2* title = m_window->titleBar();
        if (!QTest::qWaitFor([title]() { return title->isConnected(); }, 20000))
            return false;
        setView(width, language);
        return QTest::qWaitFor([this]() { return statusBoxes().isEmpty(); }, 10000);
    }

    // The news of a reconnect that found no amplifier.
    static QString failureText(int language)
    {
        return language == LANGUAGE_RUSSIAN ? QString::fromUtf8("Ошибка при подключении устройства!")
                                            : QCoreApplication::translate("RV279_MainWindow", "连接设备失败!");
    }

    static QString where(const QRect& r)
    {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // Where a box opens, against the window's centre. Centred over a
    // frameless parent, a box stands where it would below a title bar of
    // the usual size: up to 10 px left and 40 px higher.
    QString offCentre(const QWidget* box) const
    {
        const QPoint off = box->frameGeometry().center() - m_window->frameGeometry().center();
        if (off.x() >= -11 && off.x() <= 1 && off.y() >= -41 && off.y() <= 1)
            return QString();
        return QString("\"%1\" at %2, the window at %3").arg(textOf(box), where(box->frameGeometry()),
                                                             where(m_window->frameGeometry()));
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_hid = SimulatedHidBackend::install();
        m_amp = m_hid->plugAmplifier();
        m_amp->setFirmwareVersion("ZQ-6DSP-V1.0");
        DeviceLinkStartup::start();
        m_window = std::make_unique<RV279_MainWindow>();
        // Connected after the built-in default file has loaded, as a user
        // connects: that file is never sent and leaves no box behind.
        bool defaultLoaded = false;
        QMetaObject::Connection loads = connect(m_window.get(), &RV279_MainWindow::evt_systemFunc, this,
            [&defaultLoaded](SystemData* d, bool) { defaultLoaded = defaultLoaded || d->type == SYSTEM_LOAD_MODE_FILE; },
            Qt::DirectConnection);
        QCOMPARE(DeviceLinkStartup::wireWindow(m_window.get()), 4);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The amplifier's fresh settings ask for a factory reset: declined.
        QObject::connect(&m_dataErrorCloser, &QTimer::timeout, [this]() {
            if (DialogReset* d = m_window->dataErrorDialog())
                if (d->isVisible())
                    d->reject();
        });
        m_dataErrorCloser.start(100);
        WidgetTitle_2* title = m_window->titleBar();
        QVERIFY(QTest::qWaitFor([title]() { return title->connectButton()->isEnabled(); }, 10000));
        QVERIFY(QTest::qWaitFor([&defaultLoaded]() { return defaultLoaded; }, 10000));
        disconnect(loads);
        title->connectButton()->click();
        QVERIFY(QTest::qWaitFor([title]() { return title->isConnected(); }, 20000));
    }

    void cleanupTestCase()
    {
        m_dataErrorCloser.stop();
        DeviceLinkStartup::shutdown();
        m_window.reset();
        m_amp.reset();
        m_hid.reset();
        SimulatedHidBackend::uninstall();
    }

    void oneBoxThroughTheRetriesThenTransferOverTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        for (int width : {1200, 1800})
            for (int language : {int(LANGUAGE_ENGLISH), int(LANGUAGE_RUSSIAN)})
                QTest::newRow(qPrintable(QString("%1 %2").arg(width).arg(language == LANGUAGE_RUSSIAN ? "ru" : "en")))
                    << width << language;
    }
    void oneBoxThroughTheRetriesThenTransferOverTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        RV279_MainWindow* w = m_window.get();
        WidgetTitle_2* title = w->titleBar();
        QVERIFY(connectedInView(width, language));

        // Watched from timers and signals: the failure box runs its own event
        // loop, so nothing here returns until it has closed.
        QList<QPointer<QWidget>> boxes;
        QStringList faults;
        QStringList texts;
        QSet<int> widths;
        int retries = 0;
        bool restored = false;
        ShowWatch transfers;
        auto look = [&]() {
            if (restored)
                return;
            const QList<QWidget*> shown = statusBoxes();
            if (boxes.isEmpty() && shown.isEmpty())
                return;
            if (shown.size() != 1) {
                const QString fault = QString("at retry %1: %2 status boxes on screen").arg(retries).arg(shown.size());
                if (!faults.contains(fault))
                    faults << fault;
                return;
            }
            QWidget* box = shown.first();
            if (!boxes.contains(box)) {
                if (boxes.isEmpty())
                    if (const QString off = offCentre(box); !off.isEmpty())
                        faults << "the status box is not centred over the window: " + off;
                boxes << box;
            }
            widths << box->width();
            if (!texts.contains(textOf(box)))
                texts << textOf(box);
        };
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, look);
        sampler.start(50);
        QMetaObject::Connection pressed = connect(title->connectButton(), &QAbstractButton::clicked, [&]() {
            look();
            if (boxes.isEmpty() || restored || ++retries < kRetries)
                return;
            restored = true;
            setAmplifierGone(false);
        });
        setAmplifierGone(true);
        QVERIFY2(QTest::qWaitFor([&]() { return restored && title->isConnected(); }, 60000),
                 qPrintable(QString("%1 retries, connected %2").arg(retries).arg(title->isConnected())));
        disconnect(pressed);
        sampler.stop();

        if (boxes.size() != 1)
            faults << QString("%1 status boxes one after another: %2").arg(boxes.size()).arg(texts.join("; "));
        if (widths.size() != 1) {
            QStringList seen;
            for (int x : widths)
                seen << QString::number(x);
            faults << QString("its widths %1 for %2").arg(seen.join(", "), texts.join("; "));
        }
        // It told the retries' news: the amplifier was not found.
        const QString notFound = failureText(language);
        if (texts.isEmpty() || !texts.last().contains(notFound))
            faults << "its last news: " + texts.join("; ");

        // A preset stored as the preset dialog stores it: the transfer box
        // opens. Where it opened it stays once hidden.
        qApp->installEventFilter(&transfers);
        title->on_SaveModeClick(1);
        QVERIFY(QTest::qWaitFor([&]() { return !transfers.shown.isEmpty(); }, 5000));
        qApp->removeEventFilter(&transfers);
        QWidget* transfer = transfers.shown.first();
        QVERIFY(transfer);
        if (const QString off = offCentre(transfer); !off.isEmpty())
            faults << "the transfer box is not centred over the window: " + off;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The failure's news reaches the user two ways: on a lost link, in the
    // time-out box on screen updated in place by the retries, and in a box
    // of its own when Connect is pressed while the amplifier is gone. Its
    // box has one width either way, and its title one font, the one a box
    // is first shown with.
    void failureBoxLooksTheSameEitherWay_data() { oneBoxThroughTheRetriesThenTransferOverTheWindow_data(); }
    void failureBoxLooksTheSameEitherWay()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        WidgetTitle_2* title = m_window->titleBar();
        QVERIFY(connectedInView(width, language));
        const QString failed = failureText(language);

        // The box's width and its title's font, by the way it was reached
        // and the news it shows; taken from a timer, as each box runs its
        // own event loop.
        enum Way { LostLink, ConnectPressed, Done };
        Way way = LostLink;
        QMap<QString, QString> looks;
        auto look = [&]() {
            const QList<QWidget*> shown = statusBoxes();
            if (way == Done || shown.size() != 1)
                return;
            auto* box = qobject_cast<DialogReset*>(shown.first());
            Label* heading = box->titleLabel();
            heading->ensurePolished();
            const QFontInfo font(heading->font());
            const QString news = textOf(box).remove(heading->text().trimmed()).remove(" | ").trimmed();
            const QString key = QString("%1, \"%2\"").arg(way == LostLink ? "lost link" : "Connect pressed", news);
            if (!looks.contains(key))
                looks.insert(key, QString("box %1 wide, title %2 px weight %3")
                                      .arg(box->width()).arg(font.pixelSize()).arg(font.weight()));
            if (news != failed)
                return;
            // Closed as a user closes it; Connect pressed while still gone.
            box->reject();
            if (way == LostLink) {
                way = ConnectPressed;
                QTimer::singleShot(0, title->connectButton(), [title]() { title->connectButton()->click(); });
            } else {
                way = Done;
            }
        };
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, look);
        sampler.start(20);
        setAmplifierGone(true);
        const bool seen = QTest::qWaitFor([&]() { return way == Done; }, 60000);
        sampler.stop();
        setAmplifierGone(false);
        QVERIFY(QTest::qWaitFor([title]() { return title->isConnected(); }, 30000));

        QStringList all;
        for (auto it = looks.cbegin(); it != looks.cend(); ++it)
            all << it.key() + ": " + it.value();
        QVERIFY2(seen, qPrintable("the failure was not shown both ways: " + all.join("; ")));
        const QString lost = looks.value(QString("lost link, \"%1\"").arg(failed));
        const QString pressed = looks.value(QString("Connect pressed, \"%1\"").arg(failed));
        QVERIFY2(!lost.isEmpty() && lost == pressed, qPrintable(all.join("\n")));
        // The box updated in place keeps the look it was first shown with.
        QSet<QString> lostLooks;
        for (auto it = looks.cbegin(); it != looks.cend(); ++it)
            if (it.key().startsWith("lost link"))
                lostLooks.insert(it.value());
        QVERIFY2(lostLooks.size() == 1, qPrintable(all.join("\n")));
    }
};

QTEST_MAIN(TestStatusBoxes)
#include "test_status_boxes.moc"
