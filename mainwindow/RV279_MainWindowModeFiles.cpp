// Mode files: the cached channel images, save, load, the built-in default
// file and the switch between the output and the input view.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "device/protocol/ModeFile.h"
#include "mainwindow/ModeFileCheck.h"
#include "mainwindow/ModeRecordPacker.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "widgets/DialogReset.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <QTimer>
#include <cstring>
#include <utility>

namespace {
const char* const kDefaultModeFile = ":/res/tr/Default_HLPF_data.dat";
}

void RV279_MainWindow::emitSystemFunc(int type, const QString& path, const QByteArray& data, quint8 flag)
{
    auto* request = new SystemData;
    request->tag = 2;
    request->type = type;
    request->flag = flag;
    if (!path.isEmpty())
        request->setPath(path);  // UTF-8: the path stays Unicode
    if (!data.isEmpty())
        request->setData(data.constData(), data.size());
    emit evt_systemFunc(request, false);
}

void RV279_MainWindow::on_cacheModeFile()
{
    const bool input = InputViewFlag.load();
    m_modeImages.clear(input);
    const int channels = input ? ModeImageCache::kChannels : ModeFile::kChannelCount;
    QByteArray record(input ? ModeImageCache::kInputRecordSize : ModeImageCache::kOutputRecordSize, '\0');
    for (int ch = 1; ch <= channels; ++ch) {
        record.fill('\0');
        const int pass = eqPassShown(ch) ? 1 : 0;
        const int n = input ? packInputChannelRecord(ch, pass, record.data())
                            : packOutputChannelRecord(ch, pass, record.data());
        if (n > 0)
            m_modeImages.setRecord(input, ch, record);
    }
}

QByteArray RV279_MainWindow::buildModeFileImage()
{
    ModeFile file;
    for (int t : {0, 2, 3, 4, 5}) {
        file.setSourceVolume(t, sourceVolumeShown(t));
        file.setSourceSwitch(t, sourceSwitchShown(t));
    }
    file.setSourceVolume(1, masterVolumeShown());
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        file.setChannelRecord(ch, m_modeImages.record(false, ch));
        file.setChannelName(ch, ModeRecordPacker::deviceName(m_nameBoxes.text(ch - 1)));
    }
    return file.image();
}

void RV279_MainWindow::on_saveModeFile2(QString str)
{
    on_cacheModeFile();
    if (str.isEmpty())
        return;
    emitSystemFunc(SYSTEM_SAVE_MODE_FILE, str, buildModeFileImage());
}

void RV279_MainWindow::on_saveModeFile(QString str)
{
    // Writes the mode-file layout the loader reads, the same as the menu's save.
    on_saveModeFile2(str);
}

void RV279_MainWindow::on_loadModeFile(QString str)
{
    const ModeFileCheck::Outcome outcome = ModeFileCheck::check(str);
    if (outcome != ModeFileCheck::Ok) {
        // Nothing is reset and nothing is sent for a file that cannot be used.
        showMessage(ModeFileCheck::describe(outcome, str));
        return;
    }
    // The built-in file is for the pages alone. A user's file goes to a
    // connected amplifier; without one the device link shows it and says so.
    // The links are cleared either way, the amplifier's only with a file it gets.
    const bool toAmplifier = !m_defaultFileLoading && connectionShown();
    if (toAmplifier)
        on_resetUI();
    else
        m_widgetBottom->channels()->clearLinks();
    emitSystemFunc(SYSTEM_LOAD_MODE_FILE, str, QByteArray(),
                   m_defaultFileLoading ? MODE_FILE_SHOW_ONLY : MODE_FILE_SHOW_AND_SEND);
    if (toAmplifier) {
        ensureLoadingDialog()->show();
        m_loadingDialog->closeButton()->show();
        QTimer::singleShot(kFileLoadDialogMs, this, [this]() {
            m_loadingDialog->hide();
            m_loadingDialog->closeButton()->hide();
        });
    }
}

void RV279_MainWindow::loadDefaultModeData()
{
    // Once a connect has succeeded (its result taken, even while the button
    // still waits to show it), the pages hold or are about to hold the
    // amplifier's own values: the built-in file, its cleared links and its
    // route masks would only cover them, and a save would write them. A
    // connect still under way may yet fail: the pages take the file then,
    // and should it succeed, its full read comes later and covers the file.
    if (m_connectedShown || connectionShown()) {
        qDebug() << "built-in mode file skipped: the amplifier's values are shown";
        return;
    }
    m_defaultFileLoading = true;
    on_loadModeFile(kDefaultModeFile);
    m_defaultFileLoading = false;
    showDefaultRouteMasks();
}

void RV279_MainWindow::on_inputAndOutputClicked(bool flag)
{
    // Linked output gains still pending go out while they are the outputs'.
    on_WriteAllChannelGain_Timer();
    on_cacheModeFile();
    if (connectionShown()) {
        ensureViewSwitchDialog()->show();
        QTimer::singleShot(2000, this, [this]() { m_viewSwitchDialog->hide(); });
    }
    if (flag != InputViewFlag.load())
        std::swap(m_channelGains, m_otherViewGains);
    InputViewFlag.store(flag);
    hideOrShowChannel();
    setPagesInputView(flag);
    for (PushButtonSwitch* b : m_channelButtons)
        b->setValue(0);
    On_chButsChanged();
    emitSystemFunc(flag ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES);
}
