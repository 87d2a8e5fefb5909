/*
 * Opens the title bar's dialogs by name in a window of their own and hands each running dialog to
 * a callback. The host builds the window and the bar, gives the bar's signals a sink and sets the
 * language; open() then works on that one bar. It arms the answer to the next modal dialog before
 * it calls the bar's slot, because the slot returns only once the dialog has closed. What the
 * callback saw is therefore complete when open() returns.
 */
#include "tests/mainwindow/dialogs/TitleBarDialogs.h"

#include "device/protocol/RV279SystemData.h"
#include "tests/mainwindow/TitleBarFixture.h"
#include "tests/mainwindow/dialogs/DialogTestSupport.h"
#include "ShotCompare.h"
#include "widgets/PushButtonSwitch.h"

#include <QTest>
#include <cstring>

namespace TitleBarDialogs {
QStringList all()
{
    return {"pin",   "delay", "sensitivity", "reset",  "reset-notice", "firmware",    "software",    "threshold",
            "threshold-optical", "noise", "kgb", "bridge", "preset-save", "preset-load", "notice", "gain"};
}

// Names the exceptions, so a name that is not in the list counts as scaling.
bool scales(const QString& which)
{
    return which != "noise" && which != "kgb" && which != "bridge" && which != "gain";
}

void loadProgramLook()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a second call returns at once.
    done = true;
    TitleBarTest::initOnce();
    DialogTestSupport::loadResources();
    ShotCompare::useProgramFont();
    // A steady text cursor: pictures of an edit with the focus stay the same.
    QApplication::setCursorFlashTime(0);
}

Host::Host(int language, bool scaled)
{
    const double f = scaled ? 1.5 : 1.0;
    m_window = std::make_unique<Widget>();
    // 1200 by 700 at the design size, 1800 by 1050 in the large form.
    m_window->resize(int(1200 * f), int(700 * f));
    m_bar = new WidgetTitle_2(m_window.get());
    m_bar->move(0, 0);
    m_bar->resize(int(WidgetTitle_2::kDesignWidth * f), int(WidgetTitle_2::kDesignHeight * f));
    // The records the bar emits while a dialog is opened are owned here.
    auto* sink = new RecordSink;
    sink->setParent(m_window.get());
    QObject::connect(m_bar, &Widget::evt_dataChanged, sink, &RecordSink::take);
    QObject::connect(m_bar, &Widget::evt_systemFunc, sink, &RecordSink::takeSystem);
    QObject::connect(m_bar, &WidgetTitle_2::evt_tUI, sink, [sink](SystemData* d) { sink->takeSystem(d); });
    m_window->show();
    QTest::qWaitForWindowExposed(m_window.get());
    // Any language other than LANGUAGE_RUSSIAN ends in English.
    if (language == LANGUAGE_RUSSIAN)
        m_bar->on_action_7();
    else
        m_bar->switchToEnglish();
}

Host::~Host()
{
    // An open() that gives up early leaves its answer armed. It is dropped here, before the
    // members and with them the window are destroyed.
    TitleBarTest::cancelPendingModalAnswers();
}

bool Host::open(const QString& which, const std::function<void(QDialog*)>& look)
{
    bool seen = false;
    // The captures are references to locals of this call, which works because the answer runs
    // inside the slot called below.
    TitleBarTest::answerNextModal([&seen, &look](QDialog* d) {
        seen = true;
        // Active, so that the focused edit draws its cursor in every picture.
        QTest::qWaitForWindowActive(d);
        // Deferred work of the first showing: selections, the first resize.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        look(d);
    });
    WidgetTitle_2* b = m_bar;
    if (which == "pin") {
        b->on_BluePin();
    } else if (which == "delay") {
        b->on_PowerOnDelay();
    } else if (which == "sensitivity") {
        b->on_SenSivity();
    } else if (which == "reset") {
        // The connection is reported and then waited for, up to five seconds. Without it
        // on_action_2 takes the path of "reset-notice", which calls the same slot on an
        // unconnected bar.
        b->setConnectStatus(true);
        // The button shows the outcome after its short wait.
        if (!QTest::qWaitFor([b]() { return b->isConnected(); }, 5000))
            return false;
        b->on_action_2();
    } else if (which == "reset-notice") {
        b->on_action_2();
    } else if (which == "firmware") {
        RV279SystemData record;
        const QByteArray version("R310 ZQ-6DSP-V1.66");
        std::memcpy(record.Fireware_Version, version.constData(), size_t(version.size()));
        record.currentPreset = 1;
        record.titleByte = 3;
        b->applySystemData(record);
        b->on_action_3();
    } else if (which == "software") {
        b->on_action_4();
    } else if (which == "threshold") {
        b->on_action_11();
    } else if (which == "threshold-optical") {
        // The optical input chosen on the bar: the dialog then warns.
        PushButtonSwitch* optical = b->sourceButtons().at(2);
        QObject::connect(optical, &QPushButton::clicked, b, &WidgetTitle_2::on_H_L_OptibtnClick);
        optical->click();
        b->on_action_11();
    } else if (which == "noise") {
        b->on_action_12();
    } else if (which == "kgb") {
        b->on_action_KGB();
    } else if (which == "bridge") {
        b->on_pushbuttonBridgeClick();
    } else if (which == "preset-save") {
        b->on_pushbuttonSaveClick();
    } else if (which == "preset-load") {
        b->on_pushbuttonCallClick();
    } else if (which == "notice") {
        // A slot chosen while no amplifier is connected.
        b->on_SaveModeClick(1);
    } else if (which == "gain") {
        b->on_action_8();
    }
    // An answer that met no dialog would otherwise catch the next one opened. A name that matches
    // no branch ends here too and gives false.
    TitleBarTest::cancelPendingModalAnswers();
    return seen;
}

}  // namespace TitleBarDialogs
