// Replies of the amplifier: each is shown on the pages concerned, nothing is sent.
#include "mainwindow/RV279_MainWindow.h"
#include "app/DeviceLimitInfo.h"
#include "app/DeviceTextCodec.h"
#include "app/GlobalFlags.h"
#include "app/UiDefaults.h"
#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ChannelNameBlock.h"
#include "device/protocol/HeartbeatData.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/ModuleId.h"
#include "device/protocol/OutputChannelRecord.h"
#include "device/protocol/RV279SystemData.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {
// Copies the record out of the request, so the result stays valid after on_updateUi frees it. A
// null pointer or a size of 0 or less gives an empty array, which leaves the length check to the
// record parsers.
QByteArray recordBytes(const RequestData* data)
{
    if (!data->recordPointer || data->recordSize <= 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(data->recordPointer), data->recordSize);
}

// Keeps a gain between -60 and 0 by comparing whole tenths, cut toward zero. 3.0 gives t = 30 and
// becomes 0; -0.05 gives t = 0 and also becomes 0; -12.34 gives t = -123 and is returned
// unchanged; -60.2 gives t = -602 and becomes -60. The cast to int needs a finite gain.
float limitedGain(float gain)
{
    const int t = int(std::trunc(gain * 10.0f));
    if (t >= 0)
        return 0.0f;
    if (t < -600)
        return -60.0f;
    return gain;
}
}  // namespace

void RV279_MainWindow::on_updateUi(RequestData* data)
{
    // This slot owns the request and frees it on each way out. The helpers below borrow the
    // pointer, so what they keep must be copied.
    std::unique_ptr<RequestData> owned(data);
    if (!data)
        return;
    // The low 16 bits select the module; higher bits are ignored here.
    switch (data->moduleId & 0xFFFF) {
    case MODULE_CHANNEL_DATA: {
        // For channel data the first payload byte says whose record follows: 0 is the system
        // record, 1 to 12 a channel. Larger numbers are dropped without a message.
        const int ch = data->payload[0];
        if (ch == 0) {
            const auto record = RV279SystemData::fromBytes(recordBytes(data));
            // The whole record is checked before any of it is applied, so a bad one changes
            // nothing on the pages.
            if (!record || !record->floatsFinite()) {
                qDebug() << "system record too short or not numbers, not applied";
                break;
            }
            applySystemRecord(*record);
        } else if (ch <= 12) {
            applyChannelRecord(data);
        }
        break;
    }
    case MODULE_NOISE_THRESHOLD:
        applyNoiseThreshold(data);
        break;
    case MODULE_NOISE_AUTO:
        applyNoiseAutoAck();
        break;
    case MODULE_HEARTBEAT: {
        // The parse serves as a check alone: applyHeartbeat reads the raw payload itself. kSize
        // bytes are copied whatever the reply's length, so the payload buffer must hold at least
        // that many.
        const auto beat = HeartbeatData::fromBytes(QByteArray(reinterpret_cast<const char*>(data->payload),
                                                              HeartbeatData::kSize));
        if (beat)
            applyHeartbeat(data->payload);
        break;
    }
    case RV278_System_DSPEnable:
        on_DSPSwitch(data->payload[0]);
        break;
    case MODULE_DEVICE_INFO:
        applyDeviceInfo(data);
        break;
    case RV278_System_Read_Channel_Name:
        applyChannelNames(data);
        break;
    case MODULE_PURE_PROCESSOR_SWITCH:
        m_dspSwitch->setValue(data->payload[0]);
        break;
    // These replies need no action on the pages. Listing them keeps them out of the unknown-id
    // message below.
    case MODULE_FACTORY_RESET:
    case RV278_System_Read_Module_Pass_Data:
    case RV278_System_Read_Input_Module_Pass_Data:
        break;
    default:
        qDebug() << "不识别的属性ID";
        break;
    }
}

void RV279_MainWindow::applyDeviceInfo(const RequestData* data)
{
    if (!g_deviceLimitInfo.assignFrom(recordBytes(data))) {
        qDebug() << "device information too short, not applied";
        return;
    }
    // The step mode comes from the structure just filled, so it is applied after assignFrom has
    // succeeded.
    g_uiDefaults.applyDelayStepMode(g_deviceLimitInfo.delayStepMode);
}

void RV279_MainWindow::applyChannelNames(const RequestData* data)
{
    const auto block = ChannelNameBlock::fromBytes(
        QByteArray(reinterpret_cast<const char*>(data->payload), ChannelNameBlock::kSize));
    if (!block)
        return;
    for (int i = 0; i < ChannelNameBlock::kNameCount; ++i) {
        // The block numbers its names from 1, applyChannelName from 0: i = 0 reads name 1.
        const QString name = DeviceTextCodec::decode(block->name(i + 1));
        if (m_language == LANGUAGE_ENGLISH) {
            applyChannelName(i, name);
        } else if (m_language == LANGUAGE_RUSSIAN) {
            // In Russian, a name equal to the English name of the same output is replaced by its
            // Russian counterpart. Other names leave the box as it is.
            if (name == m_outputNamesEnglish.value(i))
                applyChannelName(i, m_outputNamesRussian.value(i));
        }
    }
}

void RV279_MainWindow::applyChannelRecord(RequestData* data)
{
    const int ch = data->payload[0];
    // The view is read once, so that the choice of record type and the later !input arguments
    // agree even if the flag changes meanwhile.
    const bool input = InputViewFlag.load();
    const QByteArray bytes = recordBytes(data);
    ChannelValues v;
    if (input) {
        const auto record = InputChannelRecord::fromBytes(bytes);
        if (!record) {
            qDebug() << "input record too short or not numbers, not applied" << ch;
            return;
        }
        v = ChannelValues::fromInput(*record);
    } else {
        const auto record = OutputChannelRecord::fromBytes(bytes);
        if (!record) {
            qDebug() << "output record too short or not numbers, not applied" << ch;
            return;
        }
        v = ChannelValues::fromOutput(*record);
    }
    storeChannelValues(ch, v);
    // Clearing at channel 1 alone lets the records of the following channels keep the groups built
    // up so far.
    if (ch == 1)
        clearEqLinkGroups();

    // The flag covers all widget updates below and is lowered at the end. No return may be added
    // in between, or it would stay raised.
    BulkLoadFlag = true;
    showBandEditsDisabled(ch, false);
    const bool dataError = applyBandsToPage(ch, v);
    // The error is acted on at channel 6. The dialog is left to a timer because it blocks in exec:
    // this way the rest of the record is applied and BulkLoadFlag is lowered first. A modal status
    // box is closed so that the two do not stack.
    if (ch == 6 && dataError) {
        if (m_connectResultDialog && m_connectResultModal)
            closeModalStatusBox();
        QTimer::singleShot(kDataErrorDelayMs, this, &RV279_MainWindow::showDataErrorLater);
    }
    applyCrossoverGainToPage(ch, v);
    if (ch >= 1 && ch <= kOutputs) {
        // From here on v holds the limited gain, which the strips, the stored gains and the tail
        // receive. applyCrossoverGainToPage above has had the value as it arrived.
        v.gain = limitedGain(v.gain);
        m_channelGains[ch - 1] = v.gain;
        m_gainDisplays[ch - 1]->on_updateUi(v.gain);
    }
    applyChannelToStripsAndDelay(ch, v, !input);
    if (ch >= 1 && ch <= kOutputs)
        rememberBandGains(ch, v);
    applyChannelTail(ch, v, !input, true);
    On_chButsChanged();
    BulkLoadFlag = false;
}

void RV279_MainWindow::showDataErrorLater()
{
    // The mark is cleared before the dialog, which does not return until the user answers.
    clearPageDataError(6);
    showDataErrorDialog();
}

void RV279_MainWindow::showDataErrorDialog()
{
    // One at a time: a dialog already asking is enough.
    if (m_dataErrorDialog)
        return;
    auto* dialog = new DialogReset(this);
    m_dataErrorDialog = dialog;
    auto* label = new Label(dialog);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto* ok = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    QString text;
    QString title;
    if (m_language == LANGUAGE_ENGLISH) {
        text = "Data error, please restore the factory Settings!";
        title = tr("  提示");
    } else if (m_language == LANGUAGE_RUSSIAN) {
        text = QString::fromUtf8("Ошибка данных, пожалуйста сбросьте настройки устройства до заводских значений!");
        title = tr("  Подсказки");
    }
    // A scaled window doubles positions and sizes: 315 by 130 becomes 630 by 260.
    const int k = m_scaled ? 2 : 1;
    DialogFormSheets form(m_scaled);  // the doubled form wears doubled sheets
    DialogReset::setup(dialog, title, 0, 0, 315 * k, 130 * k);
    Label::setup(label, text, 1 * k, 44 * k, 313 * k, 34 * k, StyleSheetMap["WidgetDlgResetLabel"]);
    // OK is a factory reset; Cancel beside it leaves everything as it is.
    PushButtonSystem::setup(ok, tr("OK"), 62 * k, 88 * k, 80 * k, 26 * k, StyleSheetMap["WidgetDlgButton"]);
    PushButtonSystem::setup(cancel, tr("Cancel"), 172 * k, 88 * k, 80 * k, 26 * k, StyleSheetMap["WidgetDlgButton"]);
    dialog->setStyleSheet(statusBoxSheet());
    dialog->closeButton()->hide();
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Ended by hand because exec blocks; left to the end of the scope, the form would last as long
    // as the dialog is open.
    form.end();
    // exec runs an event loop in which the dialog can be destroyed, for instance with its parent.
    // The guard turns null then, and deleteLater is skipped.
    QPointer<DialogReset> guard(dialog);
    const int result = dialog->exec();
    if (guard)
        dialog->deleteLater();
    m_dataErrorDialog = nullptr;
    if (result != QDialog::Accepted)
        return;
    on_delay5s_sendMian_Valume();
    // Allocated with new because on_systemResult takes ownership and deletes it. The value 10
    // picks the longest display in showLoading, 10 seconds.
    auto* loading = new SystemData;
    loading->type = RESULT_SHOW_LOADING;
    loading->value = 10;
    on_systemResult(loading);
    emitRequest(PAYLOAD_U8, MODULE_FACTORY_RESET, QByteArray(1, char(0xCC)));
    // The input view asks for its pass settings at once; the output view reads all modules again
    // after kRereadDelayMs.
    if (InputViewFlag.load())
        emitSystemFunc(SYSTEM_READ_PASS_SETTING);
    else
        QTimer::singleShot(kRereadDelayMs, this, &RV279_MainWindow::rereadAllLater);
    on_resetUI();
    on_Factory_Reset_Deal_Ui();
}

void RV279_MainWindow::rereadAllLater()
{
    emitSystemFunc(SYSTEM_READ_ALL_MODULES);
}

void RV279_MainWindow::applySystemRecord(const RV279SystemData& record)
{
    // The argument is const, so a copy takes the values the two accessors return in place of the
    // raw bytes. The pages then use powerOnDelay as the delay unit when it is 2 or less.
    RV279SystemData r = record;
    r.sensitivity = uint8_t(r.sensitivityValue());
    r.powerOnDelay = uint8_t(r.powerOnDelayValue());
    applySystemRecordToPages(r);
}
