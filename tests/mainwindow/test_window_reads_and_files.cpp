// What reads, view switches and mode files leave in the whole window against
// the simulated amplifier: the delay groups of each view, the band read-out
// after the full read, a mode file loaded in the input view, outputs no full
// read brings, and the Bluetooth PIN the amplifier reports. Set up as the
// relays are: one window and one connection for the suite.
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/WidgetTitle_2.h"
#include "mainwindow/dialogs/DialogBluetoothPin.h"
#include "pages/channels/LinkMaskTable.h"
#include "pages/delayroute/Link_Delay.h"
#include "tests/mainwindow/WindowRelaysFixture.h"
#include "widgets/Label.h"
#include "widgets/LineEdit.h"
#include "widgets/PushButtonSystem.h"
#include <QAction>
#include <QRegularExpression>

class TestWindowReadsAndFiles : public WindowRelaysFixture {
    Q_OBJECT
private slots:
    void delayGroupsFollowTheView();
    void readoutAfterTheFullRead();
    void modeFileInTheInputView();
    void fileGainsOfOutputsNoReadBrings();
    void bluetoothPinAsLastKnown();
};

// Each view keeps its own delay groups: the outputs' come back with the
// output view before any read brings them, and the input channels', which no
// record carries, come back with the input view.
void TestWindowReadsAndFiles::delayGroupsFollowTheView()
{
    RelayCase c;
    c.inputView = true;
    c.channel = 2;
    c.delayGroups = {{4, 3}, {5, 3}};
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    DialogDelay* page = delayPage();
    page->linkRow(1)->button(1)->click();
    page->linkRow(2)->button(1)->click();
    // On the wire before the view changes under them.
    QCOMPARE(writesSent(2).size(), 2);
    auto groups = [page]() {
        QList<int> g;
        for (int ch = 1; ch <= 6; ++ch)
            g << page->channelLinkGroup(ch);
        return g;
    };
    const QList<int> outputGroups = {0, 0, 0, 3, 3, 0};
    const QList<int> inputGroups = {0, 1, 1, 0, 0, 0};
    readView(false, [&]() { QCOMPARE(groups(), outputGroups); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(groups(), outputGroups);
    // A mode file of the outputs with output 2 in group 4, for below.
    QByteArray file = saveModeFile();
    QCOMPARE(file.size(), ModeFile::kSize);
    file[ModeFile::recordOffset(2) + 6] = 4;
    const QByteArray name = QByteArray("Grouped").append(QByteArray(13, '\0'));
    file.replace(ModeFile::nameOffset(2), name.size(), name);
    const QString path = m_dir.filePath("delay-groups.dat");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), qint64(file.size()));
    }
    readView(true, [&]() { QCOMPARE(groups(), inputGroups); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(groups(), inputGroups);

    // A delay typed on input channel 2's crossover page leaves and rejoins
    // the input channels' group 1; channel 3 keeps its delay.
    select(2);
    m_amp->clearLog();
    type(pass(2)->delayEdit(), "3.5");
    const QList<Wire> expected = {channelWrite(2, true, CH_DELAY_LINK, u16(0)),
                                  channelWrite(2, true, CH_DELAY, f32(3.496f)),
                                  channelWrite(2, true, CH_DELAY_LINK, u16(1))};
    const QList<Wire> sent = writesSent(expected.size());
    QVERIFY2(sent == expected, qPrintable(QString("sent:\n  %1\nexpected:\n  %2").arg(show(sent), show(expected))));
    QCOMPARE(page->channelDelayMs(3), kInputDelay[3]);
    QCOMPARE(groups(), inputGroups);

    // Loaded in the input view, the file's groups are the outputs': the
    // input channels keep theirs, and the outputs show the file's.
    w()->on_loadModeFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(page->channelName(1), QString("Grouped"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(uploadReadBack(0x91), 30000);
    sync();
    QCOMPARE(groups(), inputGroups);
    readView(false, [&]() { QCOMPARE(groups(), (QList<int>{0, 4, 0, 3, 3, 0})); });
}

// The connect's full read reports every band of the shown page; the band
// read-out under the graph is placed once, at the last, and stands where
// placing it again puts it.
void TestWindowReadsAndFiles::readoutAfterTheFullRead()
{
    InfoShowGroup* readout = w()->page(w()->currentChannel())->curve()->paintingWidget()->infoGroup();
    QVERIFY(readout && readout->selectedMarker());
    auto state = [readout]() {
        return QStringList{readout->label()->text(),
                           QString("%1 %2").arg(readout->label()->isVisible()).arg(readout->leftButton()->isVisible()),
                           QString("%1,%2 %3x%4").arg(readout->label()->x()).arg(readout->label()->y())
                               .arg(readout->label()->width()).arg(readout->label()->height()),
                           QString("%1,%2").arg(readout->leftButton()->x()).arg(readout->leftButton()->y()),
                           QString("%1,%2").arg(readout->rightButton()->x()).arg(readout->rightButton()->y())};
    };
    const QStringList after = state();
    QVERIFY(after.at(0).startsWith("F:"));
    const bool shown = readout->label()->isVisible();
    readout->selectMarker(readout->selectedMarker(), true);
    if (!shown)
        readout->hide();  // as the record's end left it
    QCOMPARE(state(), after);
}

// A mode file loaded while the input view is shown holds the outputs' records:
// they go to the amplifier whole, the outputs' state the window keeps for
// their view takes them, and the input channels keep their own. Each check is
// on what the input channels' read-back after the upload cannot overwrite, or
// made once that read-back is through.
void TestWindowReadsAndFiles::modeFileInTheInputView()
{
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    QByteArray file = changedModeFile([](int ch, OutputChannelRecord& r) {
        r.routeMask = 1u << (ModeFile::kChannelCount - ch);
        r.Delay_Link = ch <= 3 ? 2 : 0;
        r.gain = -30.0f - ch;
        r.Channel_Delay = 0.5f * ch;
        r.hpf.frequency = 300.0f + 10.0f * ch;
        r.bands[9].gainCode = 140;
    });
    QCOMPARE(file.size(), ModeFile::kSize);
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        const QByteArray name = ("File " + QByteArray::number(ch)).leftJustified(ModeFile::kNameSize, '\0');
        file.replace(ModeFile::nameOffset(ch), name.size(), name);
    }
    const QString path = writeFile("input-view.dat", file);
    QVERIFY(!path.isEmpty());
    auto groups = [this]() {
        QList<int> g;
        for (int ch = 1; ch <= 6; ++ch)
            g << delayPage()->channelLinkGroup(ch);
        return g;
    };

    readView(true);
    const QList<int> inputGroups = groups();
    {
        // What the upload leaves in the amplifier: the file's outputs.
        QMutexLocker lock(&m_amp->lock());
        AmplifierState& s = m_amp->state();
        for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
            s.outputs[ch] = file.mid(ModeFile::recordOffset(ch), OutputChannelRecord::kSize);
            s.channelNames.replace(20 * (ch - 1), ModeFile::kNameSize,
                                   file.mid(ModeFile::nameOffset(ch), ModeFile::kNameSize));
        }
    }
    m_amp->clearLog();
    w()->on_loadModeFile(path);
    // This load's upload starts at its size word (an earlier load's last
    // chunks may precede it); the input channels are read back after its
    // last chunk.
    auto uploadFrames = [this]() {
        QList<AmplifierFrame> out;
        for (const AmplifierFrame& f : m_amp->frames()) {
            const bool upload = f.command == CMD_WRITE && f.addressHi == 0 && f.addressLo == MODULE_MODE_FILE;
            if (upload && f.payload == QByteArray::fromHex("5d090000"))
                out.clear();
            if (upload || (!out.isEmpty() && f.command == CMD_READ && f.addressHi == 0 && f.addressLo == 0x04))
                out.append(f);
        }
        return out;
    };
    auto readBack = [&]() {
        bool last = false;
        for (const AmplifierFrame& f : uploadFrames()) {
            if (f.command == CMD_WRITE)
                last = f.payload.size() > 4 && f.payload.at(0) == 1;
            else if (last && !f.payload.isEmpty() && quint8(f.payload[0]) == 0x91)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readBack(), 15000);
    sync();

    // The file goes out whole, and the read-back is the input channels'.
    QByteArray uploaded;
    bool lastSeen = false;
    bool outputsRead = false;
    const QList<AmplifierFrame> frames = uploadFrames();
    QVERIFY(!frames.isEmpty());
    QCOMPARE(frames.first().payload, QByteArray::fromHex("5d090000"));
    for (const AmplifierFrame& f : frames.mid(1)) {
        if (f.command == CMD_READ) {
            outputsRead = outputsRead || (!f.payload.isEmpty() && f.payload[0] >= 1 && f.payload[0] <= 8);
            continue;
        }
        QVERIFY2(!lastSeen, "a chunk after the last one");
        QVERIFY(!f.payload.isEmpty());
        lastSeen = f.payload.at(0) == 1;
        uploaded += f.payload.mid(1);
    }
    QVERIFY(lastSeen);
    QCOMPARE(uploaded, file);
    QVERIFY(!outputsRead);

    // The input channels show their own records, and keep their delay groups.
    for (int ch : {1, 3, 5}) {
        QCOMPARE(strips()->channelGain(ch), kInputGain[ch]);
        QCOMPARE(delayPage()->channelDelayMs(ch), kInputDelay[ch]);
    }
    QCOMPARE(pass(1)->highHz(), hpfHz(1));
    QCOMPARE(groups(), inputGroups);
    // A save in this view holds the outputs as the file left them.
    const QString inInputView = firstDifference(saveModeFile(), file);
    QVERIFY2(inInputView.isEmpty(), qPrintable(inInputView));

    // Back in the output view: its delay groups are the file's before any
    // read, and its pages show what the amplifier holds.
    readView(false, [&]() { QCOMPARE(groups(), (QList<int>{2, 2, 2, 0, 0, 0})); });
    if (QTest::currentTestFailed())
        return;
    for (int ch : {1, 3, 5}) {
        QCOMPARE(strips()->channelGain(ch), -30.0f - ch);
        QCOMPARE(delayPage()->channelDelayMs(ch), 0.5f * ch);
    }
    QCOMPARE(pass(1)->highHz(), 310.0f);
    // Outputs 7 and 8 are not in the output view's full read: up to them.
    const int read = ModeFile::recordOffset(7);
    const QString inOutputView = firstDifference(saveModeFile().left(read), file.left(read));
    QVERIFY2(inOutputView.isEmpty(), qPrintable(inOutputView));
}

// Outputs 7 and 8 come in no full read: the gains a mode file gave them are
// what a linked gain change writes for them, and what a file saved next holds.
void TestWindowReadsAndFiles::fileGainsOfOutputsNoReadBrings()
{
    RelayCase c;
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    const QString path = writeFile("outputs-7-8.dat", changedModeFile([](int ch, OutputChannelRecord& r) {
        if (ch >= 7)
            r.gain = float(-1 - ch);
    }));
    QVERIFY(!path.isEmpty());
    m_amp->clearLog();
    w()->on_loadModeFile(path);
    auto lastChunkSent = [this]() {
        for (const AmplifierFrame& f : m_amp->frames())
            if (f.command == CMD_WRITE && f.addressHi == 0 && f.addressLo == MODULE_MODE_FILE
                && f.payload.size() > 4 && f.payload.at(0) == 1)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lastChunkSent(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(w()->gainDisplays()[7]->value(), -9.0f, 10000);
    sync();
    QCOMPARE(w()->gainDisplays()[6]->value(), -8.0f);

    // Outputs 1 and 2 linked on the amplifier, and read again.
    {
        QMutexLocker lock(&m_amp->lock());
        LinkMaskTable masks;
        masks.setOwnBits(LinkMaskTable::kEntries);
        masks.setEntry(0, 0x3);
        masks.setEntry(1, 0x3);
        m_amp->state().system.replace(70, LinkMaskTable::kBytes,
                                      QByteArray(reinterpret_cast<const char*>(masks.bytes), LinkMaskTable::kBytes));
    }
    reread();
    select(1);
    QCOMPARE(CurveDataManager::instance()->linkedChannels(1).size(), 2);
    sync();
    m_amp->clearLog();

    type(pass(1)->gainEdit(), "-15");
    w()->on_WriteAllChannelGain_Timer();
    const float linked = kOutputGain[2] + (-15.0f - kOutputGain[1]);
    QByteArray gains;
    for (int ch = 1; ch <= 10; ++ch)
        gains += f32(ch == 1 ? -15.0f : ch == 2 ? linked : ch <= 6 ? kOutputGain[ch]
                     : ch <= 8 ? float(-1 - ch) : 0.0f);
    const QList<Wire> expected = {channelWrite(1, false, CH_GAIN, f32(-15.0f)), {0x00, 0xA0, gains}};
    const QList<Wire> sent = writesSent(expected.size());
    QVERIFY2(sent == expected, qPrintable(QString("sent:\n  %1\nexpected:\n  %2").arg(show(sent), show(expected))));

    const QByteArray saved = saveModeFile();
    QCOMPARE(saved.size(), ModeFile::kSize);
    for (int ch : {7, 8})
        QCOMPARE(saved.mid(ModeFile::recordOffset(ch) + 7, 4), f32(float(-1 - ch)));
    QCOMPARE(saved.mid(ModeFile::recordOffset(2) + 7, 4), f32(linked));
}

// An amplifier that reports its Bluetooth PIN: the PIN dialog opens on it as
// last known, in dots; OK keeps it, and a PIN typed anew replaces it from the
// first key, with nothing of the old one shown.
void TestWindowReadsAndFiles::bluetoothPinAsLastKnown()
{
    RelayCase c;
    c.amplifier = [](AmplifierState& s) {
        s.setFirmwareVersion("ZQ-6DSP-V1.65");
        s.system[142] = 1;
        std::memcpy(s.system.data() + 143, "2580", 4);
    };
    prepare(c);
    if (QTest::currentTestFailed())
        return;
    WidgetTitle_2* bar = w()->titleBar();
    QVERIFY(bar->bluetoothPinAction()->isVisible());
    struct Seen {
        QString text;
        QString shown;
        bool okEnabled = false;
    };
    // Opens the dialog, looks at it, does `act` on its PIN edit and presses OK.
    auto openAndAccept = [bar](const std::function<void(LineEdit*)>& act, Seen* seen) {
        inNextModal([act, seen](QDialog* d) {
            auto* pin = qobject_cast<DialogBluetoothPin*>(d);
            if (!pin)
                return d->reject();
            seen->text = pin->pinEdit()->text();
            seen->shown = pin->pinEdit()->displayText();
            seen->okEnabled = pin->okButton()->isEnabled();
            pin->pinEdit()->setFocus();
            act(pin->pinEdit());
            if (pin->okButton()->isEnabled())
                pin->okButton()->click();
            else
                pin->cancelButton()->click();
        });
        bar->bluetoothPinAction()->trigger();
    };
    const auto pinWrite = [](const QByteArray& bytes) { return Wire{0x00, 0xC2, bytes}; };

    Seen first;
    QString untouched;
    openAndAccept([&untouched](LineEdit* e) { untouched = e->displayText(); }, &first);
    QCOMPARE(first.text, QString("2580"));
    QCOMPARE(first.shown.size(), 4);
    QVERIFY(!first.shown.contains(QRegularExpression("[0-9]")));
    QVERIFY(first.okEnabled);
    QCOMPARE(writesSent(1), QList<Wire>{pinWrite("2580")});
    QCOMPARE(bar->bluetoothPin(), QString("2580"));

    // Typed anew: the first key starts the PIN, shown as typed.
    m_amp->clearLog();
    Seen second;
    QString typed;
    openAndAccept([&typed](LineEdit* e) {
        QTest::keyClicks(e, "71");
        typed = e->displayText();
    }, &second);
    QCOMPARE(second.text, QString("2580"));
    QCOMPARE(typed, QString("71"));
    QCOMPARE(writesSent(1), (QList<Wire>{pinWrite(QByteArray("71\0\0", 4))}));
    QCOMPARE(bar->bluetoothPin(), QString("71"));

    // The PIN accepted last is the one offered; a Backspace shows nothing of
    // it, and with the entry empty nothing can be sent.
    m_amp->clearLog();
    Seen third;
    QString afterBackspace = "unset";
    openAndAccept([&afterBackspace](LineEdit* e) {
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        afterBackspace = e->displayText();
    }, &third);
    QCOMPARE(third.text, QString("71"));
    QCOMPARE(third.shown.size(), 2);
    QCOMPARE(afterBackspace, QString());
    QCOMPARE(writesSent(0), QList<Wire>{});
    QCOMPARE(bar->bluetoothPin(), QString("71"));
    {
        QMutexLocker lock(&m_amp->lock());
        m_amp->state().setFirmwareVersion("ZQ-6DSP-V1.0");
    }
}

QTEST_MAIN(TestWindowReadsAndFiles)
#include "test_window_reads_and_files.moc"
