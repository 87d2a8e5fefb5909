// The band read-out under the EQ graph and its Q arrows in the real window on
// the device link, the simulated amplifier behind it. The read-out keeps the
// band the user selected: a light released, a channel switch and back, a
// resize and a language switch leave it at that band's marker; a Connect's
// full read hides it and selects the last band it reports, which the next
// resize shows with the values read. The arrows lie above every marker: at
// every Q they are seen whole and take the mouse where their glyph is drawn;
// around the glyph the marker beneath shows and takes the click.
#include "app/Language.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/protocol/OutputChannelRecord.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/RV279_MainWindow.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetTop_2.h"
#include "tests/mainwindow/WholeWindowLink.h"
#include "tests/mainwindow/WholeWindowSetup.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonChannel.h"

#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace {
constexpr int kChannel = 3;
constexpr int kBand = 18;  // 1000 Hz

constexpr float kIsoBands[31] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                                 250,  315,  400,   500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                                 3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

// A flat output: every band at 0 dB and Q 4.3 on the standard frequencies.
QByteArray flatOutput(int ch)
{
    OutputChannelRecord r;
    r.routeMask = 1u << (ch - 1);
    for (int i = 0; i < 31; ++i) {
        r.bands[i].frequency = kIsoBands[i];
        r.bands[i].gainCode = 120;
        r.bands[i].qCode = 43;
    }
    r.hpf = {20.0f, 4, 1, 0};
    r.lpf = {20000.0f, 4, 1, 0};
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

QString where(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The arrow as it draws itself, on nothing. (A masked widget renders its
// mask's bounding box at the offset given.)
QImage ownDrawing(QWidget* arrow)
{
    QImage img(arrow->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QPoint at = arrow->mask().isEmpty() ? QPoint() : arrow->mask().boundingRect().topLeft();
    arrow->render(&img, at, QRegion(), QWidget::RenderFlags());
    return img;
}
}  // namespace

class TestWindowReadout : public QObject {
    Q_OBJECT

    WholeWindow::Rig m_rig;

    RV279_MainWindow* w() const { return m_rig.window.get(); }
    WidgetOnPainting* graph(int ch) const { return w()->page(ch)->curve()->paintingWidget(); }
    // The channel a case looks at.
    int m_ch = kChannel;
    InfoShowGroup* info() const { return graph(m_ch)->infoGroup(); }
    PushButtonEQ* marker(int key = kBand) const { return graph(m_ch)->marker(key); }
    WidgetCurveConfig* bands() const { return w()->page(m_ch)->curveConfig(); }
    const CurveInfo* band(int key = kBand) const { return CurveDataManager::instance()->bandInfo(m_ch, key); }

    void select(int ch) { WholeWindow::selectChannel(w(), ch); }

    void view(int width, LANGUAGE_NUM language)
    {
        if (w()->language() != language) {
            if (language == LANGUAGE_RUSSIAN)
                w()->titleBar()->on_action_7();
            else
                w()->titleBar()->switchToEnglish();
            QTRY_COMPARE(w()->language(), language);
        }
        if (w()->width() != width) {
            w()->resize(width, width * 7 / 12);
            QTRY_COMPARE(w()->width(), width);
        }
        settle();
    }

    // The connected box has gone and the window has the keyboard again.
    void waitForTheWindow()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!w()->connectResultDialog() && !QApplication::activeModalWidget(), 10000);
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
    }

    // Every reply and timer of the steps before has been taken in.
    void settle() { m_rig.sync(); }

    // The window's full read, as after a connect.
    void readAll()
    {
        m_rig.amp->clearLog();
        auto* read = new SystemData;
        read->type = SYSTEM_READ_ALL_MODULES;
        emit w()->evt_systemFunc(read, false);
        QTRY_VERIFY_WITH_TIMEOUT(WholeWindow::sawRead(*m_rig.amp, 0x04, 0x00), 15000);
        settle();
    }

    // A band of an output as the amplifier holds it, changed.
    void changeAmplifierBand(int ch, int key, const std::function<void(EqBandEntry&)>& change)
    {
        QMutexLocker lock(&m_rig.amp->lock());
        QByteArray& bytes = m_rig.amp->state().outputs[ch];
        OutputChannelRecord r;
        std::memcpy(&r, bytes.constData(), sizeof r);
        change(r.bands[key - 1]);
        bytes = QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
    }

    // Band 18 of the shown page selected by a click on its marker.
    void clickMarker()
    {
        QVERIFY(marker() && marker()->isVisible());
        QTest::mouseClick(marker(), Qt::LeftButton, Qt::NoModifier, marker()->rect().center());
        QTRY_COMPARE(bands()->litBand(), kBand);
        QCOMPARE(graph(m_ch)->selectedMarker(), marker());
        settle();
    }

    // The writes of band 18 on the wire since the log was cleared.
    QList<QByteArray> bandWrites() const
    {
        QList<QByteArray> out;
        for (const AmplifierFrame& f : m_rig.amp->frames())
            if (f.command == CMD_WRITE && f.addressHi == kChannel && f.addressLo == CH_EQ_BAND + kBand - 1)
                out.append(f.payload);
        return out;
    }

    // Empty when the read-out and both arrows are shown for band `key`, the
    // text its values in the window's language, the arrows on its row on
    // either side of it and the text right above or below it.
    QString readoutFault(const QString& when, int key = kBand) const
    {
        const PushButtonEQ* m = marker(key);
        const CurveInfo* b = band(key);
        const QRect mr = m->geometry();
        const QRect label = info()->label()->geometry();
        const QRect left = info()->leftButton()->geometry();
        const QRect right = info()->rightButton()->geometry();
        const bool russian = w()->language() == LANGUAGE_RUSSIAN;
        const QString text = info()->label()->text();
        const QString start = QString("F:%1%2").arg(double(b->freq), 0, 'f', 0)
                                  .arg(russian ? QString::fromUtf8("Гц") : QString("Hz"));
        const QString gain = QString("G:%1%2").arg(double(b->gain), 0, 'f', 1)
                                 .arg(russian ? QString::fromUtf8("дБ") : QString("dB"));
        QStringList faults;
        if (info()->selectedMarker() != m)
            faults << QString("the read-out is marker %1's")
                          .arg(info()->selectedMarker() ? info()->selectedMarker()->key() : -1);
        if (!info()->label()->isVisible() || !info()->leftButton()->isVisible() || !info()->rightButton()->isVisible())
            faults << QString("read-out %1, arrows %2 %3").arg(info()->label()->isVisible())
                          .arg(info()->leftButton()->isVisible()).arg(info()->rightButton()->isVisible());
        if (!text.startsWith(start) || !text.contains(gain)
            || !text.endsWith(QString("Q:%1").arg(double(b->q), 0, 'f', 1)))
            faults << QString("it reads \"%1\" for %2 Hz, %3 dB, Q %4").arg(text).arg(b->freq).arg(b->gain).arg(b->q);
        if (left.y() != mr.y() || right.y() != mr.y() || left.right() >= mr.left() || right.left() <= mr.right())
            faults << QString("arrows at %1 and %2 beside the marker at %3").arg(where(left), where(right), where(mr));
        // Right above or below the marker, or past the row of markers next
        // to it, over its column.
        const int gap = label.bottom() < mr.top() ? mr.top() - label.bottom() - 1 : label.top() - mr.bottom() - 1;
        if (gap < 0 || gap > mr.height() || label.left() > mr.center().x() || label.right() < mr.center().x())
            faults << QString("the text at %1 is not at the marker at %2").arg(where(label), where(mr));
        return faults.isEmpty() ? QString() : when + ": " + faults.join("; ");
    }

    // A press at p in the graph as the window gets it: it goes to whatever
    // lies at p, then the mouse moves by `by` and lets go.
    void dragInWindow(const QPoint& p, const QPoint& by)
    {
        QWindow* window = w()->windowHandle();
        const QPoint at = graph(kChannel)->mapTo(w(), p);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(window, at + by * i / 3);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at + by);
    }

    void clickInWindow(const QPoint& p)
    {
        QTest::mouseClick(w()->windowHandle(), Qt::LeftButton, Qt::NoModifier, graph(kChannel)->mapTo(w(), p));
    }

    // The arrow drawn whole in the graph, above whatever lies beneath; around
    // its glyph the graph as without it. Counts the marker pixels its box
    // holds.
    QStringList arrowFaults(QWidget* arrow, const QImage& with, const QImage& without, int* markerPixels) const
    {
        QStringList faults;
        const QImage own = ownDrawing(arrow);
        const QRect box = arrow->geometry();
        int covered = 0;
        int changed = 0;
        QRect glyph;  // its light pixels
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const QPoint p = box.topLeft() + QPoint(x, y);
                const QRgb mine = own.pixel(x, y);
                if (qAlpha(mine) == 255 && with.pixel(p) != mine)
                    ++covered;
                else if (qAlpha(mine) == 0 && with.pixel(p) != without.pixel(p))
                    ++changed;
                if (qAlpha(mine) > 128 && qGray(mine) > 150)
                    glyph |= QRect(x, y, 1, 1);
            }
        // A glyph that grows with the window.
        if (glyph.height() * 2 < arrow->height())
            faults << QString("a glyph %1 px high in a button %2 px high").arg(glyph.height()).arg(arrow->height());
        for (PushButtonEQ* m : graph(kChannel)->markers())
            if (m != marker() && m->isVisible())
                *markerPixels += (m->geometry() & box).width() * (m->geometry() & box).height();
        if (covered)
            faults << QString("%1 of the arrow's glyph pixels at %2 are covered").arg(covered).arg(where(box));
        if (changed)
            faults << QString("%1 pixels around the arrow's glyph at %2 hide what lies beneath").arg(changed).arg(where(box));
        return faults;
    }

private slots:
    void initTestCase()
    {
        WholeWindow::setUp();
        m_rig.open(this);
        waitForTheWindow();
        // The amplifier holds flat outputs, read in as after a connect.
        {
            QMutexLocker lock(&m_rig.amp->lock());
            for (int ch = 1; ch <= AmplifierState::OUTPUT_CHANNELS; ++ch)
                m_rig.amp->state().outputs[ch] = flatOutput(ch);
        }
        readAll();
        QCOMPARE(band()->freq, 1000.0f);
        QCOMPARE(band()->gain, 0.0f);
    }

    void cleanupTestCase() { m_rig.close(); }
    void init() { m_ch = kChannel; }

    // A light released (Enter in the band's gain edit, the focus taken by a
    // channel switch) ends the marker's light, not the selection: the
    // read-out stays with band 18 and shows what was entered.
    void readoutStaysWithTheSelection_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("other");
        for (int width : {1200, 1800})
            for (int other : {1, 2})
                QTest::addRow("%d, to CH%d and back", width, other) << width << other;
    }

    void readoutStaysWithTheSelection()
    {
        QFETCH(int, width);
        QFETCH(int, other);
        view(width, LANGUAGE_ENGLISH);
        select(kChannel);
        settle();
        clickMarker();
        QTRY_VERIFY(marker()->isHighlighted());
        QVERIFY2(readoutFault("clicked").isEmpty(), qPrintable(readoutFault("clicked")));

        LineEditNum* gain = bands()->row(kBand)->gainEdit();
        QTRY_VERIFY(gain->hasFocus());
        const float typed = band()->gain == 2.5f ? -1.5f : 2.5f;
        m_rig.amp->clearLog();
        QTest::keyClicks(gain, QString::number(double(typed)));
        QTest::keyClick(gain, Qt::Key_Return);
        QTRY_VERIFY(!bandWrites().isEmpty());
        settle();
        QCOMPARE(quint8(bandWrites().last().at(4)), quint8(typed * 10 + 120));
        QCOMPARE(band()->gain, typed);
        QVERIFY2(!marker()->isHighlighted(), "Enter leaves the marker lit");
        QVERIFY2(readoutFault("entered").isEmpty(), qPrintable(readoutFault("entered")));
        QVERIFY(info()->label()->text().contains(QString("G:%1dB").arg(double(typed), 0, 'f', 1)));

        select(other);
        settle();
        select(kChannel);
        settle();
        QVERIFY(!marker()->isHighlighted());
        QVERIFY2(readoutFault("switched back").isEmpty(), qPrintable(readoutFault("switched back")));
    }

    // With band 18 selected, a resize and a language switch show its
    // read-out at its marker, also when the band panel had hidden it.
    void readoutBackAtTheSelectedMarker_data()
    {
        QTest::addColumn<bool>("hiddenFirst");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden by the band panel") << true;
    }

    void readoutBackAtTheSelectedMarker()
    {
        QFETCH(bool, hiddenFirst);
        view(1200, LANGUAGE_ENGLISH);
        select(kChannel);
        settle();
        clickMarker();
        QVERIFY2(readoutFault("clicked").isEmpty(), qPrintable(readoutFault("clicked")));
        // The band panel asks the graph to hide its read-out (as a record's
        // end does): the selection stays.
        auto hide = [this]() {
            emit w()->page(kChannel)->curve()->evt_ConfigChanged(9999);
            QVERIFY(!info()->label()->isVisible() && !info()->leftButton()->isVisible());
        };
        if (hiddenFirst)
            hide();
        const QRect at1200 = marker()->geometry();
        view(1800, LANGUAGE_ENGLISH);
        QVERIFY(marker()->geometry() != at1200);
        QVERIFY2(readoutFault("at 1800").isEmpty(), qPrintable(readoutFault("at 1800")));
        if (hiddenFirst)
            hide();
        view(1800, LANGUAGE_RUSSIAN);
        QVERIFY2(readoutFault("in Russian").isEmpty(), qPrintable(readoutFault("in Russian")));
        view(1200, LANGUAGE_ENGLISH);
        QVERIFY2(readoutFault("back at 1200").isEmpty(), qPrintable(readoutFault("back at 1200")));
    }

    // On a flat curve at Q 0.4, 4.3 and 15 the arrows of band 18 reach over
    // the rows of its neighbours (at the ends of the range they lie over
    // their markers): both are seen whole, a press at either's centre
    // reaches it and its drag sets the Q that the read-out shows and the
    // wire carries; a press beside the glyph reaches the marker beneath.
    void qArrowsSeenAndDragged_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("q");
        for (int width : {1200, 1800})
            for (const char* q : {"0.4", "4.3", "15"})
                QTest::addRow("%d, Q %s", width, q) << width << QString(q);
    }

    void qArrowsSeenAndDragged()
    {
        QFETCH(int, width);
        QFETCH(QString, q);
        view(width, LANGUAGE_ENGLISH);
        select(kChannel);
        settle();
        clickMarker();
        // Flat: band 18 back at 0 dB, as the amplifier holds the others.
        LineEditNum* gain = bands()->row(kBand)->gainEdit();
        QTRY_VERIFY(gain->hasFocus());
        QTest::keyClicks(gain, "0");
        QTest::keyClick(gain, Qt::Key_Return);
        QTRY_COMPARE(band()->gain, 0.0f);
        for (PushButtonEQ* m : graph(kChannel)->markers())
            if (m->key() <= 31)
                QCOMPARE(CurveDataManager::instance()->bandInfo(kChannel, m->key())->gain, 0.0f);
        clickMarker();
        LineEditNum* qEdit = bands()->qEdit(kBand);
        QVERIFY(qEdit->isVisible());
        qEdit->setFocus();
        qEdit->clear();
        QTest::keyClicks(qEdit, q);
        QTest::keyClick(qEdit, Qt::Key_Return);
        QTRY_COMPARE(band()->q, q.toFloat());
        clickMarker();
        QVERIFY2(readoutFault("Q " + q).isEmpty(), qPrintable(readoutFault("Q " + q)));

        PushButtonQ* left = info()->leftButton();
        PushButtonQ* right = info()->rightButton();
        const QImage with = graph(kChannel)->grab().toImage();
        left->hide();
        right->hide();
        const QImage without = graph(kChannel)->grab().toImage();
        left->show();
        right->show();
        QCOMPARE(with.devicePixelRatio(), 1.0);
        QStringList faults;
        int markerPixels = 0;
        for (PushButtonQ* a : {left, right}) {
            faults << arrowFaults(a, with, without, &markerPixels);
            const QPoint centre = a->geometry().center();
            if (graph(kChannel)->childAt(centre) != a)
                faults << QString("at the arrow's centre %1,%2 lies %3").arg(centre.x()).arg(centre.y())
                              .arg(graph(kChannel)->childAt(centre) ? graph(kChannel)->childAt(centre)->metaObject()->className()
                                                                     : "nothing");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        if (q != "4.3")
            QVERIFY2(markerPixels > 0, "the arrows lie over no marker: the case shows nothing");

        // Beside the glyph, over a neighbour's marker, a click is the marker's.
        const QPoint leftWas = left->pos();
        bool besideClicked = false;
        for (PushButtonQ* a : {left, right}) {
            const QImage own = ownDrawing(a);
            for (PushButtonEQ* m : graph(kChannel)->markers()) {
                const QRect under = m->geometry() & a->geometry();
                if (besideClicked || m == marker() || !m->isVisible() || !under.isValid())
                    continue;
                QPoint beside(-1, -1);
                for (int y = under.top(); y <= under.bottom() && beside.x() < 0; ++y)
                    for (int x = under.left(); x <= under.right(); ++x)
                        if (qAlpha(own.pixel(QPoint(x, y) - a->pos())) == 0) {
                            beside = QPoint(x, y);
                            break;
                        }
                if (beside.x() < 0)
                    continue;
                const float qBefore = band()->q;
                m_rig.amp->clearLog();
                clickInWindow(beside);
                QTRY_COMPARE(bands()->litBand(), m->key());
                QCOMPARE(graph(kChannel)->selectedMarker(), m);
                settle();
                QCOMPARE(band()->q, qBefore);
                QVERIFY2(bandWrites().isEmpty(), "band 18 written by a click on another marker");
                besideClicked = true;
            }
        }
        if (q != "4.3")
            QVERIFY2(besideClicked, "no marker beneath an arrow was reached beside its glyph");
        // Band 18 selected again, its arrows where they were.
        clickMarker();
        QCOMPARE(left->pos(), leftWas);

        // Each arrow dragged from its centre towards the middle of its range.
        for (PushButtonQ* a : {left, right}) {
            const float before = band()->q;
            const int inward = (a->x() - a->minX() < a->maxX() - a->x()) ? 1 : -1;
            const int by = inward * a->width();
            m_rig.amp->clearLog();
            dragInWindow(a->geometry().center(), QPoint(by, 0));
            QTRY_VERIFY(!bandWrites().isEmpty());
            settle();
            const QString name = a == left ? "left" : "right";
            QVERIFY2(band()->q != before, qPrintable(name + " arrow: the Q stayed " + QString::number(double(before))));
            // One number: on the grid, drawn, shown and sent.
            QCOMPARE(band()->q, float(qRound(band()->q * 10)) / 10);
            QCOMPARE(qEdit->text(), QString::number(double(band()->q), 'f', 1));
            QCOMPARE(quint8(bandWrites().last().at(5)), quint8(qRound(band()->q * 10)));
            QVERIFY2(readoutFault(name + " arrow dragged").isEmpty(), qPrintable(readoutFault(name + " arrow dragged")));
        }

    }

    // On a page whose markers were never clicked, the band the window
    // selected (the last one a full read reports, or the one whose gain was
    // typed) has its read-out where a click on its marker puts it, through a
    // resize either way; a language switch gives it the new units.
    void readoutPlacedWithoutAClick_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("typed");
        QTest::newRow("full read, band 31 at +6.5 dB, Q 2.0") << 5 << false;
        QTest::newRow("band 1's gain typed, +12 dB") << 6 << true;
    }

    void readoutPlacedWithoutAClick()
    {
        QFETCH(int, channel);
        QFETCH(bool, typed);
        m_ch = channel;
        view(1200, LANGUAGE_ENGLISH);
        select(channel);
        settle();
        QVERIFY(!graph(channel)->selectedMarker());
        const int key = typed ? 1 : 31;
        if (typed) {
            LineEditNum* gain = bands()->row(key)->gainEdit();
            gain->setFocus();
            gain->selectAll();
            QTest::keyClicks(gain, "12");
            QTest::keyClick(gain, Qt::Key_Return);
            QTRY_COMPARE(band(key)->gain, 12.0f);
            settle();
        } else {
            changeAmplifierBand(channel, key, [](EqBandEntry& b) {
                b.gainCode = 120 + 65;
                b.qCode = 20;
            });
            readAll();
            QCOMPARE(band(key)->gain, 6.5f);
            QCOMPARE(band(key)->q, 2.0f);
        }
        QCOMPARE(info()->selectedMarker(), marker(key));
        QVERIFY(!graph(channel)->selectedMarker());

        for (int width : {1800, 1200, 1800}) {
            const QRect before = marker(key)->geometry();
            view(width, LANGUAGE_ENGLISH);
            QVERIFY(marker(key)->geometry() != before);
            const QString when = QString("resized to %1").arg(width);
            QVERIFY2(readoutFault(when, key).isEmpty(), qPrintable(readoutFault(when, key)));
        }
        view(1800, LANGUAGE_RUSSIAN);
        QVERIFY2(readoutFault("in Russian", key).isEmpty(), qPrintable(readoutFault("in Russian", key)));
        view(1800, LANGUAGE_ENGLISH);
        QVERIFY2(readoutFault("back in English", key).isEmpty(), qPrintable(readoutFault("back in English", key)));

        // Where a click on the marker puts it.
        const QList<QRect> shown{info()->label()->geometry(), info()->leftButton()->geometry(),
                                 info()->rightButton()->geometry()};
        QTest::mouseClick(marker(key), Qt::LeftButton, Qt::NoModifier, marker(key)->rect().center());
        settle();
        QCOMPARE(graph(channel)->selectedMarker(), marker(key));
        QCOMPARE((QList<QRect>{info()->label()->geometry(), info()->leftButton()->geometry(),
                               info()->rightButton()->geometry()}),
                 shown);
        view(1200, LANGUAGE_ENGLISH);
    }

    // A Connect's full read (after a Disconnect, or the window's own once an
    // unplugged amplifier is back) reports every band of the shown channel
    // and then hides the read-out. The selection moves to the last band
    // reported and stays: a resize shows that band's read-out at its marker
    // with the values just read, and so do a switch to another channel and
    // back and the way back to 1200. While unplugged the read-out stays
    // with the band the user selected. (Last of the cases: the amplifier's
    // band 31 stays changed.)
    void readoutBackAfterAFullRead_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<float>("freq");
        QTest::addColumn<int>("gainCode");
        QTest::addColumn<int>("qCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("Disconnect, then Connect") << false << 18000.0f << 150 << 25
                                                  << "F:18000Hz. G:3.0dB. Q:2.5";
        QTest::newRow("unplugged and plugged in") << true << 16500.0f << 100 << 60
                                                  << "F:16500Hz. G:-2.0dB. Q:6.0";
    }

    void readoutBackAfterAFullRead()
    {
        QFETCH(bool, unplug);
        QFETCH(float, freq);
        QFETCH(int, gainCode);
        QFETCH(int, qCode);
        QFETCH(QString, text);
        constexpr int kLast = 31;
        view(1200, LANGUAGE_ENGLISH);
        select(kChannel);
        settle();
        clickMarker();
        QVERIFY2(readoutFault("clicked").isEmpty(), qPrintable(readoutFault("clicked")));
        // What the next read finds: band 31 of the channel changed.
        changeAmplifierBand(kChannel, kLast, [&](EqBandEntry& b) {
            b.frequency = freq;
            b.gainCode = quint8(gainCode);
            b.qCode = quint8(qCode);
        });

        WidgetTitle_2* title = w()->titleBar();
        if (unplug) {
            m_rig.hid->unplug(m_rig.amp);
            QTRY_VERIFY_WITH_TIMEOUT(w()->reconnectArmed() && !title->isConnected(), 15000);
            QVERIFY2(readoutFault("unplugged").isEmpty(), qPrintable(readoutFault("unplugged")));
            m_rig.amp->clearLog();
            m_rig.hid->plug(m_rig.amp, 0x5555, 0x1234);
        } else {
            title->connectButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(!title->isConnected(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(title->connectButton()->isEnabled(), 15000);
            m_rig.amp->clearLog();
            title->connectButton()->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(WholeWindow::sawRead(*m_rig.amp, 0x04, 0x00), 15000);
        waitForTheWindow();
        settle();
        QCOMPARE(band(kLast)->freq, freq);
        QCOMPARE(band(kLast)->gain, float(gainCode - 120) / 10);
        QCOMPARE(band(kLast)->q, float(qCode) / 10);
        // The record's end hid it.
        QCOMPARE(info()->selectedMarker(), marker(kLast));
        QVERIFY(!info()->label()->isVisible() && !info()->leftButton()->isVisible()
                && !info()->rightButton()->isVisible());

        const QRect at1200 = marker(kLast)->geometry();
        view(1800, LANGUAGE_ENGLISH);
        QVERIFY(marker(kLast)->geometry() != at1200);
        QVERIFY2(readoutFault("resized to 1800", kLast).isEmpty(), qPrintable(readoutFault("resized to 1800", kLast)));
        QCOMPARE(info()->label()->text(), text);
        select(1);
        settle();
        select(kChannel);
        settle();
        QVERIFY2(readoutFault("switched back", kLast).isEmpty(), qPrintable(readoutFault("switched back", kLast)));
        view(1200, LANGUAGE_ENGLISH);
        QVERIFY2(readoutFault("back at 1200", kLast).isEmpty(), qPrintable(readoutFault("back at 1200", kLast)));
        QCOMPARE(info()->label()->text(), text);
    }
};

QTEST_MAIN(TestWindowReadout)
#include "test_window_readout.moc"
