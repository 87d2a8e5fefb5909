#pragma once
// The frameless 1200 x 700 main window: owns every page and is the one place
// where the pages meet the device link. Requests leave through evt_dataChanged
// and evt_systemFunc; replies and results come back to on_updateUi and
// on_systemResult. The class is split by concern over RV279_MainWindow*.cpp.
#include "app/Language.h"
#include "mainwindow/ChannelValues.h"
#include "mainwindow/ModeImageCache.h"
#include "mainwindow/NameBoxes.h"
#include "mainwindow/ReconnectPolicy.h"
#include "mainwindow/StyleSheetScaler.h"
#include "pages/channels/LinkGroupSnapshot.h"
#include "widgets/DialogReset.h"
#include "widgets/Widget.h"
#include "widgets/PushButtonSwitch.h"
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <optional>

class DialogDelay;
class DialogRoute;
class DialogRoute_2;
class WidgetRouteSetting;
class DialogLogger;
class WidgetBottom_2;
class WidgetMainValume_2;
class WidgetTitle_2;
class WidgetTop_2;
class DialogReset;
class Label;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSwitchText;
class PushButtonSystem;
class QLineEdit;
class QPushButton;
class QTimer;
class UsbPresence;
class WidgetScroll2;
class textedit;
struct RV278ModeFilePFInfo;
struct RV279SystemData;
struct RequestData;
struct SystemData;

class RV279_MainWindow : public Widget {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1200;
    static constexpr int kDesignHeight = 700;
    static constexpr int kOutputs = 10;
    static constexpr int CHANNEL_PAGES = 17;
    static constexpr int kBands = 31;
    static constexpr int kDataErrorDelayMs = 1200;
    static constexpr int kRereadDelayMs = 2500;
    static constexpr int kDefaultFileDelayMs = 500;
    static constexpr int kFileLoadDialogMs = 9000;

    // Band gains and switches of one output, remembered while EQ pass is on.
    struct SavedBands {
        float gain[kBands] = {};
        uint8_t on[kBands] = {};
        uint8_t spare = 0;
    };

    explicit RV279_MainWindow(Widget* parent = nullptr);
    ~RV279_MainWindow() override;

    // Opens one more log window, limited to the last 200 lines.
    DialogLogger* openLogWindow();

    QVariantMap initChannelTextMap();
    void hideOrShowChannel();

    // Read access for the start-up code, tests and benchmarks.
    int currentChannel() const { return m_currentChannel; }
    int pageMode() const { return m_pageMode; }
    LANGUAGE_NUM language() const { return m_language; }
    bool isScaled() const { return m_scaled; }
    bool reconnectArmed() const { return m_reconnect; }
    int presentDevices() const { return m_index; }
    float channelGain(int ch) const { return ch >= 1 && ch <= kOutputs ? m_channelGains[ch - 1] : 0.0f; }
    const SavedBands& savedBands(int ch) const { return m_savedBandGains[qBound(1, ch, kOutputs) - 1]; }
    const ModeImageCache& modeImages() const { return m_modeImages; }
    DialogReset* connectResultDialog() const { return m_connectResultDialog; }
    // The data-transfer boxes, each built now if it was not yet.
    DialogReset* loadingDialog() { return ensureLoadingDialog(); }
    DialogReset* viewSwitchDialog() { return ensureViewSwitchDialog(); }
    bool loadingDialogBuilt() const { return m_loadingDialog != nullptr; }
    bool viewSwitchDialogBuilt() const { return m_viewSwitchDialog != nullptr; }
    DialogReset* dataErrorDialog() const { return m_dataErrorDialog; }
    DialogReset* messageDialog() const { return m_messageDialog; }
    // Every name box, each built now if it was not yet.
    QList<textedit*> nameEdits();
    bool nameEditBuilt(int i) const { return m_nameBoxes.isBuilt(i); }
    QString nameText(int i) const { return m_nameBoxes.text(i); }
    static constexpr int kNameBoxesAtStart = 6;
    QList<PushButtonSystem*> namePens() const { return m_namePens; }
    QList<LineEditNum*> gainDisplays() const { return m_gainDisplays; }
    QList<PushButtonSwitch*> channelButtons() const { return m_channelButtons; }
    Label* dspLabel() const { return m_dspLabel; }
    PushButtonSwitchText* dspSwitch() const { return m_dspSwitch; }
    PushButtonSwitch* peqButton() const { return m_peqButton; }
    PushButtonSwitch* lrLinkButton() const { return m_lrLinkButton; }
    PushButtonSwitch* eqPassButton() const { return m_eqPassButton; }
    PushButtonSystem* resetButton() const { return m_resetButton; }
    UsbPresence* usbPresence() const { return m_usbPresence; }
    WidgetTitle_2* titleBar() const { return m_titleBar; }
    // A channel's page, built now if it was not yet.
    WidgetTop_2* page(int ch) { return ensurePage(ch); }
    bool pageBuilt(int ch) const { return m_pages.contains(ch); }
    WidgetTop_2* currentPage() const { return m_currentPage; }
    WidgetBottom_2* bottomBar() const { return m_widgetBottom; }
    WidgetMainValume_2* mainVolume() const { return m_mainVolume; }
    // The other pages, each built now if it was not yet.
    DialogDelay* delayPage() { return ensureDelayPage(); }
    DialogRoute_2* routePage() { return ensureRoutePage(); }
    DialogRoute* levelMatrixPage() { return ensureLevelMatrix(); }
    WidgetRouteSetting* routeSetting() { return ensureRouteSetting(); }
    bool delayPageBuilt() const { return m_dialogDelay != nullptr; }
    bool routePageBuilt() const { return m_dialogRoute2 != nullptr; }
    bool levelMatrixBuilt() const { return m_dialogRoute != nullptr; }
    bool routeSettingBuilt() const { return m_routeSetting != nullptr; }
    const StyleSheetScaler& styleScaler() const { return m_styleScaler; }

    // Mode files.
    int packOutputChannelRecord(int ch, int eqPass, char* dest);
    int packInputChannelRecord(int ch, int eqPass, char* dest);
    void loadDefaultModeData();

    void setChannelPeqEnabled(int ch, bool disabled);
    void showDataErrorDialog();

signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
    void evt_deal_Qvalue(float val);

public slots:
    void on_DelayChannel(int ch, float value);
    void on_ChannelPhase(int ch, int value);
    void on_clearFocus(int value);
    void on_timer_PC_Sleep_Wake();
    void on_returnPressed();
    void on_Route_Btn_Click(int num, int value);
    void on_Route_Btn(int num);
    void on_deal_btn_Edit_Pen();
    void on_deal_MaxLenght();
    void on_timeout_focus();
    void on_WriteAllChannelGain_Timer();
    void on_timer_HLPFChanged();
    void on_Channel_Phase(int ch, int value);
    void on_Channel_Dealys(int ch, float value);
    void on_ChannelValueChannge(int ch, float value);
    void on_ChannelEqPAssChannge(int ch, int value);
    void on_deal_btn_LR_Link();
    void on_deal_btn_PGEQ();
    void on_channelChange_Hz_Q_SliUI_UPdata(int channel_num);
    void on_Factory_Reset_Deal_Ui();
    void on_delay5s_sendMian_Valume();
    void on_LoadData_ResetUi();
    void on_Hz_Q_valueChanged(QString HzVale, QString QValue);
    void on_linkchannelChecked(int ch);
    void on_Cannel_Link(int ch);
    void on_max_min_RouteShow();
    void on_updateUi(RequestData* data);
    void on_systemResult(SystemData* data);
    void on_languageChanged(LANGUAGE_NUM language);
    void on_deal_Gain_Before(int ch, int num, float gain);
    void on_channelChecked(int num);
    void on_saveModeFile(QString str);
    void on_saveModeFile2(QString str);
    void on_cacheModeFile();
    void on_loadModeFile(QString str);
    void on_HLPFChanged(int num, RV278ModeFilePFInfo* PF_Info);
    void on_balanceClicked(bool flag);
    void on_DSPSwitch(int value);
    void on_routeSwitch(bool value);
    void on_routeDisabled(bool value);
    void on_resetUI();
    void on_soundSourceChanged(int value);
    void On_chButsChanged();
    void on_inputAndOutputClicked(bool flag);
    void On_ScrollChanged();
    void on_widgetTopShowLoadingDialog(bool value);
    void on_buttonDSPSwitch_clicked();
    void on_pSDPenable();
    void on_newRoute(bool value);
    void on_newDealy(bool value);
    void on_mainshow(bool value);
    void on_MoveQvalue(int chanNUm, float value);
    void on_MoveHzFreq(int chanNUm, float value);
    void on_EqPass(int chanNUm, float value);
    void on_PEQ(int val);
    void on_pequpdateUi(int val);
    void ChannelMuteChangel(uint8_t ch, uint8_t value);
    void on_ChannelSolo(int ch, int value);
    void on_timeout();
    void on_timeout1();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction steps (RV279_MainWindow.cpp).
    void buildChannelButtons();
    void buildDspSwitch();
    void buildHiddenButtons();
    void buildNameEditors();
    textedit* buildNameEdit(int i);
    void buildTimers();
    void buildTitleBar();
    void buildPages();
    void buildBottomBar();

    // Link groups held while band rows are rewritten with the groups dissolved.
    struct LinkGroupsHeld {
        LinkGroupSnapshot groups;
    };
    LinkGroupsHeld holdLinkGroups() const;
    void rebuildLinkGroups(const LinkGroupsHeld& held);

    // Pages built when first shown (RV279_MainWindowPageBuild.cpp).
    WidgetTop_2* createPage(int ch);
    void seedChannelModel(int ch);
    void linkPassSwitchToStrips(WidgetTop_2* page);
    WidgetTop_2* ensurePage(int ch);
    void applyPageSteps(WidgetTop_2* page, bool editsDisabled);
    void applyChannelValuesToPage(int ch);
    void applyStoredValues(int ch);
    void storeChannelValues(int ch, const ChannelValues& v);
    void feedCrossoverModel(int ch, const ChannelValues& v);
    ChannelValues channelValuesShown(int ch) const;
    // The delay, routing and routing setting pages and the level matrix
    // (RV279_MainWindowPageBuild.cpp): built with the sheets of the design
    // width, then placed where the window's width puts them.
    QMap<QString, QString> takeDesignSheets();
    // Held while one of them is built: nothing is sent meanwhile, and the
    // sheets of before wait for placeLatePage, which also relays the page's
    // records.
    struct LateBuild {
        explicit LateBuild(RV279_MainWindow* window);
        ~LateBuild();
        const bool bulk;
        const QMap<QString, QString> sheets;
    };
    void placeLatePage(Widget* page, const QPoint& at, QWidget* under, const LateBuild& build);
    DialogDelay* ensureDelayPage();
    DialogRoute_2* ensureRoutePage();
    DialogRoute* ensureLevelMatrix();
    WidgetRouteSetting* ensureRouteSetting();

    // Replies (RV279_MainWindowReplies.cpp).
    void applyChannelRecord(RequestData* data);
    void applySystemRecord(const RV279SystemData& record);
    void applyDeviceInfo(const RequestData* data);
    void applyChannelNames(const RequestData* data);
    void showDataErrorLater();
    void rereadAllLater();

    // Results (RV279_MainWindowResults.cpp).
    void applyConnectResult(int value);
    void showStatusBox(int kind);
    // The sheet of the status, transfer and data-error boxes.
    static const char* statusBoxSheet();
    // The look of a channel button that is off, at the design width.
    static QString channelButtonOffStyle();
    void closeModalStatusBox();
    void closeConnectResultDialog();
    void showLoading(int value);
    DialogReset* buildTransferDialog(Label** label);
    DialogReset* ensureLoadingDialog();
    DialogReset* ensureViewSwitchDialog();
    void hideLoadingDialog();
    // A message of the window's own (failed save or load); non-modal, one at a time.
    void showMessage(const QString& text);
    void closeMessage();

    // Mode files (RV279_MainWindowModeFiles.cpp).
    QByteArray buildModeFileImage();
    void emitSystemFunc(int type, const QString& path = QString(), const QByteArray& data = QByteArray(),
                        quint8 flag = 0);

    // USB presence (RV279_MainWindowPresence.cpp).
    void scanHidDevices();
    void autoReconnect();
    // Closes a result box still shown and presses the connect button (Press
    // or ResetAndPress); Wait does nothing.
    void reconnectNow(ReconnectPolicy::Action action);
    // The reconnect tick runs while a lost link has an amplifier to press for.
    void updateReconnectTick();
    void on_devicesCounted(int count);
    void on_permissionDenied(const QString& path, const QString& notice);
    void closeKeyboard();

    // Scaling (RV279_MainWindowLanguage.cpp).
    void scaleStyleSheets();
    void restyleNameGroup(int i, bool evenHidden);
    // The ten name groups share one set of rules, by these names, in the
    // window's own sheet: ten own sheets were ten parses and copies of it.
    static constexpr const char* kNameEditName = "outputNameEdit";
    static constexpr const char* kGainReadoutName = "outputGainReadout";
    static constexpr const char* kNamePenName = "outputNamePen";
    static QString nameGroupSheet();
    static QString windowSheet();
    void applyLoadingTexts();
    void applyLoadingTexts(Label* label, DialogReset* dialog);
    static QString fittedName(const QString& name);

    // Relays (RV279_MainWindowEqRelays.cpp).
    void emitRequest(int payloadType, int moduleId, const QByteArray& payload, int rawLength = 0);

    // What the window asks of its pages (RV279_MainWindowPages.cpp): one place
    // per question, each leaving a page alone that is not there.
    void setConnectStatusShown(bool connected);
    bool connectionShown() const;
    void applySourceVolume(int type, float db);
    void applySourceSwitch(int type, uint8_t value);
    void applyChannelName(int index, const QString& name);
    void applyNoiseThreshold(const RequestData* data);
    void applyNoiseAutoAck();
    void applyHeartbeat(const uint8_t* payload);
    void clearEqLinkGroups();
    bool applyBandsToPage(int ch, const ChannelValues& v);
    void applyRecordEqPass(int ch, bool on);
    void showBandEditsDisabled(int ch, bool disabled);
    void clearPageDataError(int ch);
    void applyCrossoverGainToPage(int ch, const ChannelValues& v);
    void applyChannelToStripsAndDelay(int ch, const ChannelValues& v, bool outputRecord);
    void rememberBandGains(int ch, const ChannelValues& v);
    void applyChannelTail(int ch, const ChannelValues& v, bool outputRecord, bool bottomGain);
    void applyFileChannelRecord(const SystemData* data);
    float sourceVolumeShown(int type) const;
    uint8_t sourceSwitchShown(int type) const;
    float masterVolumeShown() const;
    void showDefaultRouteMasks();
    void setPagesInputView(bool inputView);
    void retranslatePages(LANGUAGE_NUM language);
    void retranslatePage(WidgetTop_2* page, LANGUAGE_NUM language);
    void relayoutPagesAfterResize();
    void fillBandEntries(int ch, EqBandEntry* bands, bool outputRecord);
    bool eqPassShown(int ch) const;
    void setDelayPageName(int index, const QString& name);
    QString delayPageName(int index) const;
    float delayPageDelayMs(int ch) const;
    int delayPagePolarity(int ch) const;
    int delayPageLinkGroup(int ch) const;
    void showLinkedGain(int ch, float gain);
    // A strip's gain, which the strip has sent: the read-out and the pages
    // show it, and a mode file saved next holds it.
    void showStripGain(int ch, float gain);
    void applyLinkTable(const QByteArray& table, bool lrLinked);
    void applyGraphicEqToPages(bool graphic, bool stepMode);
    void applyGraphicEqToPage(int ch, bool graphic, bool stepMode);
    void clearPageBandSwitches();
    void setConnectButtonShownEnabled(bool enabled);
    void fillUsbList(int count);
    bool connectAttemptPending() const;
    void pressConnectButton(bool resetFirst);
    void clearTitleFocusLater();
    void mirrorSourceToRoutePage(int num);
    void mirrorSourceToTitleBar(int num);
    void setRouteSourceMode(int mode);
    void applyDspState(bool on, const QString& tip);
    void showUpperPage(int mode);
    void prepareDelayPage(bool fromChannelPage);
    void setRouteMatrixVisible(bool visible);
    void clearAndSendLinks();
    void setStripMute(int ch, int value);
    void soloFromDelayPage(int ch, int value);
    void setDelayPagePolarity(int ch, int value);
    void sendDelayForChannelAlone(int ch, float ms);
    void clearDelayPageSolos();
    void showBandInBottomBar(const QString& hz, const QString& q);
    void setNameGroupsVisible(int from, int to, bool visible);
    void applyEqPassToPages(int ch, int value);
    void selectChannelPage(int num);
    void applyCrossoverToLinked(int num, const RV278ModeFilePFInfo* pair);
    void setPagesGraphicEqMode(bool on);
    void moveFocusedBandEdit(int ch, float value, bool qEdit);
    bool showGraphEqPass(int ch, bool on);
    void clearCurrentBandFocus();
    void refreshOverlayPages();
    void repaintCurrentGraph();
    void showChannelPageFromBottomBar();
    void showCrossoverPhase(int ch, int value);
    void showCrossoverDelay(int ch, float ms);
    void relinkCurrentChannel(int ch);
    void copyRememberedGainsToGroup(int ch);
    void applySystemRecordToPages(const RV279SystemData& record);
    void setBandRowsForEqPass(int ch, bool pass);
    bool bandRowsShowEqPass(int ch, bool pass) const;
    void retranslateBars(LANGUAGE_NUM language);
    void retranslateDelayAndRoute(LANGUAGE_NUM language);
    void applySourceFlagsToTitle(const uint8_t* payload);
    void applySystemRecordToTitle(const RV279SystemData& record);
    void applyPresetAndSystemToTitle(const RV279SystemData& record);
    void setRoutePagesVisible(bool visible);
    void showRouteMask(int index, uint32_t mask);
    uint32_t routeMaskShown(int index) const;
    void retranslateTitle(LANGUAGE_NUM language);
    void retranslateRouteSetting();
    void retranslateRoutePages(LANGUAGE_NUM language);
    void applyDspStateToTitle(bool on, const QString& tip);
    void showRouteSourceSwitch(int type, uint8_t value);
    void showRouteSourceVolume(int type, float db);

    // Members, as the device link's outline has them where it has them.
    int m_index = 0;
    bool m_reconnect = false;
    QTimer* m_sleepWakeTimer = nullptr;  // runs only while a lost link waits for its amplifier
    bool m_scaled = false;
    bool m_pageScaled = false;
    int m_pageMode = 1;
    bool m_resizing = false;
    SavedBands m_savedBandGains[kOutputs];
    QLineEdit* m_lastQEdit = nullptr;
    QLineEdit* m_lastFreqEdit = nullptr;
    QTimer* m_gainTimer = nullptr;
    bool m_timeOutFlag = true;
    QStringList m_outputNamesEnglish;
    QStringList m_outputNamesRussian;
    NameBoxes m_nameBoxes;
    QList<PushButtonSystem*> m_namePens;
    QList<LineEditNum*> m_gainDisplays;
    float m_channelGains[kOutputs] = {};
    // The gains of channels 1..10 of the view not shown: the all-gains write
    // carries output gains, which an input view's records must not replace.
    float m_otherViewGains[kOutputs] = {};
    bool m_routeShown = false;
    int m_currentChannel = 1;
    QList<PushButtonSwitch*> m_channelButtons;
    DialogReset* m_loadingDialog = nullptr;
    Label* m_loadingLabel = nullptr;
    QTimer* m_dspEnableTimer = nullptr;
    DialogReset* m_viewSwitchDialog = nullptr;
    Label* m_viewSwitchLabel = nullptr;
    PushButtonSwitch* m_eqPassButton = nullptr;
    PushButtonSwitch* m_peqButton = nullptr;
    PushButtonSwitch* m_lrLinkButton = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
    QPointer<DialogReset> m_connectResultDialog;
    QPointer<Label> m_connectResultLabel;
    bool m_connectResultModal = false;
    QPointer<DialogReset> m_dataErrorDialog;
    QPointer<DialogReset> m_messageDialog;
    LANGUAGE_NUM m_language = LANGUAGE_ENGLISH;
    bool m_gainsDirty = false;
    bool m_defaultFileLoading = false;
    QTimer* m_uiTimer = nullptr;
    WidgetScroll2* m_channelStrip = nullptr;
    QPushButton* m_scrollUpButton = nullptr;
    QPushButton* m_scrollDownButton = nullptr;
    ModeImageCache m_modeImages;
    Label* m_dspLabel = nullptr;
    PushButtonSwitchText* m_dspSwitch = nullptr;
    QTimer* m_dialogTimer = nullptr;

    WidgetTitle_2* m_titleBar = nullptr;
    QMap<int, WidgetTop_2*> m_pages;  // the pages built so far
    // Each channel's values as its last record gave them, changed since by
    // linked channels and the delay page: what a page not built yet shows.
    ChannelValues m_channelValues[CHANNEL_PAGES];
    bool m_channelRecorded[CHANNEL_PAGES] = {};
    bool m_bandEditsDisabled[CHANNEL_PAGES] = {};
    // What every page was given so far, for a page built later (-1: nothing).
    int m_pagesInputView = -1;
    int m_pagesGraphicEq = -1;
    int m_graphicEqShown = -1;
    bool m_graphicEqStepMode = false;
    bool m_languageApplied = false;
    // When each of those last reached the pages, and each channel's record
    // and band-edit greying (0: never), for a page built later.
    enum PageView { PageViewInput, PageViewPagesGraphicEq, PageViewGraphicEq, PageViewLanguage, PageViews };
    struct PageStepOrder {
        quint64 count = 0;
        quint64 view[PageViews] = {};
        quint64 record[CHANNEL_PAGES] = {};
        quint64 bandEdits[CHANNEL_PAGES] = {};
    };
    PageStepOrder m_stepOrder;
    WidgetTop_2* m_currentPage = nullptr;
    WidgetBottom_2* m_widgetBottom = nullptr;
    WidgetMainValume_2* m_mainVolume = nullptr;
    int m_volumesSentAtHeartbeat = 0;  // m_mainVolume's count at the last heartbeat
    // What reached the delay and routing pages before they were built: the
    // last of each value their setters were given.
    struct DelayPageValues {
        std::optional<float> delay[10];
        std::optional<uint8_t> polarity[10];
        std::optional<uint8_t> mute[10];
        std::optional<int> linkGroup[10];  // the last one the page would take
        std::optional<QString> name[10];
    };
    struct RoutePageValues {
        std::optional<uint32_t> mask[8];
        // By source type: the last 0 or 1 a switch took, and the last value
        // given (other values restyle the row without moving the switch).
        std::optional<uint8_t> switchState[6];
        std::optional<uint8_t> switchValue[6];
        std::optional<float> volume[6];
    };
    DelayPageValues m_delayValues;
    RoutePageValues m_routeValues;
    // The source modes the routing setting page was given, in turn (each
    // change reselects its focus group).
    QList<int> m_routeSourceModes;
    DialogDelay* m_dialogDelay = nullptr;
    DialogRoute* m_dialogRoute = nullptr;
    DialogRoute_2* m_dialogRoute2 = nullptr;
    WidgetRouteSetting* m_routeSetting = nullptr;

    StyleSheetScaler m_styleScaler;
    UsbPresence* m_usbPresence = nullptr;
    ReconnectPolicy m_reconnectPolicy;
    bool m_permissionNoticeShown = false;
    // The connection as shown while there is no title bar to show it.
    bool m_connectedShown = false;
};
