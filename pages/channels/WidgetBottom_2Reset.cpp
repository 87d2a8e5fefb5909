// The bottom bar's EQ reset dialog and its L/R and pair link handlers.
#include "pages/channels/WidgetBottom_2.h"

#include "app/GlobalFlags.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/channels/ChannelRequests.h"
#include "pages/channels/LinkMaskTable.h"
#include "pages/channels/WidgetChannelItem_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonChannel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>
#include <QTimer>

namespace {
// The normal and pressed rules name the same image, so hovering is what changes the picture.
const char* const kPeqStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:rgba(255, 255, 255, 1);}"
    "QPushButton:hover{border-image:url(:/res/img/K64_PC/btn_PEQ_move.png);}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/btn_PEQ.png);color:rgba(255, 255, 255, 1);}";
const char* const kLinkStyle =
    "QPushButton{border-image:url(:/res/img/K64_PC/btn_but_click.png);color:rgba(255, 255, 255, 1);}"
    "QPushButton:hover{border-image:url(:/res/img/K64_PC/btn_but_click.png);}"
    "QPushButton:pressed{border-image:url(:/res/img/K64_PC/btn_but_click.png);color:rgba(255, 255, 255, 1);}";
}  // namespace

// Creates the EqPass, PEQ, Reset and LR Link controls and wires each to its handler. EqPass and
// PEQ receive the same sheet twice, so their two style arguments do not differ, while LR Link
// receives two different sheets.
void WidgetBottom_2::buildResetAndLink()
{
    const QString peq = QString::fromLatin1(kPeqStyle);
    m_eqPassSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_eqPassSwitch, tr(" EqPass"), 30, 30, 88, 25, peq, peq, 1, 0, SwitchInit{});
    connect(m_eqPassSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetBottom_2::on_deal_btn_Pass);
    m_peqSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_peqSwitch, tr(" PEQ"), 125, 30, 88, 25, peq, peq, 1, 0, SwitchInit{});
    connect(m_peqSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetBottom_2::on_deal_btn_PEQ);

    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_resetButton, tr(" Reset"), 835, 30, 88, 25, peq);
    connect(m_resetButton, &QPushButton::clicked, this, &WidgetBottom_2::on_deal_btn_Reset);
    m_lrLinkSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_lrLinkSwitch, tr(" LR Link"), 1100, 30, 88, 25, QString::fromLatin1(kLinkStyle), peq,
                            1, 0, SwitchInit{});
    connect(m_lrLinkSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetBottom_2::on_deal_btn_LR_Link);
}

// Runs the dialog modally with exec(). The reset itself happens in the slots of the All and
// Current buttons while exec() is still on the stack, not from the result it returns.
void WidgetBottom_2::on_deal_btn_Reset()
{
    qDebug() << "重置";
    auto* dialog = new DialogReset(this);
    const QString style = StyleSheetMap[QStringLiteral("WidgetDlgButton")];
    auto* all = new PushButtonSystem(dialog);
    PushButtonSystem::setup(all, tr("All"), 28, 130, 84, 26, style);
    auto* current = new PushButtonSystem(dialog);
    PushButtonSystem::setup(current, tr("Current"), 115, 130, 84, 26, style);
    auto* cancel = new PushButtonSystem(dialog);
    PushButtonSystem::setup(cancel, tr("Cancel"), 202, 130, 84, 26, style);
    // Qt calls slots in connection order, so accept() runs before on_resetAll() or
    // on_resetCurrent(). Closing the dialog does not stop the second slot, because both belong to
    // the same clicked emission. Cancel has no second slot and therefore sends nothing.
    connect(all, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(current, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, &WidgetBottom_2::on_resetAll);
    connect(current, &QPushButton::clicked, this, &WidgetBottom_2::on_resetCurrent);

    auto* label = new Label(dialog);
    label->setAlignment(Qt::AlignCenter);
    DialogReset::setup(dialog, tr("  Tips"), 354, 166, 315, 194);
    Label::setup(label, tr("Reset all or current EQ"), 0, 90, 315, 15,
                 StyleSheetMap[QStringLiteral("WidgetDlgResetLabel")]);

    // The result is 1 (QDialog::Accepted) for both All and Current, so it cannot tell them apart
    // and is used just for the log.
    const int result = dialog->exec();
    qDebug() << (result == 1 ? "确定" : "取消");
    all->deleteLater();
    cancel->deleteLater();
    label->deleteLater();
    dialog->deleteLater();
}

// Writes 0xFF where on_resetCurrent() writes the code of one channel, then asks through
// evt_systemFunc for a fresh read. InputViewFlag picks whether that read covers the pass settings
// or all modules.
void WidgetBottom_2::on_resetAll()
{
    emit evt_dataChanged(ChannelRequests::byteWrite(MODULE_EQ_RESET, 0xFF));
    qDebug() << "重置通道 = " << 255;
    auto* d = new SystemData();
    d->tag = 2;
    d->type = InputViewFlag ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES;
    emit evt_systemFunc(d, false);
}

void WidgetBottom_2::on_resetCurrent()
{
    const quint8 code = ChannelRequests::channelCode(m_currentChannel);
    emit evt_dataChanged(ChannelRequests::byteWrite(MODULE_EQ_RESET, code));
    qDebug() << "重置当前 = " << code;
    // The read-back waits 500 ms after the reset write instead of following it at once. Passing
    // this as context drops the pending call if the widget is destroyed first.
    QTimer::singleShot(500, this, &WidgetBottom_2::sendEqResetRead);
}

void WidgetBottom_2::sendEqResetRead()
{
    emit evt_dataChanged(
        ChannelRequests::byteRead(MODULE_CHANNEL_DATA, ChannelRequests::channelCode(m_currentChannel)));
}

// Sends the whole link table as raw bytes. The table is fetched after linkPairs(0), so any change
// that call makes to it is part of what goes out.
void WidgetBottom_2::on_deal_btn_LR_Link()
{
    qDebug() << " on_deal_btn_LR_Link()";
    qDebug() << "开关 : " << m_lrLinkSwitch->value();
    // The strips hold the pair table they group by; that table is sent.
    m_channels->linkPairs(0);
    const LinkMaskTable table = m_channels->linkMasks();
    emit evt_dataChanged(ChannelRequests::rawWrite(MODULE_LINK_TABLE, table.bytes, LinkMaskTable::kBytes));
}

// Builds a fresh link table and joins the one pair whose name button sent the signal, so links
// from earlier clicks are not carried over. The bool argument is ignored; the pair is found by
// comparing sender() with the name buttons.
void WidgetBottom_2::on_deal_Link_ChanelNum(bool)
{
    LinkMaskTable table;
    // Start with every channel linked to itself alone: channel 1 gets 0x0001, channel 3 gets
    // 0x0004 and channel 10 gets 0x0200.
    for (int n = 1; n <= 10; ++n)
        table.setEntry(n - 1, quint16(1u << (n - 1)));
    QObject* s = sender();
    static const char* const logs[5] = {"联调1 2 ：", "联调3 4 ：", "联调5 6 ：", "联调7 8 ：", "联调9 10 ："};
    // Pairs run 1/2, 3/4 up to 9/10. With no sender the loop is skipped and the unlinked table is
    // sent as it stands.
    for (int p = 0; p < 5 && s; ++p) {
        const int a = 2 * p + 1;
        const int b = 2 * p + 2;
        WidgetChannelItem_2* first = m_channels->strip(a);
        WidgetChannelItem_2* second = m_channels->strip(b);
        const bool fromPair = (first && s == first->nameButton()) || (second && s == second->nameButton());
        if (!fromPair)
            continue;
        qDebug() << logs[p];
        first->showSelected();
        second->showSelected();
        // Take the even partner's bit out of each odd channel's mask, so no other pair is joined
        // when the clicked one is added below.
        for (int c : {1, 3, 5, 7, 9}) {
            const int partner = c + 1;
            table.setEntry(c - 1, table.entry(c - 1) & quint16(~(1u << (partner - 1))));
        }
        // Only the odd channel's entry receives the partner bit. For pair 3/4, entry 2 becomes
        // 0x0004 | 0x0008 = 0x000C, while entry 3 stays 0x0008.
        table.orEntry(a - 1, quint16(1u << (b - 1)));
    }
    emit evt_dataChanged(ChannelRequests::rawWrite(MODULE_LINK_TABLE, table.bytes, LinkMaskTable::kBytes));
}
