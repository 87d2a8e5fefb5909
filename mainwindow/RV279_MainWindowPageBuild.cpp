// Channel pages built the first time they are shown. Until then what reaches
// a channel is kept as data: its values (ChannelValues) and its curves in the
// curve model. Building a page gives it that data through the setters a
// record uses, in the order it came, with nothing sent and no other page
// changed.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"
#include "device/protocol/ModuleId.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/delayroute/DialogRoute.h"
#include "pages/delayroute/DialogRoute_2.h"
#include "pages/delayroute/WidgetRouteInput.h"
#include "pages/delayroute/WidgetRouteSetting.h"
#include "eq/WidgetCurve.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/WidgetScroll2.h"
#include <QTimer>
#include <QVector>
#include <algorithm>

void RV279_MainWindow::buildPages()
{
    m_currentPage = createPage(1);
    // The other channels' curves are there from the start: links, overlays
    // and mode files reach them before their pages.
    for (int ch = 2; ch <= CHANNEL_PAGES; ++ch)
        seedChannelModel(ch);
    m_currentPage->show();
    CurveDataManager::instance()->setCurrentChannel(1);
}

WidgetTop_2* RV279_MainWindow::createPage(int ch)
{
    auto* page = new WidgetTop_2(MODULE_CHANNEL_BASE + 43 * (ch - 1), ch, kBands, this);
    page->move(0, 56);
    page->hide();
    connect(page, &Widget::evt_dataChanged, this, &RV279_MainWindow::evt_dataChanged);
    connect(page, &WidgetTop_2::evt_ShowLoadingDialog, this, &RV279_MainWindow::on_widgetTopShowLoadingDialog);
    connect(page, &Widget::evt_systemFunc, this, &RV279_MainWindow::evt_systemFunc);
    connect(page, &WidgetTop_2::evt_balanceClicked, this, &RV279_MainWindow::on_balanceClicked);
    connect(page, &WidgetTop_2::evt_HLPFChanged, this, &RV279_MainWindow::on_HLPFChanged);
    connect(page, &WidgetTop_2::evt_ChannelValueChannge, this, &RV279_MainWindow::on_ChannelValueChannge);
    connect(page, &WidgetTop_2::evt_Channel_Phase, this, &RV279_MainWindow::on_Channel_Phase);
    connect(page, &WidgetTop_2::evt_Channel_Dealys, this, &RV279_MainWindow::on_Channel_Dealys);
    connect(page, &WidgetTop_2::evt_ChannelEqPAssChannge, this, &RV279_MainWindow::on_ChannelEqPAssChannge);
    connect(page, &WidgetTop_2::evt_Hz_Q_valueChanged, this, &RV279_MainWindow::on_Hz_Q_valueChanged);
    connect(page, &WidgetTop_2::evt_deal_Gain_Before, this, &RV279_MainWindow::on_deal_Gain_Before);
    connect(page, &WidgetTop_2::evt_tUI, this, &RV279_MainWindow::on_systemResult);
    m_pages.insert(ch, page);
    return page;
}

void RV279_MainWindow::linkPassSwitchToStrips(WidgetTop_2* page)
{
    WidgetChannel_2* strips = m_widgetBottom->channels();
    PushButtonSwitch* pass = page->curveConfig() ? page->curveConfig()->eqPassSwitch() : nullptr;
    if (!pass)
        return;
    strips->setEqPassSwitch(page->channel(), pass);
    connect(pass, &PushButtonSwitch::evt_valueChanged, strips, &WidgetChannel_2::on_passChanged);
}

// The bands a page starts with, as its band rows and crossover panel write them.
void RV279_MainWindow::seedChannelModel(int ch)
{
    CurveDataManager* model = CurveDataManager::instance();
    model->createChannelCurveData(ch);
    CurveData* curve = model->curveData(ch);
    // A row starts on its ISO frequency with the configured Q, gain 0, off.
    CurveInfo band;
    band.filterType = EQ_PEAK;
    band.q = qBound(0.4f, g_xmlConfiguration.GetUIConfigureAttributes("64").Q31, 15.0f);
    for (int n = 1; n <= kBands; ++n) {
        curve->addBand(n, BAND_KIND_EQ);
        band.freq = WidgetCurveConfig::defaultFrequency(n);
        curve->setBand(n, band);
    }
    curve->addBand(BAND_KEY_LPF, BAND_KIND_LPF);
    curve->addBand(BAND_KEY_HPF, BAND_KIND_HPF);
    curve->setBand(BAND_KEY_HPF, WidgetPass_2::startFilter(true));
    curve->setBand(BAND_KEY_LPF, WidgetPass_2::startFilter(false));
}

WidgetTop_2* RV279_MainWindow::ensurePage(int ch)
{
    if (WidgetTop_2* page = m_pages.value(ch))
        return page;
    if (ch < 1 || ch > CHANNEL_PAGES || !m_widgetBottom || !m_mainVolume)
        return nullptr;
    // Taken before the record's setters run again below.
    const bool editsDisabled = m_bandEditsDisabled[ch - 1];
    const uint8_t eqPass = m_channelValues[ch - 1].eqPass != 0 ? 1 : 0;
    // Nothing the page does while it is built goes to the amplifier.
    const bool bulk = BulkLoadFlag;
    BulkLoadFlag = true;
    CurveDataManager* model = CurveDataManager::instance();
    // The model holds what reached the channel (records, linked edits); the
    // page resets it as it is built, so it is put back after. The groups stay
    // apart meanwhile so that nothing is copied to a linked channel.
    QMap<int, CurveInfo> bands;
    if (CurveData* curve = model->curveData(ch))
        for (int key : curve->bandKeys())
            bands.insert(key, *curve->bandInfo(key));
    const LinkGroupsHeld held = holdLinkGroups();
    model->clearLinkGroups();

    // Built as at start: the sheets of the design width and the design size;
    // the window's width follows below.
    const QMap<QString, QString> sheets = StyleSheetMap;
    m_styleScaler.apply(&StyleSheetMap, StyleSheetScaler::kBaseWidth);
    UIGlobalConfig* ui = UIGlobalConfig::instance();
    const QList<QWidget*> activeFocus = ui->setFocusListAside();
    WidgetTop_2* page = createPage(ch);
    ui->restoreFocusList(activeFocus);
    ui->appendToFocusGroup(ch, m_widgetBottom->focusWidgets());
    page->saveChildLayout();
    StyleSheetMap = sheets;
    // Where the pages built at start lie: above the bottom bar, below the rest.
    page->stackUnder(m_channelStrip);
    recordChildLike(page, m_pages.value(1));
    if (const RadioUSerData* r = layoutRecord(page))
        page->setGeometry(scaledGeometry(r->xRatio, r->yRatio, r->widthRatio, r->heightRatio));
    linkPassSwitchToStrips(page);
    // The graphs took their background when the start timer ran.
    if (m_uiTimer && !m_uiTimer->isActive() && page->curve())
        page->curve()->updateBackground();

    applyPageSteps(page, editsDisabled);
    if (CurveData* curve = model->curveData(ch))
        for (auto it = bands.cbegin(); it != bands.cend(); ++it)
            curve->setBand(it.key(), it.value());
    m_channelValues[ch - 1].eqPass = eqPass;
    if (WidgetCurveConfig* panel = page->curveConfig())
        if (panel->eqPassValue() != eqPass)
            panel->setEqPass(eqPass);
    rebuildLinkGroups(held);
    BulkLoadFlag = bulk;
    // A filter the record leaves off or bypassed is parked a moment after it
    // is applied; a page built at start had it parked before it was shown,
    // and showing brings a parked filter back to the edge of the graph.
    // This comes after the panel's own parking.
    QTimer::singleShot(WidgetPass_2::kParkMs, page, [page]() {
        if (page->isVisible() && page->passPanel())
            page->passPanel()->refreshFromCurveData();
    });
    return page;
}

// What reached the pages before this one was built, in the order it came:
// views, modes and language, the channel's record and its band edits greyed
// or not override each other, so a page built at start ends as they came.
void RV279_MainWindow::applyPageSteps(WidgetTop_2* page, bool editsDisabled)
{
    const int ch = page->channel();
    enum Kind { InputView, PagesGraphicEq, GraphicEq, Language, Record, BandEdits };
    struct Step {
        quint64 order;
        Kind kind;
    };
    QVector<Step> steps = {{m_stepOrder.view[PageViewInput], InputView},
                           {m_stepOrder.view[PageViewPagesGraphicEq], PagesGraphicEq},
                           {m_stepOrder.view[PageViewGraphicEq], GraphicEq},
                           {m_stepOrder.view[PageViewLanguage], Language},
                           {m_stepOrder.record[ch - 1], Record},
                           {m_stepOrder.bandEdits[ch - 1], BandEdits}};
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    for (const Step& step : qAsConst(steps)) {
        switch (step.kind) {
        case InputView:
            if (m_pagesInputView >= 0) {
                page->setInputAndOutput(m_pagesInputView != 0);
                if (page->curve())
                    page->curve()->setInputAndOutput(m_pagesInputView != 0);
            }
            break;
        case PagesGraphicEq:
            if (m_pagesGraphicEq >= 0)
                page->setGraphicEqMode(m_pagesGraphicEq != 0);
            break;
        case GraphicEq:
            // Graphic EQ reaches the outputs' pages only.
            if (m_graphicEqShown >= 0 && ch <= kOutputs)
                applyGraphicEqToPage(ch, m_graphicEqShown != 0, m_graphicEqStepMode);
            break;
        case Language:
            if (m_languageApplied)
                retranslatePage(page, m_language);
            break;
        case Record:
            applyChannelValuesToPage(ch);
            break;
        case BandEdits:
            // Greyed or not since the record, by a linked channel or a reset.
            if (step.order > m_stepOrder.record[ch - 1])
                setChannelPeqEnabled(ch, editsDisabled);
            break;
        }
    }
}

void RV279_MainWindow::applyChannelValuesToPage(int ch)
{
    if (m_channelRecorded[ch - 1]) {
        applyStoredValues(ch);
        return;
    }
    // No record yet: only what linked channels and the delay page changed.
    const ChannelValues& v = m_channelValues[ch - 1];
    if (v.gain != 0.0f)
        showLinkedGain(ch, v.gain);
    if (v.phase != 0)
        showCrossoverPhase(ch, v.phase);
    if (v.delay != 0.0f)
        showCrossoverDelay(ch, v.delay);
}

// In the order a record sets them; the groups are kept apart by the caller.
void RV279_MainWindow::applyStoredValues(int ch)
{
    const ChannelValues v = m_channelValues[ch - 1];
    showBandEditsDisabled(ch, false);
    applyBandsToPage(ch, v);
    applyCrossoverGainToPage(ch, v);
    if (WidgetTop_2* page = m_pages.value(ch)) {
        if (WidgetPass_2* pass = page->passPanel()) {
            RV278ModeFilePFInfo pair[2] = {v.crossover[0], v.crossover[1]};
            pass->applyPFInfo(pair);
        }
    }
}

void RV279_MainWindow::storeChannelValues(int ch, const ChannelValues& v)
{
    if (ch < 1 || ch > CHANNEL_PAGES)
        return;
    m_channelValues[ch - 1] = v;
    m_channelRecorded[ch - 1] = true;
    m_stepOrder.record[ch - 1] = ++m_stepOrder.count;
}

// The crossovers of a record on a channel without its page: into the model,
// as the crossover panel writes them (a filter off or bypassed parked).
void RV279_MainWindow::feedCrossoverModel(int ch, const ChannelValues& v)
{
    CurveDataManager* model = CurveDataManager::instance();
    RV278ModeFilePFInfo pair[2] = {v.crossover[0], v.crossover[1]};
    WidgetPass_2::repairPair(pair, ch);
    for (bool high : {true, false}) {
        const RV278ModeFilePFInfo& r = pair[high ? 0 : 1];
        const int key = high ? BAND_KEY_HPF : BAND_KEY_LPF;
        const CurveInfo* before = model->bandInfo(ch, key);
        if (!before)
            continue;
        CurveInfo info;
        info.filterType = r.slope >= 1 ? WidgetPass_2::slopeCode(r.slope, high) : before->filterType;
        info.q = WidgetPass_2::familyQ(r.type);
        info.freq = r.frequency;
        if (r.slope == 0 || r.bypass == 1)
            info.freq = high ? WidgetPass_2::kParkedHpfHz : WidgetPass_2::kParkedLpfHz;
        info.crossoverType = r.type;
        info.crossoverSlope = r.slope;
        model->updateBand(ch, key, info);
    }
}

// What a channel's page shows, or would show were it built.
ChannelValues RV279_MainWindow::channelValuesShown(int ch) const
{
    if (ch < 1 || ch > CHANNEL_PAGES)
        return ChannelValues();
    ChannelValues v = m_channelValues[ch - 1];
    WidgetTop_2* page = m_pages.value(ch);
    if (!page) {
        // As the crossover panel takes them: gain within -60 .. 0 dB, the
        // filters repaired; a switch shows on or off.
        v.gain = v.gain > 0.0f ? 0.0f : v.gain < -60.0f ? -60.0f : v.gain;
        WidgetPass_2::repairPair(v.crossover, ch);
        for (RV278ModeFilePFInfo& f : v.crossover)
            f.bypass = f.bypass == 1 ? 1 : 0;
        v.eqPass = v.eqPass != 0 ? 1 : 0;
        if (v.phase > 1)
            v.phase = 0;
        return v;
    }
    // A built page holds its own state, what the user changed there too.
    if (WidgetPass_2* pass = page->passPanel()) {
        v.gain = pass->gainValue();
        v.crossover[0] = pass->hpfInfo();
        v.crossover[1] = pass->lpfInfo();
        v.phase = pass->phaseState();
    }
    if (WidgetCurveConfig* panel = page->curveConfig())
        v.eqPass = uint8_t(panel->eqPassValue());
    return v;
}


// The sheets as they were before; StyleSheetMap holds those of the design
// width until placeLatePage puts them back.
QMap<QString, QString> RV279_MainWindow::takeDesignSheets()
{
    const QMap<QString, QString> sheets = StyleSheetMap;
    m_styleScaler.apply(&StyleSheetMap, StyleSheetScaler::kBaseWidth);
    return sheets;
}

RV279_MainWindow::LateBuild::LateBuild(RV279_MainWindow* window)
    : bulk(BulkLoadFlag), sheets(window->takeDesignSheets())
{
    // Nothing the page does while it is built goes to the amplifier.
    BulkLoadFlag = true;
}

RV279_MainWindow::LateBuild::~LateBuild()
{
    BulkLoadFlag = bulk;
}

void RV279_MainWindow::placeLatePage(Widget* page, const QPoint& at, QWidget* under, const LateBuild& build)
{
    connect(page, &Widget::evt_dataChanged, this, &RV279_MainWindow::evt_dataChanged);
    page->move(at);
    page->hide();
    // The pages built at start took their fractions at the window's first
    // resize, at the design size.
    recordChildAgainst(page, QSize(kDesignWidth, kDesignHeight));
    StyleSheetMap = build.sheets;
    if (under)
        page->stackUnder(under);
    if (size() != QSize(kDesignWidth, kDesignHeight))
        if (const RadioUSerData* r = layoutRecord(page))
            page->setGeometry(scaledGeometry(r->xRatio, r->yRatio, r->widthRatio, r->heightRatio));
}

DialogDelay* RV279_MainWindow::ensureDelayPage()
{
    if (m_dialogDelay || !m_mainVolume)
        return m_dialogDelay;
    const LateBuild build(this);
    m_dialogDelay = new DialogDelay(this);
    connect(m_dialogDelay, &DialogDelay::evt_mutechangel, this, &RV279_MainWindow::ChannelMuteChangel);
    connect(m_dialogDelay, &DialogDelay::evt_SoloChange, this, &RV279_MainWindow::on_ChannelSolo);
    connect(m_dialogDelay, &DialogDelay::evt_PhaseChannel, this, &RV279_MainWindow::on_ChannelPhase);
    connect(m_dialogDelay, &DialogDelay::evt_DelayChannel, this, &RV279_MainWindow::on_DelayChannel);
    // A speaker type chosen for a channel reaches its page, built for it.
    connect(m_dialogDelay, &DialogDelay::evt_FreqChang, this, [this](int index, int value) {
        if (WidgetTop_2* page = ensurePage(index))
            emit page->evt_freqTypeChanged(index, value);
    });
    placeLatePage(m_dialogDelay, QPoint(5, 86), nullptr, build);
    m_dialogDelay->limitVisibleChannels(false);
    if (m_languageApplied)
        m_dialogDelay->retranslate(m_language);
    const DelayPageValues& d = m_delayValues;
    for (int i = 0; i < DialogDelay::kRows; ++i) {
        const uint8_t ch = uint8_t(i + 1);
        if (d.delay[i])
            m_dialogDelay->SetChannelDelay(ch, *d.delay[i]);
        if (d.polarity[i])
            m_dialogDelay->setChannelPolarity(ch, *d.polarity[i]);
        if (d.mute[i])
            m_dialogDelay->setChannelMute(ch, *d.mute[i]);
        if (d.linkGroup[i])
            m_dialogDelay->setChannelLinkGroup(i, *d.linkGroup[i]);
        if (d.name[i])
            m_dialogDelay->setChannelName(i, *d.name[i]);
    }
    // The groups kept are the outputs'; the page starts in the output view.
    m_dialogDelay->setInputView(m_pagesInputView == 1);
    m_delayValues = DelayPageValues();
    return m_dialogDelay;
}

DialogRoute_2* RV279_MainWindow::ensureRoutePage()
{
    if (m_dialogRoute2 || !m_mainVolume)
        return m_dialogRoute2;
    const LateBuild build(this);
    m_dialogRoute2 = new DialogRoute_2(this);
    connect(m_dialogRoute2, &DialogRoute_2::evt_Route_Btn, this, &RV279_MainWindow::on_Route_Btn);
    // Beneath the delay page, as when both were built at start.
    placeLatePage(m_dialogRoute2, QPoint(5, 86), m_dialogDelay, build);
    if (m_languageApplied)
        m_dialogRoute2->retranslate(m_language);
    const RoutePageValues& r = m_routeValues;
    for (int i = 0; i < DialogRoute_2::kRows; ++i)
        if (r.mask[i])
            m_dialogRoute2->setRouteMask(i, *r.mask[i]);
    for (int type = 0; type < 6; ++type) {
        if (r.switchState[type])
            m_dialogRoute2->setSourceSwitch(type, *r.switchState[type]);
        if (r.switchValue[type] && r.switchValue[type] != r.switchState[type])
            m_dialogRoute2->setSourceSwitch(type, *r.switchValue[type]);
        if (r.volume[type])
            m_dialogRoute2->setSourceVolume(type, *r.volume[type]);
    }
    m_routeValues = RoutePageValues();
    return m_dialogRoute2;
}

DialogRoute* RV279_MainWindow::ensureLevelMatrix()
{
    if (m_dialogRoute || !m_mainVolume)
        return m_dialogRoute;
    const LateBuild build(this);
    m_dialogRoute = new DialogRoute(this);
    m_dialogRoute->move(5, 86);
    m_dialogRoute->initGrid();
    connect(m_dialogRoute, &DialogRoute::evt_Route_Btn, this, &RV279_MainWindow::on_Route_Btn);
    placeLatePage(m_dialogRoute, QPoint(5, 86), m_dialogRoute2 ? static_cast<QWidget*>(m_dialogRoute2) : m_dialogDelay,
                  build);
    if (m_languageApplied)
        m_dialogRoute->retranslate(m_language);
    return m_dialogRoute;
}

WidgetRouteSetting* RV279_MainWindow::ensureRouteSetting()
{
    if (m_routeSetting || !m_mainVolume)
        return m_routeSetting;
    const LateBuild build(this);
    m_routeSetting = new WidgetRouteSetting(this);
    connect(m_routeSetting, &Widget::evt_systemFunc, this, &RV279_MainWindow::evt_systemFunc);
    // Its focus groups end in the bottom bar's, as every group built at start.
    UIGlobalConfig* ui = UIGlobalConfig::instance();
    for (int group : {ROUTE_FOCUS_GROUP_0, ROUTE_FOCUS_GROUP_1, ROUTE_FOCUS_GROUP_2})
        ui->appendToFocusGroup(group, m_widgetBottom->focusWidgets());
    // Its parts took their fractions with the window's, at the design size.
    m_routeSetting->saveChildLayout();
    // Beneath the bottom bar and the channel pages.
    placeLatePage(m_routeSetting, QPoint(8, 56), m_widgetBottom, build);
    if (m_languageApplied)
        m_routeSetting->retranslate();
    for (int mode : qAsConst(m_routeSourceModes))
        if (WidgetRouteInput* input = m_routeSetting->routeInput())
            input->setSourceMode(mode);
    m_routeSourceModes.clear();
    return m_routeSetting;
}
