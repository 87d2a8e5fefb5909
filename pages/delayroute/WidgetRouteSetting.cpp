/*
 * Hosts the mixing grid and the button that resets the output configuration. Requests from the
 * grid's cells go on through this page's evt_dataChanged. A reset runs from the button through a
 * modal dialog to sendReset(), which writes the reset code and then asks for the settings to be
 * read back. The page also registers the grid's focus lists, which the grid fills while it is
 * built.
 */
#include "pages/delayroute/WidgetRouteSetting.h"

#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "communication/records/SystemFunction.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/PageRequest.h"
#include "pages/delayroute/WidgetRouteInput.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/SheetFontSplit.h"

#include <QDebug>

WidgetRouteSetting::WidgetRouteSetting(QWidget* parent) : Widget(parent)
{
    resize(1200, 404);
    setStyleSheet(StyleSheetMap["WidgetRouteMain"]);
    m_routeInput = new WidgetRouteInput(this);
    m_routeInput->move(0, 57);
    connect(m_routeInput, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_resetButton, tr("重置"), 1120, 27, 37, 25, StyleSheetMap["WidgetRouteReset"]);
    connect(m_resetButton, &QAbstractButton::clicked, this, &WidgetRouteSetting::on_resetClick);
    UIGlobalConfig* ui = UIGlobalConfig::instance();
    ui->setFocusGroup(ROUTE_FOCUS_GROUP_0, m_routeInput->focusList(0));
    ui->setFocusGroup(ROUTE_FOCUS_GROUP_1, m_routeInput->focusList(1));
    ui->setFocusGroup(ROUTE_FOCUS_GROUP_2, m_routeInput->focusList(2));
    // Group 0 matches the source mode the grid starts in.
    ui->selectRouteFocusGroup(0);
}

void WidgetRouteSetting::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // Split: a new width changes its font, not its style.
    SheetFontSplit::setOwnSheet(m_resetButton, StyleSheetMap["WidgetRouteReset"]);
}

void WidgetRouteSetting::retranslate()
{
    // The reset dialog needs nothing here: it is built anew on every click and takes its texts
    // from the translator then.
    m_resetButton->setText(tr("重置"));
}

void WidgetRouteSetting::on_resetClick()
{
    qDebug() << "重置";
    auto* dialog = new DialogReset(this);
    DialogReset::setup(dialog, tr("  提示"), 0, 0, 315, 194);
    auto* clear = new PushButtonSystem(dialog);
    PushButtonSystem::setup(clear, tr("清空"), 28, 130, 84, 26, StyleSheetMap["WidgetDlgButton"]);
    clear->setObjectName("clear");
    auto* restore = new PushButtonSystem(dialog);
    PushButtonSystem::setup(restore, tr("默认"), 115, 130, 84, 26, StyleSheetMap["WidgetDlgButton"]);
    restore->setObjectName("default");
    auto* cancel = new PushButtonSystem(dialog);
    PushButtonSystem::setup(cancel, tr("取消"), 202, 130, 84, 26, StyleSheetMap["WidgetDlgButton"]);
    cancel->setObjectName("cancel");
    auto* label = new Label(dialog);
    Label::setup(label, tr("输出配置清空或恢复默认"), 0, 90, dialog->width(), 15, StyleSheetMap["WidgetDlgResetLabel"]);
    label->setAlignment(Qt::AlignCenter);
    // Clear and restore both close the dialog with accept and also call their own slot on this
    // page. Slots run in the order they were connected, so the dialog is accepted first and the
    // reset is sent next, still within the click and before exec() returns.
    connect(clear, &QAbstractButton::clicked, dialog, &QDialog::accept);
    connect(restore, &QAbstractButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    connect(clear, &QAbstractButton::clicked, this, &WidgetRouteSetting::on_resetClear);
    connect(restore, &QAbstractButton::clicked, this, &WidgetRouteSetting::on_resetDefault);
    // 1 is QDialog::Accepted. The result is only logged, because the button's slot has done the
    // work by now.
    if (dialog->exec() == 1)
        qDebug() << "确定";
    else
        qDebug() << "取消";
    // Without this each click would leave one more hidden dialog behind as a child of the page.
    dialog->deleteLater();
}

void WidgetRouteSetting::sendReset(quint8 code)
{
    // The write is emitted before the read request, so that the values read back are asked for
    // after the reset. Which read is asked for depends on the view shown at this moment: the pass
    // setting in the input view, the modules otherwise.
    emit evt_dataChanged(PageRequest::writeU8(MODULE_OUTPUT_RESET, code));
    qDebug() << "重置通道 = " << code;
    // The record is handed on by pointer with the signal and is not deleted here.
    auto* data = new SystemData;
    data->tag = 2;
    data->type = InputViewFlag.load() ? SYSTEM_READ_PASS_SETTING : SYSTEM_READ_ALL_MODULES;
    emit evt_systemFunc(data, false);
}

void WidgetRouteSetting::on_resetClear()
{
    sendReset(0xC0);
}

void WidgetRouteSetting::on_resetDefault()
{
    sendReset(0xC1);
}
