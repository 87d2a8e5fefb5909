/*
 * Declares the title strip's controls, its menus and the amplifier values it last stored, and ties
 * user actions to slots. Several Options slots pass the widget itself to TitleDialogs, which as a
 * friend can write results back through private members. Values from elsewhere come in through the
 * set and apply methods and are read back through the getters. The menus are built by
 * buildMenus(), which needs the Presets and Options buttons to exist already. Menu size follows
 * the bar's width through menuSheet(), so the scaled sheet is right only once the bar has been
 * given its width.
 */
#pragma once
// The top strip of the frameless main window: window chrome (drag, maximize,
// minimize, close), the connect button, the five input-source switches and
// the Presets and Options menus. Everything it asks of the amplifier leaves
// as a record through evt_dataChanged / evt_systemFunc or as a signal.
#include "app/Language.h"
#include "mainwindow/TitleDialogs.h"
#include "widgets/Widget.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <cstdint>

// Names are enough for the pointers held here. A source file that calls into one of these controls
// has to include its header. LANGUAGE_NUM, by contrast, is held by value and needs its full
// definition from an include.
class Combobox;
class DialogNoiseThreshold;
class Label;
class PushButtonConnect;
class PushButtonSwitch;
class PushButtonSystem;
class PushButtonTitle;
class QAction;
class QMenu;
class QPushButton;
class QTimer;
struct RV279SystemData;

// The getters hand out the bar's own controls, not copies: a caller may read or change them, but
// ownership stays with the bar's Qt object tree, so nobody outside should delete them.
class WidgetTitle_2 : public Widget {
    Q_OBJECT
public:
    // The width at which the menu sheet's lengths apply unscaled. menuSheet() divides the current
    // width by it, so changing it resizes the popup menus at every window size.
    static constexpr int kDesignWidth = 1200;
    static constexpr int kDesignHeight = 85;

    explicit WidgetTitle_2(Widget* parent = nullptr);
    ~WidgetTitle_2() override;

    // Window chrome.
    void clearFocusLater();
    void applyEmbeddedLogo();

    // Connection.
    void setConnectStatus(bool connected);
    bool isConnected() const;
    void setConnectButtonEnabled(bool enabled);
    uint8_t connectFlag() const;
    void fillUsbCombo(int count);

    // Sources, route, DSP and view.
    void setSourceFromDevice(int sourceType, uint8_t value);
    void setLowPriorityIndex(int index);
    void setSourceIndex(int index);
    void setSourceIndexes(int unused, int highIndex, int lowIndex);
    void setRouteEnabled(bool enabled);
    void setDspSwitchState(uint8_t value);
    void dspShowTips(int msec, const QString& text);

    // The amplifier's state.
    void applySystemData(const RV279SystemData& record);
    // payload: the 7 bytes of a heartbeat reply.
    void applySourceFlags(const uint8_t* payload);
    // Stores the flag and nothing more: no request goes out and no view is refreshed. The input
    // and output views have separate flags, so marking one says nothing about the other.
    void setInputDataCached(bool cached) { m_inputViewCached = cached; }
    void setOutputDataCached(bool cached) { m_outputViewCached = cached; }
    void markCurrentViewCached();

    // Presets and language.
    void setCurrentPreset(int n);
    void retranslate(int language);
    // Runs the same slot as the English entry of the language menu, so a change made in code and
    // one made by the user follow one path.
    void switchToEnglish() { on_action_6(); }

    // Read by the window and the Options dialogs.
    bool isScaled() const { return m_isScaled; }
    LANGUAGE_NUM currentLanguage() const { return m_current_language; }
    int currentPreset() const { return m_currentPreset; }
    int currentPresetShown() const { return m_currentPresetShown; }
    QString firmwareVersionText() const { return m_firmwareVersionText; }
    QString bluetoothPin() const { return m_bluetoothPin; }
    int sourceMode() const { return m_sourceMode; }
    int sourceActive() const { return m_sourceActive; }
    int noiseEnable() const { return m_noiseEnable; }
    float sourceGainHigh() const { return m_sourceGainHigh; }
    float sourceGainBluetooth() const { return m_sourceGainBluetooth; }
    float sourceGainUsb() const { return m_sourceGainUsb; }
    float noiseAutoThreshold() const { return m_noiseAutoThreshold; }
    bool isDragging() const { return m_dragging; }

    PushButtonConnect* connectButton() const { return m_connectButton; }
    PushButtonTitle* presetsButton() const { return m_presetsButton; }
    PushButtonTitle* optionsButton() const { return m_optionsButton; }
    PushButtonTitle* minButton() const { return m_minButton; }
    PushButtonTitle* maxButton() const { return m_maxButton; }
    PushButtonTitle* closeButton() const { return m_closeButton; }
    // The menu getters return null until buildMenus() has run.
    QMenu* presetsMenu() const { return m_presetsMenu; }
    QMenu* optionsMenu() const { return m_optionsMenu; }
    QMenu* languageMenu() const { return m_languageMenu; }
    QMenu* sceneMenu() const { return m_sceneMenu; }
    // The sheet the title menus wear as they drop down at the bar's width:
    // every length grown by the window's factor.
    QString menuSheet() const;
    // buildMenus() creates this entry and the power-on delay entry hidden. They are already in the
    // menu and connected, so making one visible through its getter is enough to offer it.
    QAction* bluetoothPinAction() const { return m_bluetoothPinAction; }
    QAction* powerOnDelayAction() const { return m_powerOnDelayAction; }
    // Made and connected by buildMenus(), as is the karaoke action, but added to no menu.
    // Triggering it from code still opens its dialog.
    QAction* noiseAction() const { return m_noiseAction; }
    QAction* karaokeAction() const { return m_karaokeAction; }
    // Index 0 is scene 1 and index 5 is scene 6, for the store list as well. The list is returned
    // by value, but its pointers refer to the bar's own actions.
    QList<QAction*> recallActions() const { return m_recallActions; }
    QList<QAction*> storeActions() const { return m_storeActions; }
    Combobox* usbCombo() const { return m_usbCombo; }
    Combobox* lowPriorityCombo() const { return m_lowPriorityCombo; }
    Combobox* highPriorityCombo() const { return m_highPriorityCombo; }
    PushButtonSwitch* routeButton() const { return m_routeButton; }
    PushButtonSwitch* dspEnableSwitch() const { return m_dspEnableSwitch; }
    QPushButton* inputOutputButton() const { return m_inputOutputButton; }
    Label* tipsLabel() const { return m_tipsLabel; }
    Label* logoPictureLabel() const { return m_logoPictureLabel; }
    Label* versionLabel() const { return m_versionLabel; }
    Label* lowPriorityLamp() const { return m_lowPriorityLamp; }
    Label* highPriorityLamp() const { return m_highPriorityLamp; }

    // High, Low, Optical, Bluetooth, USB.
    QList<PushButtonSwitch*> sourceButtons() const { return m_sourceButtons; }
    // A source switch pressed on the routing page: toggled here as by a click,
    // without reporting it back (0 High .. 4 USB; others are ignored).
    void mirrorSourceClick(int num);
    // The power-on delay and sensitivity as the amplifier reported them or
    // the Options dialogs set them.
    int powerOnDelay() const { return num_PowerOnDelay; }
    // Only remembers the number. Sending it to the amplifier is a separate step, so calling this
    // to record a reported value cannot cause a new command. The same holds for setSensitivity().
    void setPowerOnDelay(int count) { num_PowerOnDelay = count; }
    int sensitivity() const { return SenSivity_enable; }
    void setSensitivity(int code) { SenSivity_enable = code; }
    // The amplifier took the automatic noise measurement.
    void acknowledgeNoiseAuto() { m_noiseAutoAck = true; }

signals:
    void evt_LoadData_ResetUi();
    void evt_delay5s_sendMian_Valume();
    void evt_Route_Btn_Click(int num, int value);
    void evt_Factory_Reset_Deal_Ui();
    void evt_max_minChanged();
    void evt_languageChanged(LANGUAGE_NUM language);
    // evt_saveModeFile(QString) is inherited from Widget.
    void evt_loadModeFile(QString str);
    void evt_DSPSwitch(int value);
    void evt_resetUI();
    // Carries a bare pointer. With a queued connection the slot runs after the emit has returned,
    // so the record would have to live until then.
    void evt_tUI(SystemData* data);
    void evt_routeSwitch(bool value);
    void evt_routeDisabled(bool value);
    void evt_bridgeChanged();
    void evt_soundSourceChanged(int value);
    void evt_inputAndOutputClicked(bool value);

public slots:
    void on_H_L_OptibtnClick_New(bool checked);
    void on_H_L_OptibtnClick(bool checked);
    void onClicked();
    void on_pSDPenable();
    void on_action_1();
    // The slot numbers do not follow the menu order: factory reset is 2, firmware version 3,
    // software version 4 and noise threshold 11. The connections in buildMenus() are the place to
    // look up which entry runs which slot.
    void on_action_2() { TitleDialogs::factoryReset(this); }
    void on_action_3() { TitleDialogs::firmwareVersion(this); }
    void on_action_4() { TitleDialogs::softwareVersion(this); }
    void on_action_6();
    void on_action_7();
    void on_action_11() { TitleDialogs::noiseThreshold(this); }
    void on_action_12() { TitleDialogs::noiseGate(this); }
    void on_action_KGB() { TitleDialogs::karaoke(this); }
    void on_SenSivity() { TitleDialogs::sensitivity(this); }
    void on_BluePin() { TitleDialogs::bluetoothPin(this); }
    void on_PowerOnDelay() { TitleDialogs::powerOnDelay(this); }
    void on_action_save();
    void on_action_call();
    void on_actionScene_1();
    void on_actionScene_2();
    void on_actionScene_3();
    void on_actionScene_4();
    // Slots 5 to 10 recall scenes 1 to 6 (slot number minus 4) and slots 11 to 16 store them
    // (minus 10), so slot 7 recalls scene 3 and slot 13 stores it. The scene menus call
    // recallScene() and storeScene() directly, so a change in behaviour belongs in those two
    // functions, where both routes meet.
    void on_actionScene_5() { recallScene(1); }
    void on_actionScene_6() { recallScene(2); }
    void on_actionScene_7() { recallScene(3); }
    void on_actionScene_8() { recallScene(4); }
    void on_actionScene_9() { recallScene(5); }
    void on_actionScene_10() { recallScene(6); }
    void on_actionScene_11() { storeScene(1); }
    void on_actionScene_12() { storeScene(2); }
    void on_actionScene_13() { storeScene(3); }
    void on_actionScene_14() { storeScene(4); }
    void on_actionScene_15() { storeScene(5); }
    void on_actionScene_16() { storeScene(6); }
    void on_pushbuttonRouteClick();
    void on_max_mintimer();
    void on_pushbuttonInputAndOutputSettingClicked();
    void on_SwitchChanged_High() {}
    void on_SwitchChanged_Ble() {}
    void on_SwitchChanged_USB() {}
    void on_SwitchChanged_DSP();
    void on_timeoutTips();
    void on_coboboxIndex(int index);
    void on_coboboxIndex1(int index);
    void on_coboboxHighIndex(int index);
    void on_pushbuttonBridgeClick();
    // Save and Call share one dialog function; the flag tells them apart, true for saving and
    // false for calling.
    void on_pushbuttonSaveClick() { TitleDialogs::preset(this, true); }
    void on_pushbuttonCallClick() { TitleDialogs::preset(this, false); }
    void on_CallClick(QString str);
    void on_CallModeClick(int num);
    void on_SaveClick(QString str);
    void on_SaveModeClick(int num);
    void on_ComboboxUSBIndex(int index);
    void on_action_11SetUIValue(float value);
    void on_noiseEnable(int value);
    // The source-gain dialogs and their value slots, and the automatic
    // noise measurement: nothing on screen leads to them.
    void on_action_8();
    void on_action_9();
    void on_action_10();
    void on_sliderChanged_1(float value);
    void on_sliderChanged_2(float value);
    void on_sliderChanged_3(float value);
    // Sent by a DialogNoise; shows that dialog's failure line when the
    // amplifier does not take the measurement command.
    void on_noiseAuto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Friendship opens every private member to the dialogs, not just the small functions below.
    // Renaming or retyping a private field can therefore break TitleDialogs too.
    friend class TitleDialogs;
    // What the Options dialogs hand back while they are open.
    void rememberNoiseEnable(int value) { m_noiseEnable = value; }
    // The open dialog is held in a QPointer, which turns null by itself when the dialog is
    // destroyed. Code that uses it must test it each time, and must see the full dialog class,
    // since QPointer works through QObject.
    void setOpenNoiseDialog(DialogNoiseThreshold* dialog);
    // Updates only the remembered text that bluetoothPin() returns; nothing is sent from here.
    void rememberBluetoothPin(const QString& pin) { m_bluetoothPin = pin; }

    void buildButtons();
    void buildSources();
    void buildHiddenControls();
    void buildMenus();
    // popupFlags selects the frameless popup look and a fresh sheet at each opening; without it
    // the menu is styled once and keeps its normal window.
    void styleMenu(QMenu* menu, bool popupFlags);
    void updateMaximizeButton();
    void closeOnScreenKeyboard(bool request);
    void showPresetNumber();
    // n is the scene number as the user sees it, counted from 1, not an index into
    // m_recallActions. The callers here pass 1 to 6.
    void recallScene(int n);
    void storeScene(int n);
    // False, after telling the user, while no amplifier is connected.
    bool amplifierConnected();
    // The value is a single byte. A larger int passed here is cut down without an error by the
    // usual conversion: 256 would go out as 0 and 257 as 1, so limit the range before calling.
    void sendByte(int moduleId, uint8_t value);
    // After a confirmed factory reset.
    void resetSourceMode() { m_sourceMode = 1; }
    // source: DialogSourceGain::Source.
    void runSourceGain(int source, float startDb, void (WidgetTitle_2::*valueSlot)(float));

    // These raw pointers start as null and do not delete what they point to; a control's lifetime
    // is a matter of its Qt parent. Any method that can run before the controls are built has to
    // allow for null.
    PushButtonSystem* m_bridgeButton = nullptr;
    PushButtonSystem* m_saveButton = nullptr;
    PushButtonSystem* m_callButton = nullptr;
    PushButtonTitle* m_optionsButton = nullptr;
    PushButtonTitle* m_presetsButton = nullptr;
    Label* m_presetsArrow = nullptr;
    Label* m_optionsArrow = nullptr;
    Label* m_sourceBackground = nullptr;
    PushButtonSwitch* m_highButton = nullptr;
    PushButtonSwitch* m_lowButton = nullptr;
    PushButtonSwitch* m_opticalButton = nullptr;
    PushButtonSwitch* m_usbButton = nullptr;
    PushButtonSwitch* m_bluetoothButton = nullptr;
    PushButtonSwitch* m_routeButton = nullptr;
    PushButtonConnect* m_connectButton = nullptr;
    Combobox* m_usbCombo = nullptr;
    Label* m_logoLabel = nullptr;
    PushButtonTitle* m_minButton = nullptr;
    PushButtonTitle* m_maxButton = nullptr;
    PushButtonTitle* m_closeButton = nullptr;
    Label* m_versionLabel = nullptr;
    Label* m_logoPictureLabel = nullptr;
    Label* m_lowPriorityLabel = nullptr;
    Label* m_highPriorityLabel = nullptr;
    Combobox* m_lowPriorityCombo = nullptr;
    Combobox* m_highPriorityCombo = nullptr;
    Label* m_lowPriorityLamp = nullptr;
    Label* m_highPriorityLamp = nullptr;
    PushButtonSwitch* m_dspEnableSwitch = nullptr;
    Label* m_dspEnableLabel = nullptr;
    Label* m_tipsLabel = nullptr;
    QPushButton* m_inputOutputButton = nullptr;

    // The menus are children of this widget, and each action is a child of the menu it was made
    // for, so Qt deletes them with the bar. Attaching a menu to a button or an action does not
    // change that.
    QMenu* m_presetsMenu = nullptr;
    QAction* m_presetSaveAction = nullptr;
    QAction* m_presetLoadAction = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QAction* m_languageAction = nullptr;
    QAction* m_factoryResetAction = nullptr;
    QAction* m_bluetoothPinAction = nullptr;
    QAction* m_sensitivityAction = nullptr;
    QAction* m_powerOnDelayAction = nullptr;
    QAction* m_noiseThresholdAction = nullptr;
    QAction* m_firmwareVersionAction = nullptr;
    QAction* m_softwareVersionAction = nullptr;
    QAction* m_firmwareUpgradeAction = nullptr;
    QAction* m_karaokeAction = nullptr;
    QAction* m_noiseAction = nullptr;
    QMenu* m_languageMenu = nullptr;
    QAction* m_englishAction = nullptr;
    QAction* m_russianAction = nullptr;
    QMenu* m_sceneMenu = nullptr;
    QAction* m_sceneLoadAction = nullptr;
    QAction* m_sceneSaveAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QMenu* m_sceneLoadMenu = nullptr;
    QMenu* m_sceneSaveMenu = nullptr;
    // Filled in step with m_storeActions, one entry of each per scene, so the same index means the
    // same scene in both. Adding to one alone would break the loop that connects them.
    QList<QAction*> m_recallActions;
    QList<QAction*> m_storeActions;

    bool m_isScaled = false;
    LANGUAGE_NUM m_current_language = LANGUAGE_ENGLISH;
    bool m_chineseLabels = true;
    QString m_bluetoothPin;
    // Starts at 1, the value resetSourceMode() puts back after a factory reset; keep the two in
    // agreement.
    int m_sourceMode = 1;
    int m_sourceActive = 1;
    int m_currentPreset = 1;
    int m_currentPresetShown = 1;
    bool m_dragging = false;
    int m_dragLastX = 0;
    int m_dragLastY = 0;
    // An installed translator is used by the application through a pointer, so it must outlive its
    // installation. As members, these three last as long as the bar; a local one would vanish at
    // the end of its function and take its texts with it.
    QTranslator m_translator;
    // Stays installed while Russian is chosen, so texts made later are Russian.
    QTranslator m_russianTranslator;
    // Qt's own texts (file dialogs, message-box buttons) in Russian.
    QTranslator m_qtRussianTranslator;
    QString m_firmwareVersionText;
    float m_sourceGainHigh = 0;
    float m_sourceGainBluetooth = 0;
    float m_sourceGainUsb = 0;
    float m_noiseAutoThreshold = 0;
    int m_noiseEnable = 3;
    bool m_inputViewCached = false;
    bool m_outputViewCached = false;
    bool m_sourceGuard = false;
    QTimer* m_pSDPTimer = nullptr;
    QTimer* m_maxMinTimer = nullptr;
    QTimer* m_tipsTimer = nullptr;
    // The threshold dialog while it is open.
    QPointer<DialogNoiseThreshold> m_noiseDialog;
    // By the getter's order, index 3 is Bluetooth and index 4 is USB, while the pointers above are
    // declared with USB first. Code that picks a switch by number must follow this list.
    QList<PushButtonSwitch*> m_sourceButtons;
    // Cleared while a routing-page press is mirrored here.
    bool m_echoRouteClicks = true;
    // Reached from outside through sensitivity() and setSensitivity(); it reads 1 until something
    // sets it.
    int SenSivity_enable = 1;
    int num_PowerOnDelay = 0;
    // acknowledgeNoiseAuto() only raises this flag. A true left over from an earlier measurement
    // looks the same as a fresh one, so it has to be false before a new wait begins.
    bool m_noiseAutoAck = false;
};
