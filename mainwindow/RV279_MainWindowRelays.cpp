// Route, source, delay, solo and channel-name relays between the pages.
#include "mainwindow/RV279_MainWindow.h"
#include "communication/records/PayloadType.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/ModeRecordPacker.h"
#include "config/UIGlobalConfig.h"
#include "widgets/DialogReset.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/WidgetScroll2.h"
#include "widgets/textedit.h"
#include <QDebug>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

// These slots carry a user action or a device state from one page of the window to the others. A
// slot turns its sender or argument into an index, range check or flag and hands the rest to a
// helper that works on the affected widgets. m_pageMode, m_routeShown and m_currentChannel are the
// state they share, so a page switch must read the old mode before it stores the new one. A rename
// starts at a pen button, which unlocks its name box, and ends with Return, which locks the box
// and sends the name. Name boxes count from 0, channels in requests from 1.
void RV279_MainWindow::on_max_min_RouteShow() {}

void RV279_MainWindow::on_buttonDSPSwitch_clicked()
{
    // The payload is one byte, the value the switch holds at the click. A reply with the same
    // module id sets the switch again in on_updateUi.
    emitRequest(PAYLOAD_U8, MODULE_PURE_PROCESSOR_SWITCH, QByteArray(1, char(m_dspSwitch->value())));
}

void RV279_MainWindow::on_pSDPenable()
{
    m_dspSwitch->setEnabled(true);
    // Stopping the timer here keeps a repeating timer from enabling the switch again later.
    m_dspEnableTimer->stop();
}

void RV279_MainWindow::on_timeout1()
{
    // RESULT_ALL_CHANNELS_READ stops this timer too. The close button gives the user a way out of
    // the box when that result does not come.
    m_dialogTimer->stop();
    ensureLoadingDialog()->closeButton()->show();
}

void RV279_MainWindow::On_ScrollChanged()
{
    // One slot serves both directions: a sender other than the up button, or no sender at all,
    // scrolls forward.
    if (sender() == m_scrollUpButton)
        m_channelStrip->scrollPrevious();
    else
        m_channelStrip->scrollNext();
}

void RV279_MainWindow::on_widgetTopShowLoadingDialog(bool value)
{
    if (!value)
        return;
    // This call builds the dialog if needed and sets m_loadingDialog, which the lines below use
    // directly. With this as context object, the timer's callback is dropped if the window is
    // destroyed within the 2000 ms.
    ensureLoadingDialog()->show();
    m_loadingDialog->closeButton()->show();
    QTimer::singleShot(2000, this, [this]() {
        m_loadingDialog->hide();
        m_loadingDialog->closeButton()->hide();
    });
}

void RV279_MainWindow::on_deal_btn_Edit_Pen()
{
    // indexOf gives -1 for a sender that is not a pen, and qMax turns that into box 0.
    const int i = qMax(0, m_namePens.indexOf(qobject_cast<PushButtonSystem*>(sender())));
    textedit* edit = m_nameBoxes.box(i);
    if (!edit)
        return;
    edit->setEnabled(true);
    edit->setFocus(Qt::OtherFocusReason);
}

void RV279_MainWindow::on_returnPressed()
{
    const int n = qMax(0, m_nameBoxes.indexOf(sender()));
    qDebug() << " RV279_MainWindow::on_returnPressed() ";
    textedit* edit = m_nameBoxes.box(n);
    if (!edit)
        return;
    // Selecting and then clearing leaves no marked text behind, with the caret at the end, before
    // the box is locked. The pen slot unlocks it again.
    edit->selectAll();
    QTextCursor cursor = edit->textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    edit->setEnabled(false);
    const QString text = edit->toPlainText();
    qDebug() << "ReName----- " << text << "num ------" << n;
    setDelayPageName(n, text);
    QByteArray name = ModeRecordPacker::deviceName(text);
    // The request carries exactly 20 bytes, so a 5-byte name gets 15 zero bytes. This relies on
    // deviceName returning no more than 20.
    name.append(QByteArray(20 - name.size(), '\0'));
    // Box n belongs to channel n + 1, so box 0 renames channel 1.
    emitRequest(PAYLOAD_RAW, channelModuleId(n + 1, CH_NAME), name, 20);
}

void RV279_MainWindow::on_deal_MaxLenght()
{
    textedit* edit = qobject_cast<textedit*>(sender());
    // A call without a text box as sender falls back to the first box.
    if (!edit)
        edit = m_nameBoxes.box(0);
    if (edit)
        edit->on_deal_MaxLenght();
}

void RV279_MainWindow::on_timer_HLPFChanged() {}

void RV279_MainWindow::on_channelChange_Hz_Q_SliUI_UPdata(int channel_num)
{
    Q_UNUSED(channel_num);
}

void RV279_MainWindow::on_Route_Btn_Click(int num, int value)
{
    Q_UNUSED(value);
    mirrorSourceToRoutePage(num);
}

void RV279_MainWindow::on_Route_Btn(int num)
{
    mirrorSourceToTitleBar(num);
}

void RV279_MainWindow::on_soundSourceChanged(int value)
{
    setRouteSourceMode(value);
}

void RV279_MainWindow::on_DSPSwitch(int value)
{
    qDebug() << "on_DSPSwitch" << value;
    // The value can come straight from a reply's payload; anything but 0 or 1 leaves the pages as
    // they are.
    if (value != 0 && value != 1)
        return;
    applyDspState(value == 1, value == 1 ? tr("DSP音效已开启") : tr("DSP音效已关闭"));
}

void RV279_MainWindow::on_newRoute(bool)
{
    showUpperPage(3);
    m_pageMode = 3;
    m_peqButton->hide();
    m_lrLinkButton->hide();
    setNameGroupsVisible(0, kOutputs, false);
}

void RV279_MainWindow::on_newDealy(bool)
{
    // This must run before m_pageMode becomes 2. Coming from mode 1 the argument is true and the
    // delay page selects m_currentChannel; a second click in mode 2 passes false and keeps the
    // page's own selection.
    prepareDelayPage(m_pageMode == 1);
    m_pageMode = 2;
    setNameGroupsVisible(0, kOutputs, false);
    showUpperPage(2);
    m_peqButton->hide();
    m_lrLinkButton->hide();
}

void RV279_MainWindow::on_routeSwitch(bool value)
{
    qDebug() << "on_routeSwitch" << (value ? "true" : "false");
    m_routeShown = value;
    if (value) {
        m_scrollDownButton->hide();
        m_channelStrip->hide();
        for (PushButtonSwitch* b : m_channelButtons)
            b->hide();
        setRouteMatrixVisible(true);
        UIGlobalConfig::instance()->activateFocusGroup(ROUTE_FOCUS_GROUP_0);
    } else {
        // The first kOutputs buttons return here, whereas on_routeDisabled shows the whole list.
        for (int i = 0; i < m_channelButtons.size() && i < kOutputs; ++i)
            m_channelButtons[i]->show();
        m_channelStrip->show();
        m_scrollDownButton->hide();
        setRouteMatrixVisible(false);
        UIGlobalConfig::instance()->activateFocusGroup(m_currentChannel);
    }
    m_scrollUpButton->hide();
    m_scrollDownButton->hide();
}

void RV279_MainWindow::on_routeDisabled(bool value)
{
    m_scrollUpButton->hide();
    m_scrollDownButton->hide();
    if (!value)
        return;
    for (PushButtonSwitch* b : m_channelButtons)
        b->show();
    setRouteMatrixVisible(false);
    UIGlobalConfig::instance()->activateFocusGroup(m_currentChannel);
}

void RV279_MainWindow::on_resetUI()
{
    qDebug() << "on_resetUI";
    // This reaches beyond the screen: the emptied link table is sent as well.
    clearAndSendLinks();
}

void RV279_MainWindow::ChannelMuteChangel(uint8_t ch, uint8_t value)
{
    setStripMute(ch, value);
}

void RV279_MainWindow::on_ChannelSolo(int ch, int value)
{
    qDebug() << "RV279_MainWindow::on_ChannelSolo ch : " << ch << " value" << value;
    soloFromDelayPage(ch, value);
}

void RV279_MainWindow::on_Channel_Phase(int ch, int value)
{
    qDebug() << "RV279_MainWindow::on_Channel_Phase-------" << ch << " value -------" << value;
    setDelayPagePolarity(ch, value);
}

void RV279_MainWindow::on_Channel_Dealys(int ch, float value)
{
    qDebug() << "RV279_MainWindow::on_Channel_Dealys index----" << ch << "value-----------" << value;
    // Channels count from 1. The check comes first because the helper builds the delay page if it
    // does not exist yet.
    if (ch < 1 || ch > kOutputs)
        return;
    sendDelayForChannelAlone(ch, value);
}

void RV279_MainWindow::on_Factory_Reset_Deal_Ui()
{
    qDebug() << " RV279_MainWindow::on_Factory_Reset_Deal_Ui";
    clearDelayPageSolos();
}

void RV279_MainWindow::on_Hz_Q_valueChanged(QString HzVale, QString QValue)
{
    qDebug() << "RV279_MainWindow::on_Hz_Q_valueChanged";
    qDebug() << "QString HzVale" << HzVale << "QString QValue" << QValue;
    showBandInBottomBar(HzVale, QValue);
}

void RV279_MainWindow::setNameGroupsVisible(int from, int to, bool visible)
{
    // The range is half open: 0 to kOutputs touches boxes 0 to kOutputs - 1. The pens and gain
    // displays share the index i, so both lists must be at least as long as the part of the range
    // covered here.
    for (int i = from; i < to && i < m_nameBoxes.size(); ++i) {
        // A box never shown stays unbuilt while it is hidden.
        textedit* edit = visible ? m_nameBoxes.box(i) : m_nameBoxes.builtBox(i);
        if (visible)
            restyleNameGroup(i, true);
        if (edit)
            edit->setVisible(visible);
        m_namePens[i]->setVisible(visible);
        m_gainDisplays[i]->setVisible(visible);
    }
}
