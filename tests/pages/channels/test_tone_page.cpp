// The tone page: band writes to the four groups, presets, the next-preset
// button and the pass switch.
#include "pages/channels/WidgetSoundSource.h"
#include "tests/pages/channels/SentRequests.h"
#include "widgets/Combobox.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/Slider.h"

#include <QLabel>
#include <QtTest>

namespace {
// The payload is six bytes: the frequency as a float in the machine's byte order, the gain code,
// and a fixed 10. Codes run to 240, beyond a signed char, but the byte keeps the same eight bits.
QByteArray tonePayload(float hz, int code)
{
    QByteArray p(6, 0);
    std::memcpy(p.data(), &hz, 4);
    p[4] = char(code);
    p[5] = 10;
    return p;
}

// Indexed by band: bass, mid, treble. The expected frequency bytes come from here, so a changed
// band frequency must be changed here too.
const float kHz[3] = {80.3f, 1000.0f, 12000.0f};

// The four writes of one band, in group order.
QList<QPair<int, QByteArray>> band(int b, int code)
{
    // Each group has three ids in a row, one per band, so band 1 goes to 803, 806, 809 and 812.
    // All bands and groups together cover 802 to 813.
    QList<QPair<int, QByteArray>> out;
    for (int g = 0; g < 4; ++g)
        out << qMakePair(802 + 3 * g + b, tonePayload(kHz[b], code));
    return out;
}

// The order is band by band and not group by group: 802, 805, 808, 811 for the bass, then 803 and
// so on. Comparisons against this list check that order as well.
QList<QPair<int, QByteArray>> allBands(int bass, int mid, int treble)
{
    return band(0, bass) + band(1, mid) + band(2, treble);
}

QList<QPair<int, QByteArray>> writes(const SentRequests& out)
{
    QList<QPair<int, QByteArray>> w;
    for (const SentRequests::Sent& s : out.sent) {
        // One write with another type or command empties the whole result, so a comparison with
        // expected writes fails instead of passing over the stray one.
        if (s.payloadType != 12 || s.command != 0xB7)
            return {};
        w << qMakePair(s.moduleId, s.payload);
    }
    return w;
}

void type(LineEditNum* edit, const QString& text)
{
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}
}  // namespace

// A band's gain code is 120 plus ten times the value shown, so 0 dB is 120 and +3 is 150. Sliders
// hold hundredths, so +3 stands at 300.
class TestTonePage : public QObject {
    Q_OBJECT

private slots:
    // Where each control sits on the 180 x 220 page.
    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("at");
        QTest::newRow("page") << "page" << QRect(0, 0, 180, 220);
        QTest::newRow("title") << "输入音源调节" << QRect(12, 5, 90, 16);
        QTest::newRow("bass label") << "低音" << QRect(30, 23, 30, 16);
        QTest::newRow("mid label") << "中音" << QRect(84, 23, 30, 16);
        QTest::newRow("treble label") << "高音" << QRect(140, 23, 30, 16);
        QTest::newRow("bass slider") << "slider 0" << QRect(36, 45, 20, 83);
        QTest::newRow("mid slider") << "slider 1" << QRect(90, 45, 20, 83);
        QTest::newRow("treble slider") << "slider 2" << QRect(144, 45, 20, 83);
        QTest::newRow("bass edit") << "edit 0" << QRect(31, 131, 30, 17);
        QTest::newRow("mid edit") << "edit 1" << QRect(85, 131, 30, 17);
        QTest::newRow("treble edit") << "edit 2" << QRect(139, 131, 30, 17);
        QTest::newRow("pass switch") << "pass" << QRect(32, 156, 137, 20);
        QTest::newRow("preset combobox") << "presets" << QRect(33, 188, 100, 20);
        QTest::newRow("next-preset button") << "next" << QRect(141, 188, 28, 20);
    }
    // Labels have no accessor and are found by their text, so a changed caption fails here as a
    // missing control.
    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, at);
        WidgetSoundSource page(nullptr);
        QWidget* w = nullptr;
        if (control == "page")
            w = &page;
        else if (control.startsWith("slider "))
            w = page.bandSlider(control.mid(7).toInt());
        else if (control.startsWith("edit "))
            w = page.bandEdit(control.mid(5).toInt());
        else if (control == "pass")
            w = page.passSwitch();
        else if (control == "presets")
            w = page.presetBox();
        else if (control == "next")
            w = page.nextButton();
        else
            for (QLabel* l : page.findChildren<QLabel*>())
                if (l->text() == control)
                    w = l;
        // An unknown name or a missing label leaves w null, so this must come before geometry() is
        // called.
        QVERIFY(w);
        // Only the size of the page is compared, as a top-level widget's position is not part of
        // the layout.
        QCOMPARE(w == &page ? QRect(QPoint(0, 0), page.size()) : w->geometry(), at);
    }

    void bandThatMatchesAPresetSelectsIt()
    {
        WidgetSoundSource page(nullptr);
        // Mid and treble get 130 before the recorder is attached, so only the bass is missing from
        // preset 1, which is 150, 130, 130.
        page.setBandCode(1, 130);
        page.setBandCode(2, 130);
        SentRequests out(&page);
        type(page.bandEdit(0), "3");
        // Sixteen writes: four for the typed band, then twelve because the match selects the
        // preset, which sends all its bands, the bass a second time.
        QCOMPARE(writes(out), band(0, 150) + allBands(150, 130, 130));
        QCOMPARE(page.presetBox()->currentIndex(), 1);
        QCOMPARE(page.bandSlider(0)->position(), 300);
    }

    // The ends follow from the code: 120 - 120 = 0 and 120 + 120 = 240. Typing 30 would give 420,
    // so it is held at 240.
    void bandLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::newRow("-12") << "-12" << 0;
        QTest::newRow("+12") << "12" << 240;
        QTest::newRow("beyond is clamped") << "30" << 240;
    }

    void bandLimits()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        WidgetSoundSource page(nullptr);
        SentRequests out(&page);
        type(page.bandEdit(2), typed);
        // Four writes only: with bass and mid still at 120, neither end of the treble completes a
        // preset.
        QCOMPARE(writes(out), band(2, code));
        QCOMPARE(page.bandCode(2), code);
    }

    void presets_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("rock") << 2 << QList<int>{140, 130, 110};
        QTest::newRow("classic") << 4 << QList<int>{100, 110, 130};
        QTest::newRow("bright") << 6 << QList<int>{90, 130, 150};
    }

    void presets()
    {
        QFETCH(int, index);
        QFETCH(QList<int>, codes);
        WidgetSoundSource page(nullptr);
        SentRequests out(&page);
        page.presetBox()->setCurrentIndex(index);
        QCOMPARE(writes(out), allBands(codes[0], codes[1], codes[2]));
        // Rock's bass code 140 reads (140 - 120) / 10 = 2.0 in the edit.
        QCOMPARE(page.bandEdit(0)->value(), (codes[0] - 120) / 10.0f);
        out.clear();
        // Index 0 is the custom entry: choosing it sends nothing and keeps the bands of the preset
        // before it.
        page.presetBox()->setCurrentIndex(0);
        QVERIFY(out.sent.isEmpty());
        QCOMPARE(page.bandCode(0), codes[0]);
    }

    void nextPreset_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("custom to the first") << 0 << 1;
        QTest::newRow("3 to 4") << 3 << 4;
        // The step from 6 goes to 1 and skips 0, which has no tones of its own.
        QTest::newRow("last wraps to the first") << 6 << 1;
    }

    void nextPreset()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        WidgetSoundSource page(nullptr);
        SentRequests out(&page);
        page.presetBox()->setCurrentIndex(from);
        // Selecting the starting preset already writes, so the record is emptied to leave only the
        // twelve writes of the button, three bands to four groups.
        out.clear();
        page.nextButton()->click();
        QCOMPARE(page.presetBox()->currentIndex(), to);
        QCOMPARE(out.sent.size(), 12);
    }

    void passHoldsTheBandsFlat()
    {
        WidgetSoundSource page(nullptr);
        SentRequests out(&page);
        page.presetBox()->setCurrentIndex(5);
        out.clear();
        page.passSwitch()->click();
        QCOMPARE(writes(out), allBands(120, 120, 120));
        QVERIFY(!page.presetBox()->isEnabled());
        QVERIFY(!page.nextButton()->isEnabled());
        for (int b = 0; b < 3; ++b) {
            QVERIFY(!page.bandSlider(b)->isEnabled());
            QVERIFY(!page.bandEdit(b)->isEnabled());
            QCOMPARE(page.bandSlider(b)->position(), 0);
        }
        // A code set while the pass is on must not take effect: releasing the switch brings back
        // 170, the bass of preset 5, and not 200.
        page.setBandCode(0, 200);
        out.clear();
        page.passSwitch()->click();
        QCOMPARE(writes(out), allBands(170, 130, 150));
        QVERIFY(page.presetBox()->isEnabled());
        QVERIFY(page.bandSlider(0)->isEnabled());
    }

    void bandCodeOutsideTheBands()
    {
        WidgetSoundSource page(nullptr);
        // Bands outside 0 to 2 read as 0, which is also the valid code for -12, so the result
        // alone does not reveal a bad index.
        QCOMPARE(page.bandCode(3), 0);
        QCOMPARE(page.bandCode(-1), 0);
        page.setBandCode(3, 200);
        // Writing to band 3 must not spill into another band; the bass still has its flat 120.
        QCOMPARE(page.bandCode(0), 120);
        page.setBandCode(1, 160);
        // Code 160 is (160 - 120) / 10 = 4.0, shown as 400 on the slider.
        QCOMPARE(page.bandSlider(1)->position(), 400);
        QCOMPARE(page.bandEdit(1)->value(), 4.0f);
    }
};

QTEST_MAIN(TestTonePage)
#include "test_tone_page.moc"
