/*
 * Builds the title bar's dialogs, seeds them with the bar's current values and routes their
 * signals back to the bar. All but the file chooser end in run(), which blocks until the dialog is
 * closed, so every connection and set-up step has to come before it. Records to be sent leave
 * through the bar's own signals, while changed settings are written back to the bar through small
 * lambdas or slots. chooseModeFile() instead uses a dialog that is never shown and returns a path.
 */
#include "mainwindow/TitleDialogs.h"

#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/DialogFormSheets.h"
#include "mainwindow/WidgetTitle_2.h"
#include "mainwindow/dialogs/DialogBluetoothPin.h"
#include "mainwindow/dialogs/DialogFactoryReset.h"
#include "mainwindow/dialogs/DialogKGB.h"
#include "mainwindow/dialogs/DialogMode.h"
#include "mainwindow/dialogs/DialogNoise.h"
#include "mainwindow/dialogs/DialogNoiseThreshold.h"
#include "mainwindow/dialogs/DialogPowerOnDelay.h"
#include "mainwindow/dialogs/DialogSensitivity.h"
#include "mainwindow/dialogs/DialogStyles.h"
#include "mainwindow/dialogs/DialogVersion.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace {
QString tr(const char* text)
{
    // The context must be the class name under which these texts are translated. With another one
    // the lookup would fail and return the source text.
    return QCoreApplication::translate("WidgetTitle_2", text);
}

// Runs a dialog modally, logs how it ended and discards it.
void run(QDialog* dialog)
{
    // exec() runs its own event loop, so replies and timers are still handled while the dialog is
    // open.
    qDebug() << (dialog->exec() == QDialog::Accepted ? "确定" : "取消");
    // Deletion waits for the event loop, so the dialog is still alive when run() returns to its
    // caller.
    dialog->deleteLater();
}

// The dialog's records leave through the bar.
template <typename D>
void relayRecords(D* dialog, WidgetTitle_2* bar)
{
    // Signal is chained to signal, so D must declare evt_dataChanged. DialogKGB names its signal
    // dataChanged and is therefore connected by hand in karaoke().
    QObject::connect(dialog, &D::evt_dataChanged, bar, &Widget::evt_dataChanged);
}

struct PresetTexts {
    QString title, slotCaption, fileCaption, fileButton;
};

PresetTexts presetTexts(bool store, int language)
{
    // Russian texts are written out here, and every other language goes through tr().
    if (language == LANGUAGE_RUSSIAN) {
        // A plain colon: the application font has no full-width one.
        if (store)
            return {QStringLiteral("  Сохранить"), QStringLiteral("Сохранить в качестве пресета:"),
                    QStringLiteral("Сохранить как файл для ПК:"), QStringLiteral("Экспорт")};
        return {QStringLiteral("  Загрузить"), QStringLiteral("Выбрать пресет:"), QStringLiteral("Открыть файл с ПК:"),
                QStringLiteral("Импорт")};
    }
    if (store)
        return {tr("  保存"), tr("保存为内置音效："), tr("保存为电脑文件："), tr("导出")};
    return {tr("  调用"), tr("调用内置音效："), tr("调用电脑文件："), tr("导入")};
}
}  // namespace

void TitleDialogs::preset(WidgetTitle_2* bar, bool store)
{
    qDebug() << (store ? "保存" : "调用");
    const bool scaled = bar->isScaled();
    // Its large form is 1.5 times the small one, and so are its sheets.
    DialogFormSheets form(scaled ? 1.5 : 1.0);
    auto* dialog = new DialogMode(bar);
    // In Chinese setup() is skipped and the dialog keeps what its constructor gave it.
    if (bar->currentLanguage() != LANGUAGE_CHINESE) {
        const PresetTexts t = presetTexts(store, bar->currentLanguage());
        // The large size is the small one times 1.5, truncated: 359 gives 538 and 231 gives 346.
        dialog->setup(store ? MODE_DIALOG_SAVE : MODE_DIALOG_LOAD, bar->currentPreset(), t.title, t.slotCaption,
                      t.fileCaption, t.fileButton, scaled ? 538 : 359, scaled ? 346 : 231, DialogStyles::commonSheet());
    }
    // The bar's slot runs before the dialog closes.
    QObject::connect(dialog, &DialogMode::evt_click, bar, store ? &WidgetTitle_2::on_SaveClick : &WidgetTitle_2::on_CallClick);
    QObject::connect(dialog, &DialogMode::evt_modeClick, bar,
                     store ? &WidgetTitle_2::on_SaveModeClick : &WidgetTitle_2::on_CallModeClick);
    // Slots run in the order they were connected, so these two must stay below the bar's
    // connections. The dialog closes by reject() even after a choice, so the result that run()
    // logs does not tell whether something was chosen.
    QObject::connect(dialog, &DialogMode::evt_click, dialog, &QDialog::reject);
    QObject::connect(dialog, &DialogMode::evt_modeClick, dialog, &QDialog::reject);
    dialog->connectSlotButtons(bar->currentPresetShown());
    dialog->applyScale(scaled);
    // The panel of the look, as every other dialog has it.
    dialog->setStyleSheet(DialogStyles::commonSheet());
    dialog->placeCloseButton(scaled);
    form.end();
    run(dialog);
}

QString TitleDialogs::chooseModeFile(WidgetTitle_2* bar, bool save)
{
    // The chooser lives on the stack and does not go through run(), which would call deleteLater()
    // on it.
    DialogMode chooser(bar);
    chooser.setup(save ? MODE_DIALOG_SAVE : MODE_DIALOG_LOAD, 0, QString(), QString(), QString(), QString(), 359, 231,
                  QString());
    // Never shown itself: its form only sizes the file dialog it opens.
    chooser.setLargeFormFactor(1.5);
    chooser.placeCloseButton(bar->isScaled());
    QString path;
    QObject::connect(&chooser, &DialogMode::evt_click, [&path](const QString& chosen) { path = chosen; });
    // The path is filled only if evt_click is emitted before this call returns. Otherwise the
    // caller gets an empty string.
    chooser.on_click();
    return path;
}

void TitleDialogs::factoryReset(WidgetTitle_2* bar)
{
    // The connection state is handed over as it is at opening, so the constructor argument does
    // not follow a later change.
    auto* dialog = new DialogFactoryReset(bar->currentLanguage(), bar->isScaled(), bar->isConnected(), bar);
    relayRecords(dialog, bar);
    QObject::connect(dialog, &DialogFactoryReset::evt_delay5s_sendMian_Valume, bar,
                     &WidgetTitle_2::evt_delay5s_sendMian_Valume);
    QObject::connect(dialog, &DialogFactoryReset::evt_tUI, bar, &WidgetTitle_2::evt_tUI);
    QObject::connect(dialog, &DialogFactoryReset::evt_systemFunc, bar, &Widget::evt_systemFunc);
    // The reread may fall due after the dialog is gone, so the timer captures only the bar and
    // builds its request from a static function.
    QObject::connect(dialog, &DialogFactoryReset::evt_rereadAllPending, bar, [bar](int delayMs) {
        // Bound to the bar: dropped if the bar goes first.
        QTimer::singleShot(delayMs, Qt::CoarseTimer, bar,
                           [bar]() { emit bar->evt_systemFunc(DialogFactoryReset::rereadAllRequest(), false); });
    });
    QObject::connect(dialog, &DialogFactoryReset::evt_resetUI, bar, &WidgetTitle_2::evt_resetUI);
    QObject::connect(dialog, &DialogFactoryReset::evt_Factory_Reset_Deal_Ui, bar, &WidgetTitle_2::evt_Factory_Reset_Deal_Ui);
    // Once the window has reset its pages, the high-level input is the
    // analog source again.
    QObject::connect(dialog, &DialogFactoryReset::evt_Factory_Reset_Deal_Ui, bar, [bar]() { bar->resetSourceMode(); });
    run(dialog);
}

void TitleDialogs::firmwareVersion(WidgetTitle_2* bar)
{
    // Nothing is connected, since the dialog only shows text and has no result to hand back.
    run(new DialogVersion(DialogVersion::Firmware, bar->firmwareVersionText(), bar->currentLanguage(),
                          bar->isScaled(), bar));
}

void TitleDialogs::softwareVersion(WidgetTitle_2* bar)
{
    run(new DialogVersion(DialogVersion::Software, QString(), bar->currentLanguage(), bar->isScaled(), bar));
}

void TitleDialogs::noiseThreshold(WidgetTitle_2* bar)
{
    qDebug() << "噪声门阈值";
    auto* dialog = new DialogNoiseThreshold(bar->noiseEnable(), bar->sourceMode(), bar->sourceActive(),
                                            bar->currentLanguage(), bar->isScaled(), bar);
    relayRecords(dialog, bar);
    // The choice is stored in the bar as soon as it changes, not when the dialog closes, so the
    // next opening starts from it whichever way this one ends.
    QObject::connect(dialog, &DialogNoiseThreshold::evt_noiseEnableChanged, bar,
                     [bar](int value) { bar->rememberNoiseEnable(value); });
    // The amplifier's threshold reply reaches the open dialog through the bar.
    bar->setOpenNoiseDialog(dialog);
    run(dialog);
    // The dialog is already due for deletion, so the bar must let go of it before control returns
    // to the event loop. A later threshold reply would otherwise go to a deleted object.
    bar->setOpenNoiseDialog(nullptr);
}

void TitleDialogs::noiseGate(WidgetTitle_2* bar)
{
    auto* dialog = new DialogNoise(bar->noiseEnable(), bar);
    // Here the choice goes to the bar's slot on_noiseEnable, whereas noiseThreshold() calls
    // rememberNoiseEnable() and relays the records separately.
    QObject::connect(dialog, &DialogNoise::evt_noiseEnable, bar, &WidgetTitle_2::on_noiseEnable);
    run(dialog);
}

void TitleDialogs::karaoke(WidgetTitle_2* bar)
{
    auto* dialog = new DialogKGB(bar);
    QObject::connect(dialog, &DialogKGB::dataChanged, bar, &Widget::evt_dataChanged);
    run(dialog);
}

void TitleDialogs::sensitivity(WidgetTitle_2* bar)
{
    auto* dialog = new DialogSensitivity(bar->sensitivity(), bar->currentLanguage(), bar->isScaled(), bar);
    relayRecords(dialog, bar);
    // This is the setter applySystemRecordToTitle() uses for a received record, so a value chosen
    // here and one read from the device end up in the same place.
    QObject::connect(dialog, &DialogSensitivity::evt_sensitivityChanged, bar,
                     [bar](int code) { bar->setSensitivity(code); });
    run(dialog);
}

void TitleDialogs::bluetoothPin(WidgetTitle_2* bar)
{
    auto* dialog = new DialogBluetoothPin(bar->currentLanguage(), bar->isScaled(), bar);
    // The PIN already known is handed over before the dialog opens.
    dialog->setKnownPin(bar->bluetoothPin());
    relayRecords(dialog, bar);
    // The bar remembers a PIN only when the dialog reports it as accepted. Relaying a record does
    // not by itself change the remembered one.
    QObject::connect(dialog, &DialogBluetoothPin::evt_pinAccepted, bar,
                     [bar](const QString& pin) { bar->rememberBluetoothPin(pin); });
    run(dialog);
}

void TitleDialogs::powerOnDelay(WidgetTitle_2* bar)
{
    auto* dialog = new DialogPowerOnDelay(bar->powerOnDelay(), bar->currentLanguage(), bar->isScaled(), bar);
    relayRecords(dialog, bar);
    // As with the sensitivity, the bar is updated at each change signal, independently of the
    // relayed record and of how the dialog is closed.
    QObject::connect(dialog, &DialogPowerOnDelay::evt_powerOnDelayChanged, bar,
                     [bar](int count) { bar->setPowerOnDelay(count); });
    run(dialog);
}
