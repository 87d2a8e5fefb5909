// System results: connection status boxes, the loading dialog, the values of
// a loaded mode file, and the window's own messages.
#include "mainwindow/RV279_MainWindow.h"
#include "app/DeviceTextCodec.h"
#include "app/GlobalFlags.h"
#include "communication/records/ConnectResult.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "mainwindow/ModeFileCheck.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <QTimer>
#include <memory>

namespace {

// The kind picks the text and also the behaviour: BoxConnected opens without blocking, the other
// kinds run as modal boxes. In showStatusBox the last kind, BoxVersion, is handled by the default
// branch of each language.
enum StatusBox { BoxConnected, BoxDisconnected, BoxFailed, BoxTimeout, BoxVersion };

// Wide enough for the longest status text in either language.
constexpr int kStatusBoxWidth = 315;
}

const char* RV279_MainWindow::statusBoxSheet()
{
    // The boxes' body is the panel, as every other dialog's.
    return "QLabel{color:#E6EAF0;background:transparent}"
           "Dialog{background-color:#141B26;color:#E6EAF0;border: 1px solid #245A10;}";
}

// The two data-transfer boxes are built the first time they are shown, as
// they were at start: the sheets of the design width, then the texts of the
// language chosen since. Each opens centred over the window, as every box.
DialogReset* RV279_MainWindow::buildTransferDialog(Label** label)
{
    // StyleSheetMap is global. The map in use is kept here and put back below, so the label and
    // dialog are set up in between with the design sheets and later widgets are not affected. A
    // return added before the restore would leave the wrong sheets in place.
    const QMap<QString, QString> sheets = takeDesignSheets();
    auto* dialog = new DialogReset(this);
    dialog->hide();
    *label = new Label(dialog);
    (*label)->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label::setup(*label, tr("数据传输中..."), 1, 72, 313, 17, StyleSheetMap["WidgetDlgResetLabel"]);
    DialogReset::setup(dialog, tr("  提示"), 0, 0, 315, 130);
    StyleSheetMap = sheets;
    return dialog;
}

DialogReset* RV279_MainWindow::ensureLoadingDialog()
{
    // Later calls return the same dialog, so its label, modality and event filter are set up once.
    // Callers may use m_loadingDialog and m_loadingLabel directly after this call.
    if (m_loadingDialog)
        return m_loadingDialog;
    m_loadingDialog = buildTransferDialog(&m_loadingLabel);
    m_loadingDialog->closeButton()->hide();
    m_loadingDialog->setModal(true);
    m_loadingDialog->setStyleSheet(statusBoxSheet());
    m_loadingDialog->installEventFilter(this);
    // Before a language has been applied, the texts given by buildTransferDialog stay.
    if (m_languageApplied)
        applyLoadingTexts(m_loadingLabel, m_loadingDialog);
    return m_loadingDialog;
}

DialogReset* RV279_MainWindow::ensureViewSwitchDialog()
{
    if (m_viewSwitchDialog)
        return m_viewSwitchDialog;
    m_viewSwitchDialog = buildTransferDialog(&m_viewSwitchLabel);
    m_viewSwitchDialog->setModal(true);
    if (m_languageApplied)
        applyLoadingTexts(m_viewSwitchLabel, m_viewSwitchDialog);
    return m_viewSwitchDialog;
}

void RV279_MainWindow::hideLoadingDialog()
{
    // A dialog that was never needed is not built just to be hidden.
    if (m_loadingDialog)
        m_loadingDialog->hide();
}

void RV279_MainWindow::on_systemResult(SystemData* data)
{
    // Takes ownership of the result, also when it is handed over by a direct call as in
    // showDataErrorDialog. Its item and path must be used before this function returns.
    std::unique_ptr<SystemData> owned(data);
    if (!data)
        return;
    switch (data->type) {
    case RESULT_CHANNEL_DATA:
        applyFileChannelRecord(data);
        break;
    case RESULT_CONNECTION:
        applyConnectResult(data->value);
        break;
    case RESULT_DISCONNECTED:
        setConnectStatusShown(false);
        // A box that is open but not modal is the success box. While it is up, the disconnect
        // changes the status display but opens no second box.
        if (!(m_connectResultDialog && !m_connectResultModal))
            showStatusBox(BoxDisconnected);
        break;
    case RESULT_ALL_CHANNELS_READ:
        // The read is complete, so the timer that would offer the close button is stopped along
        // with hiding the box.
        m_dialogTimer->stop();
        hideLoadingDialog();
        break;
    case RESULT_SHOW_LOADING:
        showLoading(data->value);
        break;
    case RESULT_FIRMWARE:
        break;
    case RESULT_SOURCE_VOLUME:
        applySourceVolume(data->value, data->value2.f);
        break;
    case RESULT_SOURCE_SWITCH:
        applySourceSwitch(data->value, data->flag);
        break;
    case RESULT_CHANNEL_NAME: {
        const int ch = data->index;
        // Channels 1 to 8 are accepted, and a missing or empty item is ignored. At most 20 bytes
        // are decoded: an item of 24 bytes loses its last 4, one of 12 is read as it is.
        if (ch < 1 || ch > 8 || !data->item || data->itemSize <= 0)
            break;
        const QString name = DeviceTextCodec::decode(
            QByteArray(reinterpret_cast<const char*>(data->item), qMin(data->itemSize, 20)));
        applyChannelName(ch - 1, name);
        break;
    }
    case RESULT_MODE_FILE_SAVE_FAILED:
        showMessage(tr("The mode file could not be saved:\n%1").arg(data->pathText()));
        break;
    case RESULT_MODE_FILE_UPLOAD_FAILED:
        // The pages show the file, the amplifier does not hold it: its own
        // values are read back when the link is still up.
        if (data->flag)
            showMessage(tr("The mode file did not reach the amplifier whole; the amplifier's settings "
                           "are read again:\n%1").arg(data->pathText()));
        else
            showMessage(tr("The mode file did not reach the amplifier whole:\n%1").arg(data->pathText()));
        break;
    case RESULT_MODE_FILE_NOT_SENT:
        // Nothing waits for a connect; the user knows at once.
        hideLoadingDialog();
        showMessage(tr("The file is shown but was not sent: no amplifier is connected."));
        break;
    case RESULT_MODE_FILE_SENT:
        // The read-back that follows fills the pages and ends the transfer box.
        break;
    case RESULT_MODE_FILE_REFUSED:
        // Nothing of the file was applied: no transfer to wait for.
        hideLoadingDialog();
        showMessage(ModeFileCheck::describe(ModeFileCheck::NotANumber, data->pathText()));
        break;
    default:
        qDebug() << "不识别的属性ID";
        break;
    }
}

void RV279_MainWindow::applyConnectResult(int value)
{
    // True while the success box is on screen. It holds back new boxes alone; the connection
    // status and the reconnect state below change regardless.
    const bool blocked = m_connectResultDialog && !m_connectResultModal;
    const bool upgrade = UIGlobalConfig::instance()->isUpgradeMode();
    switch (value) {
    case CONNECT_OK:
        setConnectStatusShown(true);
        // A connection ends the reconnecting, and updateReconnectTick must follow each change of
        // m_reconnect made here.
        m_reconnect = false;
        updateReconnectTick();
        if (!blocked) {
            showStatusBox(BoxConnected);
            QTimer::singleShot(3500, this, &RV279_MainWindow::closeConnectResultDialog);
        }
        break;
    case CONNECT_NO_REPLY:
        setConnectStatusShown(false);
        // In upgrade mode a failed link is still shown as disconnected, but no reconnect starts
        // and no box opens. The two cases below do the same.
        if (upgrade)
            break;
        // Every lost link is reconnected, a second one within 4 s too; only
        // its box is shown at most once in that time.
        m_reconnect = true;
        updateReconnectTick();
        if (!m_timeOutFlag)
            break;
        // The flag is down for 4000 ms: a loss at 0 s opens a box, one at 2 s just asks for a
        // reconnect, one at 5 s opens a box again. The timer starts before showStatusBox because
        // that call can block in exec until the box is closed.
        m_timeOutFlag = false;
        QTimer::singleShot(4000, this, [this]() {
            qDebug() << "************m_timeOutFlag is true***********************";
            m_timeOutFlag = true;
        });
        if (!blocked)
            showStatusBox(BoxTimeout);
        break;
    case CONNECT_NOT_FOUND:
        setConnectStatusShown(false);
        if (upgrade)
            break;
        // m_reconnect is left alone here, so a reconnect already under way goes on after a failed
        // attempt. A version mismatch below switches it off.
        if (!blocked)
            showStatusBox(BoxFailed);
        break;
    case CONNECT_VERSION_MISMATCH:
        setConnectStatusShown(false);
        if (upgrade)
            break;
        m_reconnect = false;
        updateReconnectTick();
        if (!blocked)
            showStatusBox(BoxVersion);
        break;
    default:
        break;
    }
}

void RV279_MainWindow::closeModalStatusBox()
{
    if (!m_connectResultDialog || !m_connectResultModal)
        return;
    // Emitting the close button's signal runs whatever is connected to it, as a click by the user
    // would. deleteLater is used because the exec of this very box may still be on the call stack
    // in showStatusBox; a direct delete would pull the dialog from under it.
    DialogReset* box = m_connectResultDialog;
    emit box->closeButton()->clicked(false);
    box->deleteLater();
    m_connectResultDialog = nullptr;
}

// Closes the current box whether it is modal or not, unlike closeModalStatusBox, which leaves a
// success box open. The timer started after a connection needs this, as the box it closes is not
// modal.
void RV279_MainWindow::closeConnectResultDialog()
{
    if (!m_connectResultDialog)
        return;
    DialogReset* box = m_connectResultDialog;
    emit box->closeButton()->clicked(false);
    box->deleteLater();
    m_connectResultDialog = nullptr;
}

void RV279_MainWindow::showStatusBox(int kind)
{
    QString text;
    QString title;
    switch (m_language) {
    case LANGUAGE_ENGLISH:
        switch (kind) {
        case BoxConnected: text = "The device has been successfully connected!"; title = " Tips"; break;
        case BoxDisconnected: text = "The device has been successfully disconnected."; title = " Tips"; break;
        case BoxFailed: text = tr("连接设备失败!"); title = tr("  提示"); break;
        case BoxTimeout: text = tr("连接超时!"); title = tr("  提示"); break;
        default: text = tr("固件版本不匹配!"); title = tr("  提示"); break;
        }
        break;
    case LANGUAGE_RUSSIAN:
        switch (kind) {
        case BoxConnected: text = QString::fromUtf8("Устройство успешно подключено! "); title = QString::fromUtf8(" Подсказки"); break;
        case BoxDisconnected: text = QString::fromUtf8("Устройство успешно отключено "); title = QString::fromUtf8(" Подсказки"); break;
        case BoxFailed: text = tr("Ошибка при подключении устройства!"); title = tr("  Подсказки"); break;
        case BoxTimeout: text = tr("Время подключения истекло!"); title = tr("  Подсказки"); break;
        default: text = tr("Версия прошивки не совпадает!"); title = tr("  Подсказки"); break;
        }
        break;
    default:
        break;
    }
    const int k = m_scaled ? 2 : 1;
    // Shared by the update in place and the new box, so both get the same geometry. At k = 1 the
    // label starts at x = 1 and is 313 wide in a box of 315; at k = 2 it starts at 2 and is 626
    // wide in 630, so one design unit stays free on either side.
    const auto layOut = [&](DialogReset* box, Label* label, int boxWidth) {
        const DialogFormSheets form(m_scaled);
        Label::setup(label, text, k, 56 * k, boxWidth - 2 * k, 17 * k, StyleSheetMap["WidgetDlgResetLabel"]);
        DialogReset::setup(box, title, 0, 0, boxWidth, 130 * k);
        box->placeCloseButton(m_scaled);
    };
    // Every status box has one width, so that a text looks the same however
    // its box was reached: one box at a time, a failure while a failure box
    // is on screen (the reconnect retries every few seconds) updates that box
    // in place, and it does not jump between the texts.
    const int formWidth = kStatusBoxWidth * k;
    // The box being updated is still inside exec in an earlier call of this function, so this call
    // returns at once and leaves closing and deletion to that one. A success never reuses a
    // failure box, since it must not block.
    if (kind != BoxConnected && m_connectResultDialog && m_connectResultModal && m_connectResultLabel) {
        layOut(m_connectResultDialog, m_connectResultLabel, formWidth);
        return;
    }
    // Reached with a modal box open when a success follows a failure: the failure box goes before
    // the success box appears.
    closeModalStatusBox();
    auto* box = new DialogReset(this);
    auto* label = new Label(box);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layOut(box, label, formWidth);
    box->setStyleSheet(statusBoxSheet());
    // The three members are set before show or exec, because events handled inside exec can come
    // back here and must find the current box in them.
    m_connectResultDialog = box;
    m_connectResultLabel = label;
    m_connectResultModal = kind != BoxConnected;
    if (!m_connectResultModal) {
        box->show();
        return;
    }
    // While exec runs, the box can be closed by closeModalStatusBox and destroyed later. A null
    // guard means there is nothing left to touch.
    QPointer<DialogReset> guard(box);
    box->exec();
    if (!guard)
        return;
    box->deleteLater();
    // By now another box may have taken the member's place; the test keeps this call from
    // forgetting a box that is not its own.
    if (m_connectResultDialog == box)
        m_connectResultDialog = nullptr;
}

void RV279_MainWindow::showLoading(int value)
{
    // Without a connection shown there is no transfer to wait for, so the request is ignored and
    // no dialog is built.
    if (!connectionShown())
        return;
    QString text;
    QString title;
    if (m_language == LANGUAGE_ENGLISH) {
        text = tr(" Transmitting data...");
        title = tr("  Tips");
    } else if (m_language == LANGUAGE_RUSSIAN) {
        text = tr(" Загрузка данных...");
        title = tr("  Подсказки");
    }
    // The dialog must exist before its label is set up below, as m_loadingLabel is filled when it
    // is built.
    ensureLoadingDialog();
    const DialogFormSheets form(m_scaled);
    if (m_scaled) {
        Label::setup(m_loadingLabel, text, 2, 112, 632, 34, StyleSheetMap["WidgetDlgResetLabel"]);
        DialogReset::setup(m_loadingDialog, title, 0, 0, 636, 260);
    } else {
        Label::setup(m_loadingLabel, text, 1, 56, 316, 17, StyleSheetMap["WidgetDlgResetLabel"]);
        DialogReset::setup(m_loadingDialog, title, 0, 0, 318, 130);
    }
    m_loadingDialog->titleLabel()->setStyleSheet(StyleSheetMap["WidgetDlgResetLabel"]);
    m_loadingDialog->placeCloseButton(m_scaled);
    m_loadingDialog->show();
    m_loadingDialog->closeButton()->show();
    // The button is visible but locked at first. For the value 10 it is unlocked after 8000 ms, 2
    // seconds before the box hides itself; for other values this function leaves it locked.
    m_loadingDialog->closeButton()->setEnabled(false);
    auto hide = [this]() {
        m_loadingDialog->hide();
        m_loadingDialog->closeButton()->hide();
    };
    if (value == 10) {
        QTimer::singleShot(8000, this, [this]() { m_loadingDialog->closeButton()->setEnabled(true); });
        QTimer::singleShot(10000, this, hide);
    } else if (value == 5) {
        // The value 5 shows the box for 5000 ms; values other than 5 and 10 show it for 2500 ms.
        QTimer::singleShot(5000, this, hide);
    } else {
        QTimer::singleShot(2500, this, hide);
    }
}

void RV279_MainWindow::showMessage(const QString& text)
{
    // The previous message is dropped first, so one message is on screen at a time and the newest
    // wins.
    closeMessage();
    auto* box = new DialogReset(this);
    auto* label = new Label(box);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    const DialogFormSheets form(m_scaled);
    const int k = m_scaled ? 2 : 1;
    Label::setup(label, text, 10 * k, 44 * k, 380 * k, 70 * k, StyleSheetMap["WidgetDlgResetLabel"]);
    DialogReset::setup(box, m_language == LANGUAGE_RUSSIAN ? tr("  Подсказки") : tr("  Tips"), 0, 0, 400 * k,
                       130 * k);
    box->setStyleSheet(statusBoxSheet());
    box->placeCloseButton(m_scaled);
    m_messageDialog = box;
    // The text is logged too, since a message can be replaced before it is read. noquote keeps its
    // line breaks and paths unescaped.
    qWarning().noquote() << text;
    // show does not block, so the caller carries on while the message is up.
    box->show();
}

void RV279_MainWindow::closeMessage()
{
    // Deletion waits for the event loop, while the member is cleared at once so that showMessage
    // can store the next box in it.
    if (m_messageDialog)
        m_messageDialog->deleteLater();
    m_messageDialog = nullptr;
}

void RV279_MainWindow::on_permissionDenied(const QString& path, const QString& notice)
{
    Q_UNUSED(path);
    // One notice per run; the presence class reports each interface once.
    if (m_permissionNoticeShown)
        return;
    m_permissionNoticeShown = true;
    showMessage(notice);
}
