// What the window does on the 17 channel pages: records shown, band controls
// greyed, EQ pass and link groups, channel selection, overlays and packing.
#include "mainwindow/RV279_MainWindow.h"
#include "app/GlobalFlags.h"
#include "communication/records/SystemData.h"
#include "device/protocol/InputChannelRecord.h"
#include "device/protocol/OutputChannelRecord.h"
#include "config/StyleSheetMap.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/InfoShowGroup.h"
#include "eq/PushButtonEQ.h"
#include "eq/WidgetCurve.h"
#include "eq/WidgetOnPainting.h"
#include "mainwindow/ModeRecordPacker.h"
#include "pages/channels/LinkMaskTable.h"
#include "pages/channels/WidgetBottom_2.h"
#include "pages/channels/WidgetChannel_2.h"
#include "pages/channels/WidgetMainValume_2.h"
#include "pages/delayroute/DialogDelay.h"
#include "pages/eq/WidgetBalanceShow.h"
#include "pages/eq/WidgetCurveConfig.h"
#include "pages/eq/WidgetCurveConfigItem.h"
#include "pages/eq/WidgetPass_2.h"
#include "pages/eq/WidgetTop_2.h"
#include "widgets/LineEditNum.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/SheetChange.h"
#include "widgets/Slider.h"
#include <QApplication>
#include <QDebug>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <cstring>

namespace {
// Takes null so that a lookup of a channel whose page is not built can be passed straight in.
// Callers then test the one result, and a panel that is not null also proves the page is there.
WidgetCurveConfig* bandPanel(WidgetTop_2* page)
{
    return page ? page->curveConfig() : nullptr;
}

// The gain a band row's edit shows and writes: -12 .. 12 dB, one decimal.
float rowGain(float db)
{
    // Clamped first, then rounded through its decimal text, so the float is the one parsed back
    // from what an edit would hold: 14.2 gives 12.0 and -3.27 gives -3.3.
    return QString::number(double(qBound(-12.0f, db, 12.0f)), 'f', 1).toFloat();
}

// What a show delivers first: the moves and resizes the widget, and each
// child the show would show, took while hidden. A page resized while hidden
// re-lays its children only then.
void sendPendingGeometry(QWidget* w)
{
    // Qt marks a widget moved or resized while hidden with these attributes. Clearing each one
    // after its event keeps the later show from delivering the same event a second time.
    if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent e(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &e);
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
    }
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        // The old size is left invalid, since the size last laid out is not known here; a handler
        // must not compute a difference from it.
        QResizeEvent e(w->size(), QSize());
        QCoreApplication::sendEvent(w, &e);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    // Children come after the widget's own events, because its resize handler may lay them out and
    // so leave new events pending on them. Inside a hidden parent isHidden() is true just for
    // children hidden on their own account, so those a show would reveal are still visited.
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && !child->isHidden())
            sendPendingGeometry(child);
    }
}

// While a page reports many bands, its read-out is placed once, at the last,
// laid out as the reports one by one would leave it.
class ReadoutPlacementHeld {
public:
    // A page that is null or has no curve leaves m_readout null, and the guard then does nothing.
    // Callers need not test the page first.
    explicit ReadoutPlacementHeld(WidgetTop_2* page)
        : m_readout(page && page->curve() ? page->curve()->paintingWidget()->infoGroup() : nullptr)
    {
        if (m_readout)
            m_readout->holdPlacement();
    }
    ~ReadoutPlacementHeld()
    {
        if (m_readout)
            m_readout->releasePlacement();
    }
    // A copy would release the same hold a second time, so copying is ruled out.
    ReadoutPlacementHeld(const ReadoutPlacementHeld&) = delete;
    ReadoutPlacementHeld& operator=(const ReadoutPlacementHeld&) = delete;

private:
    // Not owned: the read-out has to outlive the guard.
    InfoShowGroup* m_readout;
};

// The page must already have its real size when this runs, so callers show it or send its pending
// geometry first. A language other than English or Russian leaves the grid as it is.
void buildGridFor(WidgetTop_2* page, LANGUAGE_NUM language)
{
    if (!page || !page->curve())
        return;
    WidgetOnPainting* painting = page->curve()->paintingWidget();
    if (language == LANGUAGE_ENGLISH)
        painting->buildGrid();
    else if (language == LANGUAGE_RUSSIAN)
        painting->buildGridRussian();
}
}  // namespace

// Used as a bracket: take the groups, call clearLinkGroups, write the rows, then hand the same
// value to rebuildLinkGroups. Between the two, a write to one channel's rows finds no linked
// channels to reach.
RV279_MainWindow::LinkGroupsHeld RV279_MainWindow::holdLinkGroups() const
{
    return {m_widgetBottom->channels()->linkGroupSnapshot()};
}

// The groups come back exactly as they were: the strips' link table may be
// older than them (a channel-1 record dissolves the groups until the system
// record reports the amplifier's table), and rebuilding from it would link
// channels the amplifier no longer links.
void RV279_MainWindow::rebuildLinkGroups(const LinkGroupsHeld& held)
{
    m_widgetBottom->channels()->restoreLinkGroups(held.groups);
}

// Returns true when at least one band of the record was bad. False means either that all bands
// were good or that the channel has neither a page nor curve data; in that last case the EQ pass
// is not taken over either.
bool RV279_MainWindow::applyBandsToPage(int ch, const ChannelValues& v)
{
    bool error = false;
    if (WidgetCurveConfig* panel = bandPanel(m_pages.value(ch))) {
        const ReadoutPlacementHeld held(m_pages.value(ch));
        // Cleared first, so that the error read back below speaks of this record alone and not of
        // an earlier one.
        panel->clearDataError();
        panel->applyDeviceBands(v.bands, v.eqPass != 0);
        error = panel->dataError();
    } else if (CurveDataManager* model = CurveDataManager::instance(); model->curveData(ch)) {
        // Not built yet: the model takes the bands as the page's rows would.
        for (int n = 1; n <= kBands; ++n) {
            // Reset for each band, while error only gathers: a good band 5 does not wipe out a bad
            // band 2. The band deviceBand returns goes into the model either way.
            bool ok = true;
            model->updateBand(ch, n, WidgetCurveConfig::deviceBand(v.bands[n - 1], &ok));
            error = error || !ok;
        }
    } else {
        return false;
    }
    // Has to follow the bands. With the pass on it flattens the gains, and bands written
    // afterwards would put the record's gains back on the curve.
    applyRecordEqPass(ch, v.eqPass != 0);
    return error;
}

// A record's EQ pass belongs to its channel alone: its band edits greyed and
// its rows flat while on. Linked channels keep what their own records say.
void RV279_MainWindow::applyRecordEqPass(int ch, bool on)
{
    if (ch >= 1 && ch <= CHANNEL_PAGES)
        m_channelValues[ch - 1].eqPass = on ? 1 : 0;
    showBandEditsDisabled(ch, on);
    // With the pass off nothing is rewritten: the bands applyBandsToPage has just written stand as
    // they are.
    if (!on)
        return;
    const LinkGroupsHeld held = holdLinkGroups();
    CurveDataManager::instance()->clearLinkGroups();
    setBandRowsForEqPass(ch, true);
    rebuildLinkGroups(held);
}

void RV279_MainWindow::clearPageDataError(int ch)
{
    if (WidgetCurveConfig* panel = bandPanel(m_pages.value(ch)))
        panel->clearDataError();
}

// Writes a built page only and stores nothing itself, so for a channel without a page the call has
// no effect.
void RV279_MainWindow::applyCrossoverGainToPage(int ch, const ChannelValues& v)
{
    WidgetTop_2* page = m_pages.value(ch);
    if (!page)
        return;
    if (WidgetCurveConfig* panel = bandPanel(page))
        panel->setChannelGain(v.gain);
    if (WidgetPass_2* pass = page->passPanel()) {
        pass->setGainValue(v.gain);
        pass->setPhaseState(v.phase);
        pass->setDelayValue(v.delay);
    }
}

// Fills the gains that setBandRowsForEqPass writes back when the EQ pass goes off. Channels above
// kOutputs have no place in m_savedBandGains and are skipped.
void RV279_MainWindow::rememberBandGains(int ch, const ChannelValues& v)
{
    if (ch < 1 || ch > kOutputs)
        return;
    SavedBands& saved = m_savedBandGains[ch - 1];
    if (WidgetCurveConfig* panel = bandPanel(m_pages.value(ch))) {
        const QList<WidgetCurveConfigItem*>& rows = panel->rows();
        for (int i = 0; i < rows.size() && i < kBands; ++i) {
            saved.gain[i] = float(rows[i]->savedGain());
            saved.on[i] = uint8_t(rows[i]->bandSwitchValue());
        }
        return;
    }
    // A row keeps the record's gain; its switch is what the model shows now.
    CurveDataManager* model = CurveDataManager::instance();
    for (int i = 0; i < kBands; ++i) {
        bool ok = true;
        // Read from the record and not from the model, whose gain may already be flattened. For a
        // band of 4.5 dB with the pass on, the model holds 0 and 4.5 is what must be kept.
        saved.gain[i] = WidgetCurveConfig::deviceBand(v.bands[i], &ok).gain;
        const CurveInfo* info = model->bandInfo(ch, i + 1);
        saved.on[i] = info ? info->enabled : 0;
    }
}

// The flag works as its parameter says: true greys the edits. Each call takes the next number of
// the counter shared with the page views, so comparing two stamps tells which step came later.
// Records go to showBandEditsDisabled directly and leave no stamp.
void RV279_MainWindow::setChannelPeqEnabled(int ch, bool disabled)
{
    if (ch >= 1 && ch <= CHANNEL_PAGES)
        m_stepOrder.bandEdits[ch - 1] = ++m_stepOrder.count;
    showBandEditsDisabled(ch, disabled);
}

// What a record does to the band edits is part of the record: a page built
// later takes it with the record.
void RV279_MainWindow::showBandEditsDisabled(int ch, bool disabled)
{
    // Kept before the page is looked up, so the state is held for a channel whose page does not
    // exist yet.
    if (ch >= 1 && ch <= CHANNEL_PAGES)
        m_bandEditsDisabled[ch - 1] = disabled;
    WidgetTop_2* page = m_pages.value(ch);
    WidgetCurveConfig* panel = bandPanel(page);
    if (!panel || !page->passPanel() || !page->curve())
        return;
    panel->setBandEditsDisabled(disabled);
    WidgetOnPainting* painting = page->curve()->paintingWidget();
    for (int key = 1; key <= kBands; ++key)
        if (PushButtonEQ* m = painting->marker(key))
            m->setEnabled(!disabled);
    // These two keys are the crossover markers: packInputChannelRecord reads 2050 as the high-pass
    // and 2049 as the low-pass. They are greyed together with the band markers.
    for (int key : {2049, 2050})
        if (PushButtonEQ* m = painting->marker(key))
            m->setEnabled(!disabled);
    for (WidgetCurveConfigItem* row : panel->rows()) {
        for (QWidget* w : std::initializer_list<QWidget*>{row->frequencyEdit(), row->gainSlider(), row->gainEdit()}) {
            if (!w)
                continue;
            // Focus is dropped before disabling, because Qt hands the focus of a widget being
            // disabled to the next control in the chain, which would then look as if the user had
            // entered it.
            w->clearFocus();
            w->setEnabled(!disabled);
        }
        row->setFrequencyEditLook(QString());
    }
}

bool RV279_MainWindow::eqPassShown(int ch) const
{
    return channelValuesShown(ch).eqPass != 0;
}

// With pass true the rows go to 0 dB, with false to the remembered gains. Those gains are only
// read here, so a band at 6.0 goes to 0 and comes back to 6.0. Callers clear the link groups
// first, to keep the writes to this one channel.
void RV279_MainWindow::setBandRowsForEqPass(int ch, bool pass)
{
    const bool remembered = ch >= 1 && ch <= kOutputs;
    // A channel above kOutputs has no remembered gains, so switching its pass off changes no row.
    // This test also keeps the index ch - 1 below within the array.
    if (!pass && !remembered)
        return;
    if (WidgetCurveConfig* panel = bandPanel(m_pages.value(ch))) {
        // Rows rewritten by the switch report their bands: nobody asked for a read-out.
        WidgetTop_2* page = m_pages.value(ch);
        InfoShowGroup* readout = page->curve() ? page->curve()->paintingWidget()->infoGroup() : nullptr;
        // Every beginRefresh needs its endRefresh, so no return may be added between the two.
        if (readout)
            readout->beginRefresh();
        const QList<WidgetCurveConfigItem*>& rows = panel->rows();
        for (int i = 0; i < rows.size() && i < kBands; ++i)
            rows[i]->on_deal_EQPass_Change(pass ? 0.0f : m_savedBandGains[ch - 1].gain[i]);
        if (readout)
            readout->endRefresh();
        return;
    }
    // Not built yet: the model's bands as the rows would write them.
    CurveDataManager* model = CurveDataManager::instance();
    for (int n = 1; n <= kBands; ++n) {
        const CurveInfo* info = model->bandInfo(ch, n);
        if (!info)
            continue;
        // A copy of the band, so that frequency, Q and the rest go back unchanged and only gain
        // and switch differ.
        CurveInfo band = *info;
        const float gain = pass ? 0.0f : m_savedBandGains[ch - 1].gain[n - 1];
        band.gain = rowGain(gain);
        // The switch is judged by the gain before clamping and rounding, not by the value stored
        // in band.gain.
        band.enabled = WidgetCurveConfigItem::gainIsOn(gain) ? 1 : 0;
        model->updateBand(ch, n, band);
    }
}

// Whether the built page's rows show what setBandRowsForEqPass would write.
bool RV279_MainWindow::bandRowsShowEqPass(int ch, bool pass) const
{
    // A page that is not built answers false, so the caller goes on and writes the model.
    WidgetCurveConfig* panel = bandPanel(m_pages.value(ch));
    if (!panel)
        return false;
    // Mirrors the early return in setBandRowsForEqPass: where that would write nothing, there is
    // nothing left to show.
    if (!pass && !(ch >= 1 && ch <= kOutputs))
        return true;
    const QList<WidgetCurveConfigItem*>& rows = panel->rows();
    for (int i = 0; i < rows.size() && i < kBands; ++i)
        if (!rows[i]->showsEqPassGain(pass ? 0.0f : m_savedBandGains[ch - 1].gain[i]))
            return false;
    return true;
}

// Carries a switch of the EQ pass to the channel and its linked channels: rows first with the
// groups cleared, then greying, stored state and switches with the groups back. Channel ch gets
// its rows and stored state here, but its own edits are not greyed by this method.
void RV279_MainWindow::applyEqPassToPages(int ch, int value)
{
    CurveDataManager* model = CurveDataManager::instance();
    if (ch >= 1 && ch <= CHANNEL_PAGES)
        m_channelValues[ch - 1].eqPass = uint8_t(value != 0 ? 1 : 0);
    // Switched on a page by hand: the strips pass it to the linked pages' switches.
    if (!BulkLoadFlag)
        for (int v : model->linkedChannels(ch))
            ensurePage(v);
    const LinkGroupsHeld held = holdLinkGroups();
    // Must be read before clearLinkGroups, after which the channel would no longer have its
    // partners.
    const QList<int> group = model->linkedChannels(ch);
    model->clearLinkGroups();
    setBandRowsForEqPass(ch, value != 0);
    for (int v : group)
        if (v != ch)
            setBandRowsForEqPass(v, value != 0);
    rebuildLinkGroups(held);
    // Asked again now that the groups are restored, so setEqPass on a linked panel runs with the
    // links in force.
    for (int v : model->linkedChannels(ch)) {
        if (v == ch)
            continue;
        setChannelPeqEnabled(v, value != 0);
        if (v >= 1 && v <= CHANNEL_PAGES)
            m_channelValues[v - 1].eqPass = uint8_t(value != 0 ? 1 : 0);
        if (WidgetCurveConfig* panel = bandPanel(m_pages.value(v)))
            panel->setEqPass(value);
    }
}

// Swaps the visible page in a fixed order: hide the old one, lay out and draw the grid of the new
// one while hidden, show it, then bring its rows in line with the EQ pass. If the new page cannot
// be had, the old one stays.
void RV279_MainWindow::selectChannelPage(int num)
{
    WidgetTop_2* next = ensurePage(num);
    if (!next)
        return;
    if (m_mainVolume && m_mainVolume->volumeEdit())
        m_mainVolume->volumeEdit()->clearFocus();
    if (m_currentPage) {
        // Hidden with the focus, the page would pass it down the chain.
        if (QWidget* focused = QApplication::focusWidget(); focused && m_currentPage->isAncestorOf(focused))
            setFocus(Qt::OtherFocusReason);
        m_currentPage->hide();
    }
    m_currentPage = next;
    // The grid is laid out for the page's real size before the page shows,
    // so that the one show refreshes the rows and markers against it.
    next->ensurePolished();
    // Goes between ensurePolished and buildGridFor: the style may change sizes, and the grid is
    // measured from the laid-out page.
    sendPendingGeometry(next);
    buildGridFor(next, m_language);
    // The grid gives its selected marker the focus; a hidden page passes it
    // to the window. Passed on as hiding does, to the next control in the
    // chain, an edit would show a focus ring and its text selected.
    if (QWidget* focused = QApplication::focusWidget(); focused && next->isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
    next->show();
    m_currentChannel = num;
    auto dropFocus = [this]() {
        if (m_mainVolume && m_mainVolume->volumeEdit())
            m_mainVolume->volumeEdit()->clearFocus();
        clearFocus();
    };
    dropFocus();
    // Repeated 100 ms later for focus that arrives through events handled after this method
    // returns. With the window as context, Qt drops the call if the window is gone by then.
    QTimer::singleShot(100, this, dropFocus);
    const LinkGroupsHeld held = holdLinkGroups();
    CurveDataManager::instance()->clearLinkGroups();
    // Rows that show their values already are not written again.
    const bool pass = eqPassShown(num);
    if (!bandRowsShowEqPass(num, pass)) {
        // This held hides the outer one inside the block. It ends with the block, so the placement
        // is released before rebuildLinkGroups receives the link groups.
        const ReadoutPlacementHeld held(next);
        setBandRowsForEqPass(num, pass);
    }
    rebuildLinkGroups(held);
    // The panel gets back the value it already has, this time with the link groups restored.
    if (WidgetCurveConfig* panel = bandPanel(m_currentPage))
        panel->setEqPass(panel->eqPassValue());
}

// pair must point to two entries, high-pass at 0 and low-pass at 1, the order in which
// applyLinkTable and relinkCurrentChannel build it.
void RV279_MainWindow::applyCrossoverToLinked(int num, const RV278ModeFilePFInfo* pair)
{
    // An edit made on a linked page: the pages it reaches are built for it.
    for (int v : CurveDataManager::instance()->linkedChannels(num)) {
        WidgetTop_2* page = ensurePage(v);
        if (!page || !page->passPanel())
            continue;
        // A fresh copy for each page, so that whatever one pass panel does with it, the next
        // starts from the same values.
        RV278ModeFilePFInfo copy[2] = {pair[0], pair[1]};
        if (v == num)
            page->passPanel()->updateModuleInfo1(copy);
        else
            page->passPanel()->applyLinkedPFInfo(copy);
    }
}

void RV279_MainWindow::setPagesGraphicEqMode(bool on)
{
    m_pagesGraphicEq = on ? 1 : 0;
    // The stamp is kept beside the value, so the order of this step against the other views and
    // the band edits can be told later.
    m_stepOrder.view[PageViewPagesGraphicEq] = ++m_stepOrder.count;
    // The pages are used without a null test, here and in the other loops over m_pages, so the
    // container must hold built pages only.
    for (WidgetTop_2* page : m_pages)
        page->setGraphicEqMode(on);
}

// The state is stored for all, but just channels 1 to kOutputs are changed; pages above that keep
// their look.
void RV279_MainWindow::applyGraphicEqToPages(bool graphic, bool stepMode)
{
    m_graphicEqShown = graphic ? 1 : 0;
    m_stepOrder.view[PageViewGraphicEq] = ++m_stepOrder.count;
    m_graphicEqStepMode = stepMode;
    for (int ch = 1; ch <= kOutputs; ++ch)
        applyGraphicEqToPage(ch, graphic, stepMode);
}

void RV279_MainWindow::applyGraphicEqToPage(int ch, bool graphic, bool stepMode)
{
    // The larger font needs both conditions: a scaled page in step mode gets 10px, any other
    // combination 8px.
    const QString size = m_pageScaled && stepMode ? "font-size:10px;" : "font-size:8px;";
    const QString style = QString("QLineEdit{border:none; background-color: %1; color:rgba(255,255,255,1);%2}")
                              .arg(graphic ? "#464C5A" : "#0C101B", size);
    {
        WidgetTop_2* page = m_pages.value(ch);
        WidgetCurveConfig* panel = bandPanel(page);
        if (!panel || !page->curve())
            return;
        // Set on the panel directly. m_bandEditsDisabled keeps what the EQ pass asked for and is
        // not changed by graphic mode.
        panel->setBandEditsDisabled(graphic);
        if (stepMode && page->passPanel())
            page->passPanel()->setFrequencyStepMode(graphic);
        WidgetOnPainting* painting = page->curve()->paintingWidget();
        for (int key : {2049, 2050})
            if (PushButtonEQ* m = painting->marker(key))
                m->setEnabled(!graphic);
        for (int band = 1; band <= kBands; ++band) {
            if (PushButtonEQ* m = painting->marker(band))
                m->setEnabled(!graphic);
            if (WidgetCurveConfigItem* row = panel->row(band)) {
                if (LineEditNum* f = row->frequencyEdit()) {
                    f->setEnabled(!graphic);
                    row->setFrequencyEditLook(style);
                }
            }
        }
    }
}

void RV279_MainWindow::moveFocusedBandEdit(int ch, float value, bool qEdit)
{
    WidgetTop_2* page = m_pages.value(ch);
    WidgetCurveConfig* panel = bandPanel(page);
    // A reference to the member, so assigning last also remembers the edit for the next call. If
    // the page has no panel or curve, the edit remembered earlier is the one that moves.
    QLineEdit*& last = qEdit ? m_lastQEdit : m_lastFreqEdit;
    if (panel && page->curve()) {
        int band = page->curve()->focusedBand();
        // With no band in focus, or a crossover marker such as 2049, the first band is taken.
        if (band < 1 || band > kBands)
            band = 1;
        if (WidgetCurveConfigItem* row = panel->row(band))
            last = qEdit ? static_cast<QLineEdit*>(row->qEdit()) : static_cast<QLineEdit*>(row->frequencyEdit());
    }
    if (!last)
        return;
    // The row takes it as its own edit takes a committed text: shown, kept and drawn together.
    const float v = QString::number(double(value), 'f', qEdit ? 1 : 0).toFloat();
    // The row is found as the edit's direct parent. Put another widget between the two and the
    // cast gives null, and the value is dropped.
    if (auto* row = qobject_cast<WidgetCurveConfigItem*>(last->parentWidget())) {
        if (qEdit)
            row->on_panelQChanged(v);
        else
            row->on_panelFreqChanged(v);
    }
}

// Builds the page if needed. False means there is no page or no curve to draw on, and nothing was
// changed.
bool RV279_MainWindow::showGraphEqPass(int ch, bool on)
{
    WidgetTop_2* page = ensurePage(ch);
    if (!page || !page->curve())
        return false;
    WidgetOnPainting* painting = page->curve()->paintingWidget();
    painting->setEqPassShown(on);
    painting->redraw();
    return true;
}

void RV279_MainWindow::clearCurrentBandFocus()
{
    if (WidgetCurveConfig* panel = bandPanel(m_currentPage))
        panel->on_clearFocus();
}

void RV279_MainWindow::refreshOverlayPages()
{
    // Channels count from 1 and the buttons from 0. The current page is left out, because the hide
    // below would take it off the screen.
    for (int i = 1; i <= m_channelButtons.size(); ++i) {
        if (!m_channelButtons[i - 1]->isOn() || i == m_currentChannel)
            continue;
        // An overlaid channel's page is shown for its grid: built now.
        WidgetTop_2* page = ensurePage(i);
        if (!page)
            continue;
        page->show();
        buildGridFor(page, m_language);
        page->hide();
    }
}

void RV279_MainWindow::repaintCurrentGraph()
{
    if (m_currentPage && m_currentPage->curve())
        m_currentPage->curve()->paintingWidget()->update();
}

// Only 0 and 1 are kept in the channel's values. They are kept whether or not the page is built,
// as the delay and gain setters below also do.
void RV279_MainWindow::showCrossoverPhase(int ch, int value)
{
    if (ch >= 1 && ch <= CHANNEL_PAGES && (value == 0 || value == 1))
        m_channelValues[ch - 1].phase = uint8_t(value);
    if (WidgetTop_2* page = m_pages.value(ch))
        if (page->passPanel())
            page->passPanel()->setPhaseState(uint8_t(value));
}

void RV279_MainWindow::showCrossoverDelay(int ch, float ms)
{
    if (ch >= 1 && ch <= CHANNEL_PAGES)
        m_channelValues[ch - 1].delay = ms;
    if (WidgetTop_2* page = m_pages.value(ch))
        if (page->passPanel())
            page->passPanel()->setDelayValue(ms);
}

void RV279_MainWindow::showLinkedGain(int ch, float gain)
{
    if (ch >= 1 && ch <= CHANNEL_PAGES)
        m_channelValues[ch - 1].gain = gain;
    WidgetTop_2* page = m_pages.value(ch);
    if (!page)
        return;
    if (WidgetCurveConfig* panel = bandPanel(page))
        panel->setChannelGain(gain);
    if (page->passPanel())
        page->passPanel()->setGainValue(gain);
}

// Does more than showLinkedGain: for the outputs it also sets the remembered channel gain and the
// gain display. m_gainDisplays must be filled for 1 to kOutputs before the first call.
void RV279_MainWindow::showStripGain(int ch, float gain)
{
    if (ch >= 1 && ch <= kOutputs) {
        m_channelGains[ch - 1] = gain;
        m_gainDisplays[ch - 1]->on_updateUi(gain);
    }
    showLinkedGain(ch, gain);
}

// Clears the rows of built pages only; the gains in m_savedBandGains are left alone.
void RV279_MainWindow::clearPageBandSwitches()
{
    for (int ch = 1; ch <= kOutputs; ++ch) {
        WidgetCurveConfig* panel = bandPanel(m_pages.value(ch));
        if (!panel)
            continue;
        for (WidgetCurveConfigItem* row : panel->rows()) {
            row->setBandSwitch(0);
            row->setSavedGain(0);
        }
    }
}

void RV279_MainWindow::applyLinkTable(const QByteArray& table, bool lrLinked)
{
    LinkMaskTable masks;
    // A table longer than kBytes is cut, and a shorter one fills just the first bytes of the
    // masks.
    std::memcpy(masks.bytes, table.constData(), size_t(qMin(table.size(), LinkMaskTable::kBytes)));
    m_widgetBottom->channels()->setLinkMasks(masks);
    if (lrLinked) {
        // Walks the pairs 1-2, 3-4, 5-6, 7-8 and 9-10, the odd channel being the source. For k =
        // 1, entry 1 (channel 2) takes entry 0 (channel 1). That copy comes before the pages are
        // fetched, so it is made even if one of them cannot be had.
        for (int k = 1; k <= 9; k += 2) {
            m_savedBandGains[k] = m_savedBandGains[k - 1];
            WidgetTop_2* from = ensurePage(k);
            WidgetTop_2* to = ensurePage(k + 1);
            if (!from || !to || !from->passPanel())
                continue;
            RV278ModeFilePFInfo pair[2] = {from->passPanel()->hpfInfo(), from->passPanel()->lpfInfo()};
            on_HLPFChanged(k, pair);
            WidgetCurveConfig* panel = bandPanel(to);
            if (!panel)
                continue;
            const QList<WidgetCurveConfigItem*>& rows = panel->rows();
            for (int i = 0; i < rows.size() && i < kBands; ++i) {
                rows[i]->setBandSwitch(m_savedBandGains[k - 1].on[i]);
                rows[i]->setSavedGain(m_savedBandGains[k - 1].gain[i]);
            }
        }
    }
    // Picks the odd channel of the current pair: on 4 the values come from 3, on 5 from 5 itself.
    // They are then reported under the current channel's number.
    const int source = m_currentChannel % 2 == 1 ? m_currentChannel : m_currentChannel - 1;
    if (WidgetCurveConfig* panel = bandPanel(ensurePage(source))) {
        on_ChannelValueChannge(m_currentChannel, panel->channelGain());
        on_ChannelEqPAssChannge(m_currentChannel, panel->eqPassValue());
    }
    if (m_currentPage)
        m_currentPage->show();
}

// Here ch is only a flag: 0 stops after the crossover, another value sends gain and EQ pass as
// well. What is sent is always the current channel's.
void RV279_MainWindow::relinkCurrentChannel(int ch)
{
    if (!m_currentPage || !m_currentPage->passPanel())
        return;
    RV278ModeFilePFInfo pair[2] = {m_currentPage->passPanel()->hpfInfo(), m_currentPage->passPanel()->lpfInfo()};
    on_HLPFChanged(m_currentChannel, pair);
    if (ch == 0)
        return;
    if (WidgetCurveConfig* panel = bandPanel(m_currentPage)) {
        on_ChannelValueChannge(m_currentChannel, panel->channelGain());
        on_ChannelEqPAssChannge(m_currentChannel, panel->eqPassValue());
    }
}

// The source is the current page's rows; ch only chooses the group. The targets' remembered gains
// change, so their next switch to EQ pass off restores these values.
void RV279_MainWindow::copyRememberedGainsToGroup(int ch)
{
    WidgetCurveConfig* panel = bandPanel(m_currentPage);
    if (!panel)
        return;
    for (int v : CurveDataManager::instance()->linkedChannels(ch)) {
        if (v == m_currentChannel || v < 1 || v > kOutputs)
            continue;
        const QList<WidgetCurveConfigItem*>& rows = panel->rows();
        for (int i = 0; i < rows.size() && i < kBands; ++i) {
            m_savedBandGains[v - 1].gain[i] = float(rows[i]->savedGain());
            m_savedBandGains[v - 1].on[i] = uint8_t(rows[i]->bandSwitchValue());
        }
    }
}

// The pages, the bottom bar and, once it exists, the delay dialog are switched together. The value
// and its stamp are stored first.
void RV279_MainWindow::setPagesInputView(bool inputView)
{
    m_pagesInputView = inputView ? 1 : 0;
    m_stepOrder.view[PageViewInput] = ++m_stepOrder.count;
    for (WidgetTop_2* page : m_pages) {
        page->setInputAndOutput(inputView);
        if (page->curve())
            page->curve()->setInputAndOutput(inputView);
    }
    m_widgetBottom->setInputAndOutput(inputView);
    if (m_dialogDelay)
        m_dialogDelay->setInputView(inputView);
}

void RV279_MainWindow::retranslatePages(LANGUAGE_NUM language)
{
    retranslateBars(language);
    m_languageApplied = true;
    m_stepOrder.view[PageViewLanguage] = ++m_stepOrder.count;
    for (WidgetTop_2* page : m_pages)
        retranslatePage(page, language);
    retranslateDelayAndRoute(language);
}

void RV279_MainWindow::retranslatePage(WidgetTop_2* page, LANGUAGE_NUM language)
{
    if (page->balanceShow())
        page->balanceShow()->retranslate();
    if (WidgetCurveConfig* panel = bandPanel(page))
        panel->retranslate(language);
    if (page->passPanel())
        page->passPanel()->retranslate(language);
    if (page->eqToggle())
        page->eqToggle()->setValue(uint8_t(page->eqToggle()->value()));
    if (page->curve())
        page->curve()->paintingWidget()->setLanguage(language);
}

// Lays out again just the pages already built; unlike refreshOverlayPages it does not build one
// for an overlaid channel.
void RV279_MainWindow::relayoutPagesAfterResize()
{
    m_widgetBottom->channels()->refreshLinkHighlight();
    for (int j = 1; j <= m_channelButtons.size(); ++j) {
        if (!m_channelButtons[j - 1]->isOn() || j == m_currentChannel)
            continue;
        WidgetTop_2* page = m_pages.value(j);
        if (!page)
            continue;
        page->show();
        buildGridFor(page, m_language);
        page->hide();
    }
    if (m_currentPage) {
        if (m_currentPage->curve() && m_currentPage->curve()->paintingWidget()->infoGroup())
            m_currentPage->curve()->paintingWidget()->infoGroup()->updatePosition();
        WidgetCurveConfig* panel = bandPanel(m_currentPage);
        // Selected and left so, band 1's gain would show a selection nobody
        // made: the caret goes to its end instead.
        if (panel && panel->row(1) && panel->row(1)->gainEdit()) {
            panel->row(1)->gainEdit()->selectAll();
            panel->row(1)->gainEdit()->deselect();
        }
        QTimer::singleShot(20, this, [this]() {
            // The page is looked up again when the timer fires, since another channel may have
            // been selected during the 20 ms.
            WidgetCurveConfig* p = bandPanel(m_pages.value(m_currentChannel));
            if (p && p->row(1) && p->row(1)->gainEdit())
                p->row(1)->gainEdit()->clearFocus();
        });
        m_currentPage->show();
    }
    if (m_mainVolume && m_mainVolume->volumeEdit())
        m_mainVolume->volumeEdit()->deselect();
}

// bands must have room for kBands entries. A band the model does not know leaves its entry as the
// caller set it up.
void RV279_MainWindow::fillBandEntries(int ch, EqBandEntry* bands, bool outputRecord)
{
    CurveData* curve = CurveDataManager::instance()->curveData(ch);
    if (!curve)
        return;
    // While the EQ pass is on, the model's gains are flattened, so an output record takes the
    // remembered ones: a band of 6.0 dB is packed as 6.0 although the curve shows 0. Input records
    // take the model's gain as it is.
    const bool pass = outputRecord && ch <= kOutputs && eqPassShown(ch);
    for (int n = 1; n <= kBands; ++n) {
        const CurveInfo* info = curve->bandInfo(n);
        if (!info)
            continue;
        const float gain = pass ? m_savedBandGains[ch - 1].gain[n - 1] : info->gain;
        bands[n - 1] = ModeRecordPacker::band(info->freq, gain, info->q, outputRecord);
    }
}

// Returns the number of bytes written, or 0 with dest untouched. dest needs room for
// OutputChannelRecord::kSize bytes.
int RV279_MainWindow::packOutputChannelRecord(int ch, int eqPass, char* dest)
{
    // The pass flag written below comes from the channel's shown values, the same source
    // fillBandEntries goes by, so flag and gains agree.
    Q_UNUSED(eqPass);
    if (!dest || ch < 1 || ch > CHANNEL_PAGES || !CurveDataManager::instance()->curveData(ch))
        return 0;
    const ChannelValues v = channelValuesShown(ch);
    OutputChannelRecord r;
    // The route mask is asked for by an index from 0, while the calls around it take the channel
    // number from 1.
    r.routeMask = routeMaskShown(ch - 1);
    r.Channel_Mute = m_widgetBottom->channels()->channelMute(ch);
    r.Channel_Phase = uint8_t(delayPagePolarity(ch));
    r.Delay_Link = uint8_t(delayPageLinkGroup(ch));
    r.gain = v.gain;
    r.hpf = v.crossover[0];
    r.lpf = v.crossover[1];
    // Held to the packer's upper limit; a smaller delay goes through unchanged.
    r.Channel_Delay = qMin(delayPageDelayMs(ch), ModeRecordPacker::kMaxDelayMs);
    r.eqOn = v.eqPass;
    fillBandEntries(ch, r.bands, true);
    std::memcpy(dest, &r, OutputChannelRecord::kSize);
    return OutputChannelRecord::kSize;
}

// Unlike the output record, this one takes the pass flag from the caller, and its mute, phase and
// gain from the strips. It returns the byte count, or 0 without a buffer or curve data.
int RV279_MainWindow::packInputChannelRecord(int ch, int eqPass, char* dest)
{
    CurveDataManager* model = CurveDataManager::instance();
    if (!dest || !model->curveData(ch))
        return 0;
    WidgetChannel_2* strips = m_widgetBottom->channels();
    InputChannelRecord r;
    r.mute = strips->channelMute(ch);
    r.phase = strips->channelPhase(ch);
    r.gain = strips->channelGain(ch);
    // A NaN or infinite gain is sent as 0 dB.
    if (!std::isfinite(r.gain))
        r.gain = 0;
    r.delay = m_widgetBottom->channelDelay(ch);
    for (int i = 0; i < 2; ++i) {
        // The first turn fills the high-pass from key 2050, the second the low-pass from 2049. A
        // side the model does not have keeps the record's initial values.
        const CurveInfo* info = model->bandInfo(ch, i == 0 ? 2050 : 2049);
        RV278ModeFilePFInfo& f = i == 0 ? r.hpf : r.lpf;
        if (!info)
            continue;
        f.frequency = info->freq;
        f.slope = uint8_t(info->crossoverSlope);
        f.type = uint8_t(info->crossoverType);
        f.bypass = 0;
    }
    r.eqOn = uint8_t(eqPass);
    r.FreqType = uint8_t(strips->channelFreqType(ch));
    fillBandEntries(ch, r.bands, false);
    // Copies the record's memory as it stands, so the struct's layout is the format and its fields
    // may not be reordered freely.
    std::memcpy(dest, &r, InputChannelRecord::kSize);
    return InputChannelRecord::kSize;
}
