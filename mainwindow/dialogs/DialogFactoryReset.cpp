/*
 * Lays out either a confirmation with OK and Cancel or, without a connection, a notice with a
 * single button. The connected flag is taken once in the constructor and decides texts, buttons
 * and what a click may do. Confirming emits a run of signals and then accepts; the dialog itself
 * sends nothing and runs no timer, so the owner has to connect the signals and carry out the
 * delayed re-read.
 */
#include "mainwindow/dialogs/DialogFactoryReset.h"

#include "app/GlobalFlags.h"
#include "app/Language.h"
#include "communication/records/SystemFunction.h"
#include "communication/records/SystemResult.h"
#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "mainwindow/dialogs/DialogNotConnected.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>

using DialogStyles::byLanguage;
using DialogStyles::px;

DialogFactoryReset::DialogFactoryReset(int language, bool scaled, bool connected, QWidget* parent)
    : DialogReset(parent), m_connected(connected)
{
    // The doubled form wears doubled sheets.
    const DialogFormSheets form(scaled);
    qDebug() << "恢复出厂设置";
    const bool russian = language == LANGUAGE_RUSSIAN;
    // The Russian texts need a wider form; the labels and the buttons below take their places from
    // this width.
    const int w = russian ? 490 : 335;
    DialogStyles::setupFrame(this, byLanguage(language, tr("  Factory reset"), QStringLiteral("  Сброс настроек")),
                             w, 194, scaled);
    const QString labelStyle = StyleSheetMap["WidgetDlgResetLabel"];
    m_warning = new Label(this);
    Label::setup(m_warning,
                 m_connected ? byLanguage(language, tr("警告!"), QStringLiteral("Внимание!"))
                             : DialogNotConnected::noticeText(language),
                 px(1, scaled), px(60, scaled), px(w - 2, scaled), px(20, scaled),
                 m_connected ? StyleSheetMap["WidgetDlgTextWarn"] : labelStyle);
    m_warning->setAlignment(Qt::AlignCenter);
    m_message = new Label(this);
    Label::setup(m_message,
                 m_connected ? byLanguage(language, tr("该操作会恢复到出厂时的状态"),
                                          QStringLiteral("Эта операция приведёт устройство к заводским настройкам"))
                             : byLanguage(language, tr("Nothing was reset."), QStringLiteral("Ничего не сброшено.")),
                 px(1, scaled), px(84, scaled), px(w - 2, scaled), px(20, scaled), labelStyle);
    m_message->setAlignment(Qt::AlignCenter);

    const QString buttonStyle = StyleSheetMap["WidgetDlgButton"];
    // The notice's only button is m_cancel, though it reads OK, and it rejects. m_ok stays null,
    // so callers of okButton() must check isNotice() or the pointer.
    if (!m_connected) {
        m_cancel = new PushButtonSystem(this);
        // Centres the 120 wide button: 335 / 2 - 60 = 107, or 490 / 2 - 60 = 185 on the Russian
        // form.
        PushButtonSystem::setup(m_cancel, byLanguage(language, tr("确认"), QStringLiteral("OK")),
                                px(w / 2 - 60, scaled), px(137, scaled), px(120, scaled), px(26, scaled), buttonStyle);
        m_cancel->setDefault(true);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        return;
    }
    m_ok = new PushButtonSystem(this);
    // OK wipes the amplifier: it wears the danger colour, unlike Cancel.
    PushButtonSystem::setup(m_ok, byLanguage(language, tr("确认"), QStringLiteral("OK")),
                            px(russian ? 113 : 33, scaled), px(137, scaled), px(120, scaled), px(26, scaled),
                            DialogReset::dangerButtonSheet());
    m_cancel = new PushButtonSystem(this);
    // Both forms leave 23 between the buttons: OK ends at 33 + 120 = 153 and Cancel starts at 176,
    // or 233 and 256 in Russian.
    PushButtonSystem::setup(m_cancel, byLanguage(language, tr("取消"), QStringLiteral("Отмена")),
                            px(russian ? 256 : 176, scaled), px(137, scaled), px(120, scaled), px(26, scaled), buttonStyle);
    // A stray Enter must not wipe the amplifier.
    m_ok->setAutoDefault(false);
    m_cancel->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &DialogFactoryReset::on_okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Static, so the owner can build the request after the delay, when the dialog may be gone.
SystemData* DialogFactoryReset::rereadAllRequest()
{
    return DialogRequests::systemRequest(SYSTEM_READ_ALL_MODULES);
}

void DialogFactoryReset::on_okClicked()
{
    // The notice has no button that leads here; the test keeps the slot from sending a reset even
    // if it is reached some other way.
    if (!m_connected) {
        reject();
        return;
    }
    emit evt_delay5s_sendMian_Valume();
    emit evt_tUI(DialogRequests::systemResult(RESULT_SHOW_LOADING, 10));
    qDebug() << "恢复出厂设置" << 204;
    emit evt_dataChanged(DialogRequests::factoryReset());
    // The view is looked up at the moment of the click, and exactly one of the two follow-up reads
    // is asked for. Both come after the reset request, since reading earlier would fetch the
    // settings about to be wiped.
    if (InputViewFlag.load())
        emit evt_systemFunc(DialogRequests::systemRequest(SYSTEM_READ_PASS_SETTING), false);
    else
        emit evt_rereadAllPending(kRereadDelayMs);
    emit evt_resetUI();
    emit evt_Factory_Reset_Deal_Ui();
    // Comes last, so that the signals are out before the dialog finishes as accepted.
    accept();
}
