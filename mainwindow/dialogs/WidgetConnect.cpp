/*
 * Turns the side panel's choices into device requests and stored settings. A link choice is saved
 * in the global configuration and sent as a one-byte write, while a USB choice is only saved. The
 * connect button's signals are passed on as the panel's own. The reset dialog ends in sendReset(),
 * which writes the reset code and then asks for all modules to be read again.
 */
#include "mainwindow/dialogs/WidgetConnect.h"

#include "communication/records/SystemFunction.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "widgets/Combobox.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonConnect.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>

WidgetConnect::WidgetConnect(QWidget* parent) : Widget(parent)
{
    m_linkCaption = new Label(this);
    m_linkCombo = new Combobox(this);
    m_usbCombo = new Combobox(this);
    m_connectButton = new PushButtonConnect(this);

    Label::setup(m_linkCaption, tr("整车调联："), 2, 5, 90, 13, StyleSheetMap["WidgetConnectLabelText"]);
    // The items are filled in before the index signal is connected, so building the panel sends no
    // link write.
    Combobox::setup(m_linkCombo, QString(), 0, 28, 125, 24, QStringLiteral("WidgetConnectCombox"), linkItems());
    // Starts empty; fillUsbDeviceList() supplies the entries.
    Combobox::setup(m_usbCombo, QString(), 0, 163, 125, 24, QStringLiteral("WidgetConnectCombox"), {});
    connect(m_linkCombo, &Combobox::evt_indexChanged, this, &WidgetConnect::on_ComboboxLinkIndex);
    connect(m_usbCombo, &Combobox::evt_indexChanged, this, &WidgetConnect::on_ComboboxUSBIndex);

    PushButtonConnect::setup(m_connectButton, tr("未连接"), 0, 195, 127, 34);
    m_connectButton->setDisconnectedStyle(StyleSheetMap["WidgetTitleDisconnect"]);
    connect(m_connectButton, &PushButton::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_connectButton, &PushButton::evt_systemFunc, this, &Widget::evt_systemFunc);
    resize(127, 233);
}

QStringList WidgetConnect::linkItems() const
{
    // The position of an item is the link mode that is stored and sent, so reordering the list
    // would change what each choice does.
    return {tr(" 关"), tr(" 以前左为基准"), tr(" 以前右为基准"), tr(" 以后左为基准"), tr(" 以后右为基准")};
}

void WidgetConnect::retranslate(int language)
{
    m_linkCaption->setText(tr("整车调联："));
    const QStringList items = linkItems();
    // Texts are replaced in place because clearing and refilling the box would lose the current
    // selection.
    for (int i = 0; i < items.size() && i < m_linkCombo->count(); ++i)
        m_linkCombo->setItemText(i, items.at(i));
    m_connectButton->setLanguage(language);
}

void WidgetConnect::setLinkMode(int mode)
{
    UIGlobalConfig::instance()->setLinkMode(mode);
    m_linkCombo->setIndex(mode);
}

void WidgetConnect::setLinkComboEnabled(bool on)
{
    m_linkCombo->setEnabled(on);
}

void WidgetConnect::setConnectButtonEnabled(bool on)
{
    m_connectButton->setEnabled(on);
}

void WidgetConnect::setConnectStatus(bool connected)
{
    m_connectButton->on_statusChanged(connected);
}

void WidgetConnect::fillUsbDeviceList(int count)
{
    m_usbCombo->clear();
    // Names count from 1 but positions from 0, so choosing "USB3" stores index 2. A count of zero
    // or less leaves the list empty.
    for (int n = 1; n <= count; ++n)
        m_usbCombo->addItem(QStringLiteral("USB%1").arg(n));
}

void WidgetConnect::on_ComboboxLinkIndex(int index)
{
    // Saved before the signals are emitted, so a receiver that reads the configuration finds the
    // new mode.
    UIGlobalConfig::instance()->setLinkMode(index);
    RequestData* r = DialogRequests::writeU8(MODULE_LINK_WHOLE_CAR, index);
    qDebug() << "on_ComboboxLinkIndex 联调= " << index;
    emit evt_dataChanged(r);
    emit evt_linkWholeChanged(index);
}

void WidgetConnect::on_ComboboxUSBIndex(int index)
{
    qDebug() << "on_ComboboxUSBIndex" << index;
    UIGlobalConfig::instance()->setUsbDeviceIndex(index);
}

void WidgetConnect::on_resetButtonClick()
{
    qDebug() << "重置";
    // The dialog lives on the stack and owns its buttons and label, which are destroyed with it
    // when this method returns.
    DialogReset dialog(this);
    DialogReset::setup(&dialog, tr("  提示"), 0, 0, 315, 194);
    auto* clear = new PushButtonSystem(&dialog);
    auto* defaults = new PushButtonSystem(&dialog);
    auto* cancel = new PushButtonSystem(&dialog);
    const QString style = StyleSheetMap["PushButtonDialog"];
    PushButtonSystem::setup(clear, tr("清空"), 28, 130, 84, 26, style);
    PushButtonSystem::setup(defaults, tr("默认"), 115, 130, 84, 26, style);
    PushButtonSystem::setup(cancel, tr("取消"), 202, 130, 84, 26, style);
    // Both reset buttons accept the dialog, so its result cannot tell them apart; the separate
    // connections below carry the actual choice.
    connect(clear, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(defaults, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, &WidgetConnect::on_resetClear);
    connect(defaults, &QPushButton::clicked, this, &WidgetConnect::on_resetDefault);
    auto* message = new Label(&dialog);
    Label::setup(message, tr("输出配置清空或恢复默认"), 0, 90, dialog.width(), 15, StyleSheetMap["WidgetDlgResetLabel"]);
    message->setAlignment(Qt::AlignCenter);
    // Enter's default button is the one that sends nothing.
    cancel->setDefault(true);
    // The reset is sent from within the click, before exec() returns. The result is used only for
    // the log.
    qDebug() << (dialog.exec() == QDialog::Accepted ? "确定" : "取消");
}

void WidgetConnect::on_resetClear()
{
    sendReset(0xC0);
}

void WidgetConnect::on_resetDefault()
{
    sendReset(0xC1);
}

// Code 0xC0 clears the output configuration and 0xC1 restores the defaults. The write is emitted
// before the read request so that the values read back are asked for after the reset.
void WidgetConnect::sendReset(int code)
{
    RequestData* r = DialogRequests::writeU8(MODULE_OUTPUT_RESET, code);
    qDebug() << "重置通道 = " << code;
    emit evt_dataChanged(r);
    emit evt_systemFunc(DialogRequests::systemRequest(SYSTEM_READ_ALL_MODULES), false);
}
