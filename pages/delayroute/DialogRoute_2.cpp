/*
 * Lays out the routing matrix at a design size of 1190 x 550 and translates between its buttons
 * and one bit mask per output. A click rebuilds the mask of the whole row, stores it and emits it
 * as a device write. A mask handed in takes the opposite way, with the click slot disconnected
 * meanwhile so that nothing is sent back. Both directions share m_routeMasks, the button order of
 * row times kRouteColumns plus column, and the column-to-bit mapping. Resizing restyles and scales
 * the child widgets, including those of the source section.
 */
#include "pages/delayroute/DialogRoute_2.h"

#include "config/StyleSheetMap.h"
#include "device/protocol/ModuleId.h"
#include "pages/delayroute/PageRequest.h"
#include "widgets/Label.h"
#include "widgets/LineEditNum.h"
#include "widgets/PictureLabel.h"
#include "widgets/PushButtonSwitch.h"
#include "widgets/PushButtonSwitchText.h"
#include "widgets/Slider.h"
#include "widgets/TruncateToInt.h"
#include "widgets/SheetChange.h"

#include <QDebug>
#include <QResizeEvent>

namespace {
const char* const kColumnTexts[kRouteColumns] = {"Hi-1", "Hi-2", "Hi-3", "Hi-4", "Low-1", "Low-2",
                                                 "BT-L", "BT-R", "OPT-L", "OPT-R", "USB-L", "USB-R"};
const char* const kHeaderStyle =
    "PushButtonSwitch{background-color: transparent;font-size:13px;font-family:\"Inter\";font-weight:400;color:rgba(255,255,255,1);}";
const char* const kCellOnStyle =
    "PushButtonSwitchText{font-size:13px;font-family:\"Inter\";font-weight:400;}PushButtonSwitchText{color: #00FF00;}"
    "PushButtonSwitchText{background-color: transparent; border: none;}"
    "PushButtonSwitchText:hover { background-color: #245A10; border-radius: 10px;border: 1px solid green;}";
const char* const kCellOffStyle =
    "PushButtonSwitchText{font-size:13px;font-family:\"Inter\";font-weight:400;}PushButtonSwitchText{color: #FFFFFF;}"
    "PushButtonSwitchText{background-color: transparent; border: none;}"
    "PushButtonSwitchText:hover { background-color: #245A10;border-radius: 10px;border: 1px solid green }";
}  // namespace

DialogRoute_2::DialogRoute_2(QWidget* parent) : Widget(parent)
{
    resize(1190, 550);
    m_cellOnStyle = kCellOnStyle;
    m_cellOffStyle = kCellOffStyle;
    // buildMatrix hands these style members to the widgets it makes, so they must be filled before
    // it runs.
    m_columnMarkerStyle = "Label{background:transparent;border-image:url(:/res/img/K64_PC/Polygon_48.png);}";
    m_rowMarkerStyle = "Label{background:transparent;border-image:url(:/res/img/K64_PC/Polygon_R.png);}";
    // Comes before buildSources because it creates the background picture; child widgets made
    // later are stacked above it.
    buildMatrix();
    buildSources();
}

// Clearing drops only the pointers. The widgets are children of this page and are deleted by the
// QWidget destructor.
DialogRoute_2::~DialogRoute_2()
{
    m_gridLabels.clear();
    m_columnMarkers.clear();
    m_rowMarkers.clear();
    m_columnHeaders.clear();
    m_rowHeaders.clear();
    m_routeButtons.clear();
    m_sourceVolumeEdits.clear();
    m_sourceSelectButtons.clear();
    m_sourceSwitches.clear();
}

void DialogRoute_2::buildMatrix()
{
    m_background = new PictureLabel(QStringLiteral(":/res/img/K64_PC/delay_img.png"), this);
    m_background->setGeometry(0, 0, 1190, 550);
    // Each band backs two rows: 118 to 198 lies behind the rows at 120 and 160, and 278 to 358
    // behind those at 280 and 320. The rows between stay without one.
    for (int y : {118, 278}) {
        auto* band = new Label(this);
        Label::setup(band, QString(), 158, y, 820, 80, "QLabel{background:#181C27;}");
        m_gridLabels.append(band);
    }
    // Eleven strips fill the gaps between twelve columns: the first column starts at 158 and is 63
    // wide, so its gap begins at 221 and runs 5 pixels to the next column at 226. The height of
    // 240 is six rows of 40.
    for (int i = 0; i < 11; ++i) {
        auto* strip = new Label(this);
        Label::setup(strip, QString(), 221 + 68 * i, 118, 5, 240, "QLabel{background:#181C27;}");
        m_gridLabels.append(strip);
    }
    for (int c = 0; c < kRouteColumns; ++c) {
        auto* h = new PushButtonSwitch(this);
        h->setEnabled(false);
        m_columnHeaders.append(h);
        PushButtonSwitch::setup(h, kColumnTexts[c], 158 + 68 * c, 78, 63, 40, kHeaderStyle, kHeaderStyle, 1, 0, SwitchInit{});
        auto* marker = new Label(this);
        Label::setup(marker, QString(), 185 + 68 * c, 61, 11, 9, m_columnMarkerStyle);
        m_columnMarkers.append(marker);
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        auto* h = new PushButtonSwitch(this);
        h->setEnabled(false);
        m_rowHeaders.append(h);
        PushButtonSwitch::setup(h, QStringLiteral("CH%1").arg(r + 1), 992, 117 + 40 * r, 90, 40, kHeaderStyle,
                                kHeaderStyle, 1, 0, SwitchInit{});
        auto* marker = new Label(this);
        Label::setup(marker, QString(), 992, 132 + 40 * r, 9, 11, m_rowMarkerStyle);
        m_rowMarkers.append(marker);
    }
    // Hidden rows get buttons too, so that a button's index stays kRouteColumns * row + column for
    // all kRows rows and setRouteMask can fill rows 6 and 7. An explicit hide() keeps them hidden
    // when the page is shown.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kRouteColumns; ++c) {
            auto* b = new PushButtonSwitchText(this);
            m_routeButtons.append(b);
            // 4 px apart row from row, as the columns are apart.
            PushButtonSwitchText::setup(b, "OFF", "ON", 158 + 68 * c, 120 + 40 * r, 63, 36, m_cellOnStyle,
                                        m_cellOffStyle, 1, 0, SwitchInit{});
            connect(b, &QAbstractButton::clicked, this, &DialogRoute_2::on_btn_Route);
            if (r >= kVisibleRows)
                b->hide();
        }
    }
}

// Keep the calls paired, off and then on. The buttons are already connected when built, and a
// second connect without a disconnect would run the slot twice per click.
void DialogRoute_2::connectMatrix(bool on)
{
    for (PushButtonSwitchText* b : m_routeButtons) {
        if (on)
            connect(b, &QAbstractButton::clicked, this, &DialogRoute_2::on_btn_Route);
        else
            disconnect(b, &QAbstractButton::clicked, this, &DialogRoute_2::on_btn_Route);
    }
}

void DialogRoute_2::on_btn_Route()
{
    // Index 29 is row 29 / 12 = 2, so the masks of channel 3 are rebuilt and sent. A sender that
    // is no matrix button gives -1 and is taken as row 0.
    const int i = m_routeButtons.indexOf(qobject_cast<PushButtonSwitchText*>(sender()));
    const int r = i < 0 ? 0 : i / kRouteColumns;
    // The mask is rebuilt from all buttons of the row rather than by flipping one bit, so the
    // button's value must already be the new one when clicked arrives here.
    RouteMask mask = 0;
    for (int c = 0; c < kRouteColumns; ++c)
        if (m_routeButtons[kRouteColumns * r + c]->value() == 1)
            mask |= RouteMask(1) << routeBitOfColumn(c);
    // Stored before the emit, so a receiver that calls routeMask() during the signal gets the new
    // mask.
    m_routeMasks[r] = mask;
    qDebug() << "ch************** " << r << "Send DataValue is ---------- " << mask;
    qDebug() << "                      ";
    emit evt_dataChanged(PageRequest::writeU32(channelModuleId(r + 1, CH_ROUTE), mask));
}

void DialogRoute_2::setRouteMask(int output, RouteMask mask)
{
    // The main window passes every reported channel (up to 12); the page has eight rows.
    if (output < 0 || output >= kRows)
        return;
    // The mask is kept exactly as given, whereas a click replaces it with one made from the
    // columns alone.
    m_routeMasks[output] = mask;
    connectMatrix(false);
    for (int c = 0; c < kRouteColumns; ++c)
        m_routeButtons[kRouteColumns * output + c]->setValue((mask >> routeBitOfColumn(c)) & 1U ? 1 : 0);
    connectMatrix(true);
}

RouteMask DialogRoute_2::routeMask(int output) const
{
    return (output >= 0 && output < kRows) ? m_routeMasks[output] : 0;
}

void DialogRoute_2::resizeEvent(QResizeEvent* event)
{
    // The resize() call below can deliver another resize event at once; the flag drops it so that
    // the children are not scaled a second time.
    if (m_resizing)
        return;
    m_resizing = true;
    m_scaleX = float(event->size().width()) / 1190.0f;
    m_scaleY = float(event->size().height()) / 550.0f;
    const double sx = m_scaleX;
    const double sy = m_scaleY;
    resize(truncToInt(1190 * sx), truncToInt(550 * sy));
    for (PushButtonSwitch* b : m_sourceSelectButtons) {
        const int v = b->value();
        PushButtonSwitch::setStyles(b, StyleSheetMap["WidgetRouteVolume_ON"], StyleSheetMap["WidgetRouteVolume_OFF"]);
        b->setValue(quint8(v));
    }
    setStyleSheetIfChanged(m_volumeEdit, StyleSheetMap["WidgetRouteNewSliderEdit"]);
    for (LineEditNum* e : m_sourceVolumeEdits)
        setStyleSheetIfChanged(e, StyleSheetMap["WidgetRouteNewVolumeEdit"]);
    QList<PushButtonSwitch*> headers = m_rowHeaders;
    headers.append(m_columnHeaders);
    for (PushButtonSwitch* h : headers) {
        const int v = h->value();
        PushButtonSwitch::setStyles(h, StyleSheetMap["WidgetRouteNewBtnCH_X_Y"], StyleSheetMap["WidgetRouteNewBtnCH_X_Y"]);
        h->setValue(quint8(v));
    }
    for (int k = 0; k < kSources; ++k)
        updateSourceButtons(k, m_sourceSwitches[k]->value());
    for (QWidget* w : findChildren<QWidget*>()) {
        // A child that is a window of its own is positioned on the screen, not inside this page,
        // so it is left out.
        if (w->isWindow())
            continue;
        const QRect g = w->geometry();
        w->setGeometry(truncToInt(sx * g.x()), truncToInt(sy * g.y()), truncToInt(sx * g.width()),
                       truncToInt(sy * g.height()));
    }
    // Must follow the scaling loop, since it reads the button ends that the loop has just set.
    alignSourceVolumes();
    m_resizing = false;
    Widget::resizeEvent(event);
}
