/*
 * Builds the EQ panel of one channel from a series of band strips and relays between those strips,
 * the shared curve model and the device side. A change made in a strip leaves through the panel's
 * own signals, its write request passed on as it is. Band records take the opposite way: they are
 * decoded, stored in the model, and the strip is then told to show what the model holds. Bands
 * count from 1 in the model, the signals and m_rowMap, but from 0 in m_rows and the layout array.
 */
#include "pages/eq/WidgetCurveConfigVariant.h"

#include "communication/records/FrameCommand.h"
#include "communication/records/PayloadType.h"
#include "communication/records/RequestData.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/EqBandEntry.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/CurveInfo.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "widgets/DialogReset.h"
#include "widgets/Label.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSystem.h"
#include "widgets/SheetChange.h"

#include <QCoreApplication>
#include <QDebug>
#include <cstring>

namespace {
// The row rules address controls by object name, so this one sheet on the panel reaches the
// controls inside every row.
QString panelSheet()
{
    return StyleSheetMap.value("WidgetCurveConfig") + WidgetCurveConfigItem::rowSheet();
}
}  // namespace

// The bands array must hold at least count entries; it is read only here and not kept.
WidgetCurveConfigVariant::WidgetCurveConfigVariant(int firstBandId, int channel, const BandLayout* bands,
                                                   int count, QWidget* parent)
    : Widget(parent), m_channel(channel), m_firstBandId(firstBandId)
{
    for (int n = 1; n <= count; ++n) {
        // Module ids run on from firstBandId: with firstBandId 100, band 3 gets 102.
        auto* r = new WidgetCurveConfigItem(firstBandId + n - 1, channel, this);
        m_rows.append(r);
        m_rowMap.insert(n, r);
    }
    qDebug() << "界面ID " << channel;
    CurveDataManager* manager = CurveDataManager::instance();
    for (int n = 1; n <= count; ++n) {
        // The band has to exist in the channel's curve before setup(), because setup() ends by
        // writing the row's initial values into the model.
        if (CurveData* cd = manager->curveData(channel))
            cd->addBand(n, BAND_KIND_EQ);
        WidgetCurveConfigItem::setup(m_rows.at(n - 1), n, bands[n - 1].frequency, 2.3f, bands[n - 1].x, 0,
                                     30, 168);
    }
    // Relayed only after all rows are set up, so the signals the rows emit while writing their
    // initial bands do not leave the panel.
    for (WidgetCurveConfigItem* r : qAsConst(m_rows))
        connect(r, &WidgetCurveConfigItem::evt_drawOnPainting, this, &WidgetCurveConfigVariant::evt_drawOnPainting);
    for (WidgetCurveConfigItem* r : qAsConst(m_rows))
        connect(r, &WidgetCurveConfigItem::evt_ConfigChanged, this, &WidgetCurveConfigVariant::evt_ConfigChanged);
    for (WidgetCurveConfigItem* r : qAsConst(m_rows))
        connect(r, &WidgetCurveConfigItem::evt_ConfigLightChanged, this,
                &WidgetCurveConfigVariant::evt_ConfigLightChanged);
    // The request is allocated in the row and only its pointer travels on; neither row nor panel
    // deletes it.
    for (WidgetCurveConfigItem* r : qAsConst(m_rows))
        connect(r, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);

    m_eqPassSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::setup(m_eqPassSwitch, QString(), 1, 69, 37, 25, StyleSheetMap["PushButtonCurve_on"],
                            StyleSheetMap["PushButtonCurve_off"], 1, 0, {});
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::setup(m_resetButton, QString(), 1, 101, 37, 25, StyleSheetMap["PushButtonChannelReset"]);
    connect(m_eqPassSwitch, &PushButtonSwitch::evt_valueChanged, this,
            &WidgetCurveConfigVariant::on_valuePEQPASSChanged);
    connect(m_resetButton, &QPushButton::clicked, this, &WidgetCurveConfigVariant::on_valueReset);

    m_numberCaption = new Label(this);
    m_qCaption = new Label(this);
    m_gainCaption = new Label(this);
    m_freqCaption = new Label(this);
    m_numberCaption->setGeometry(6, 0, 26, 14);
    m_qCaption->setGeometry(6, 19, 26, 14);
    m_gainCaption->setGeometry(6, 43, 24, 14);
    m_freqCaption->setGeometry(6, 148, 24, 14);

    setStyleSheet(panelSheet());
    resize(998, 168);
    // focusWidgets() appends to the row's list each time it is called, so call it once per row; a
    // second call would hand out every edit twice. The flag marks the last row, after which the
    // group is committed under the channel.
    for (int i = 0; i < m_rows.size(); ++i)
        UIGlobalConfig::instance()->appendFocusColumns(*m_rows.at(i)->focusWidgets(), i == m_rows.size() - 1);
    UIGlobalConfig::instance()->commitFocusGroup(channel);
}

// The row rules are scaled to the current style texts, so the sheet is built anew for each size.
void WidgetCurveConfigVariant::resizeEvent(QResizeEvent* event)
{
    setStyleSheetIfChanged(this, panelSheet());
    Widget::resizeEvent(event);
}

// When no translation is found, Qt returns the source text, so the Chinese literals double as the
// default captions.
QString WidgetCurveConfigVariant::trIn(const char* source) const
{
    return QCoreApplication::translate(translationContext(), source);
}

void WidgetCurveConfigVariant::retranslateWith(const char*)
{
    m_eqPassSwitch->setText(trIn("直通"));
    m_resetButton->setText(trIn("重置"));
    m_numberCaption->setText(trIn("标号"));
    m_qCaption->setText(trIn("Q值"));
    m_gainCaption->setText(trIn("增益\n(dB)"));
    m_freqCaption->setText(trIn("(Hz)\n频率"));
}

void WidgetCurveConfigVariant::applyCaptionStyle(const QString& style)
{
    for (Label* l : {m_numberCaption, m_qCaption, m_gainCaption, m_freqCaption})
        l->setStyleSheet(style);
}

int WidgetCurveConfigVariant::eqPassValue() const
{
    return m_eqPassSwitch->value();
}

// Locks only the frequency and Q edits of each row; the gain edit and slider stay as they are.
void WidgetCurveConfigVariant::setRowsDisabled(bool disabled)
{
    for (WidgetCurveConfigItem* r : qAsConst(m_rows))
        r->setFrequencyQDisabled(disabled);
}

// Shows what the model already holds, without sending it. With fewer than 31 rows the missing
// numbers find a null row and are skipped, yet evt_ConfigChanged still goes out for them; the
// repaint is asked for once, at the end.
void WidgetCurveConfigVariant::refreshFromCurveData()
{
    for (int n = 1; n <= 31; ++n) {
        if (WidgetCurveConfigItem* r = m_rowMap.value(n))
            r->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
    }
    emit evt_drawOnPainting();
}

// Reads 14 bytes per band, for ten bands at most, so entries must cover the smaller of 10 and the
// row count.
void WidgetCurveConfigVariant::applyBandRecords14(const uint8_t* entries, bool eqPass)
{
    CurveDataManager* manager = CurveDataManager::instance();
    for (int n = 1; n <= 10 && n <= m_rows.size(); ++n) {
        const uint8_t* e = entries + (n - 1) * 14;
        float f, gainCode, qCode;
        // Copied bytewise because the floats need not be aligned: band 2 starts at byte 14, which
        // puts its frequency at byte 16.
        std::memcpy(&f, e + 2, 4);
        std::memcpy(&gainCode, e + 6, 4);
        std::memcpy(&qCode, e + 10, 4);
        CurveInfo info;
        info.filterType = EQ_PEAK;
        // Both codes count tenths, the gain shifted by 120: a Q code of 23 gives 2.3, a gain code
        // of 154 gives 3.4 and 120 gives 0, which leaves the band off.
        info.q = qCode / 10;
        info.gain = (gainCode - 120) / 10;
        info.freq = f;
        info.enabled = WidgetCurveConfigItem::gainIsOn(info.gain) ? 1 : 0;
        // The model first: on_CurveChanged() takes its values from there, and false keeps the row
        // from sending them back.
        manager->updateBand(m_channel, n, info);
        m_rowMap.value(n)->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    m_eqPassSwitch->setValue(eqPass ? 1 : 0);
    emit evt_ConfigChanged(9999);
}

// Same path as applyBandRecords14(), but for every row and with EqBandEntry doing the decoding;
// entries must hold one record per row.
void WidgetCurveConfigVariant::applyBandRecords6(const uint8_t* entries, bool eqPass)
{
    CurveDataManager* manager = CurveDataManager::instance();
    for (int n = 1; n <= m_rows.size(); ++n) {
        EqBandEntry e;
        std::memcpy(&e, entries + (n - 1) * sizeof(EqBandEntry), sizeof e);
        CurveInfo info;
        info.filterType = EQ_PEAK;
        info.q = e.q();
        info.gain = e.gainDb();
        info.freq = e.frequency;
        info.enabled = WidgetCurveConfigItem::gainIsOn(info.gain) ? 1 : 0;
        manager->updateBand(m_channel, n, info);
        m_rowMap.value(n)->on_CurveChanged(false);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    m_eqPassSwitch->setValue(eqPass ? 1 : 0);
    emit evt_ConfigChanged(9999);
}

// Passing true makes the row put the band on the device's steps, correct the model if that changed
// anything, and send the write. Numbers without a row are ignored.
void WidgetCurveConfigVariant::on_CurveChanged(int num)
{
    if (WidgetCurveConfigItem* r = m_rowMap.value(num))
        r->on_CurveChanged(true);
}

// Ends with the keyboard focus in that band's gain edit.
void WidgetCurveConfigVariant::on_EQButtonClick(int num)
{
    if (plainLogs())
        qDebug() << "on_EQButtonClick" << num;
    if (WidgetCurveConfigItem* r = m_rowMap.value(num))
        r->on_itemEQButtonActivate();
}

void WidgetCurveConfigVariant::on_valuePEQPASSChanged()
{
    const int value = m_eqPassSwitch->value();
    auto* data = new RequestData();
    data->payloadType = PAYLOAD_U8;
    data->moduleId = m_firstBandId + 2;
    data->command = CMD_WRITE;
    data->payload[0] = static_cast<quint8>(value);
    qDebug() << "on_valuePEQPASSChanged" << value;
    emit evt_dataChanged(data);
    emit evt_PEQPASSChanged(value);
}

// The variants have no reset of their own: "All" and "Current" only close.
void WidgetCurveConfigVariant::on_valueReset()
{
    qDebug() << "重置";
    auto* dialog = new DialogReset(this);
    const QString button = StyleSheetMap["PushButtonDialog"];
    auto* all = new PushButtonSystem(dialog);
    auto* current = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    PushButtonSystem::setup(all, trIn("所有"), 28, 130, 84, 26, button);
    PushButtonSystem::setup(current, trIn("当前"), 115, 130, 84, 26, button);
    PushButtonSystem::setup(cancel, trIn("取消"), 202, 130, 84, 26, button);
    all->setObjectName(QStringLiteral("resetAll"));
    current->setObjectName(QStringLiteral("resetCurrent"));
    cancel->setObjectName(QStringLiteral("resetCancel"));
    connect(all, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(current, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    DialogReset::setup(dialog, trIn("  提示"), 354, 166, 315, 194);
    auto* message = new Label(dialog);
    Label::setup(message, trIn("重置所有或当前均衡"), 0, 90, dialog->width(), 15, m_resetLabelStyle);
    message->setAlignment(Qt::AlignCenter);
    // Blocks in a nested event loop. Both accepting buttons return 1, so the result cannot tell
    // them apart; it is only logged.
    const int result = dialog->exec();
    qDebug() << (result == 1 ? "确定" : "取消");
    // Frees the buttons and message too, as they are the dialog's children; otherwise each click
    // would leave a dialog behind for the panel's lifetime.
    dialog->deleteLater();
}
