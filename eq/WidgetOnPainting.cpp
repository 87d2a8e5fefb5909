#include "eq/WidgetOnPainting.h"

#include "app/UiConstants.h"
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/DrawCenteredText.h"
#include "eq/EQPointInfo.h"
#include "eq/InfoShowGroup.h"
#include "eq/OverlayChannelList.h"
#include "eq/PixelMath.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"

#include <QDebug>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Plot proportions of the 996 x 173 design size.
constexpr double kLeftRatio = 35.0 / 996;
constexpr double kTopRatio = 5.0 / 173;
constexpr double kBottomRatio = 14.0 / 173;
const QColor kLabelColor(201, 201, 201, 255);
const QColor kEqPassColor(0x24, 0x5A, 0x10);  // channel 1's colour
// The graph's width in the 1200-wide window, and the notice's size there.
constexpr int kDesignWidth = 923;
constexpr int kEqPassPixels = 20;

QColor channelColor(int channel)
{
    if (channel < 0 || channel > CHANNEL_COUNT)
        return QColor();
    return QColor(QRgb(ChannelColorValues[channel]));
}

}  // namespace

WidgetOnPainting::WidgetOnPainting(int channel, QWidget* parent) : Widget(parent), m_channel(channel)
{
    resize(996, 173);
    resize(kDesignWidth, 167);
    m_model = CurveDataManager::instance()->curveData(channel);
    // Before the markers come: they take their looks from it.
    setStyleSheet(PushButtonEQ::sharedSheet());
    buildGrid();
    if (m_model) {
        m_bandCount = m_model->bandCount();
        for (int k = 1; k <= m_bandCount - 2; ++k)
            addMarker(k, false);
        addMarker(BAND_KEY_LPF, true);
        addMarker(BAND_KEY_HPF, true);
        m_infoGroup = m_model->createInfoGroup(this);
        connect(m_infoGroup, &InfoShowGroup::evt_QButtonMoved, this, &WidgetOnPainting::on_QButtonMoved);
        connect(m_infoGroup, &InfoShowGroup::evt_QButtonClick, this, &WidgetOnPainting::on_QButtonClick);
        m_infoGroup->hide();
        // The arrows are the selected band's own controls and travel past the
        // neighbouring markers: they lie above every marker, which shows
        // through where no glyph is drawn.
        m_infoGroup->leftButton()->raise();
        m_infoGroup->rightButton()->raise();
    }
    buildGrid();
}

WidgetOnPainting::~WidgetOnPainting()
{
    // The group's widgets are this graph's children; the group goes with it.
    delete m_infoGroup;
}

void WidgetOnPainting::addMarker(int key, bool crossover)
{
    PushButtonEQ* m = m_model->createMarker(key, this);
    if (!m)
        return;
    if (crossover)
        connect(m, &PushButtonEQ::evt_buttonMoved, this, &WidgetOnPainting::on_buttonPFMoved);
    else
        connect(m, &PushButtonEQ::evt_buttonMoved, this, &WidgetOnPainting::on_buttonMoved);
    connect(m, &PushButtonEQ::evt_buttonClicked, this, &WidgetOnPainting::on_buttonClick);
    m_markers.insert(key, m);
}

void WidgetOnPainting::buildGrid()
{
    rebuild(GridLabels::English);
}

void WidgetOnPainting::buildGridRussian()
{
    rebuild(GridLabels::Russian);
}

void WidgetOnPainting::rebuild(GridLabels labels)
{
    if (!m_model)
        return;
    buildCurveGrid(m_model, width(), height(), labels);
    m_model->initCurvePoints();
    m_model->updateMarkerBounds();
    placeMarkers();
    if (m_selectedMarker)
        m_selectedMarker->setFocus(Qt::OtherFocusReason);
    // The markers moved: the read-out follows the band it shows, whoever
    // selected it (a click, the band panel, a full read).
    if (m_infoGroup && !(m_selectedMarker && isCrossoverKey(m_selectedMarker->key())))
        m_infoGroup->updatePosition();
}

void WidgetOnPainting::placeMarkers()
{
    const float row = m_model->dbToY(-3);
    for (auto it = m_markers.constBegin(); it != m_markers.constEnd(); ++it) {
        PushButtonEQ* m = it.value();
        const CurveInfo* info = CurveDataManager::instance()->bandInfo(m_channel, it.key());
        if (!info)
            continue;
        const int w = m->width();
        const int h = m->height();
        const int x = truncPixel(m_model->hzToX(info->freq) - w / 2);
        if (it.key() == BAND_KEY_HPF)
            m->move(x, truncPixel(row - h / 2));
        else if (it.key() == BAND_KEY_LPF)
            m->move(x, truncPixel(row - h / 2 + 20));
        else
            m->move(x, truncPixel(m_model->dbToY(info->gain) - h / 2));
    }
}

void WidgetOnPainting::setLanguage(int language)
{
    m_language = language;
    if (language == 0)
        buildGrid();
    else if (language == 2)
        buildGridRussian();
}

void WidgetOnPainting::setInputAndOutput(bool flag)
{
    int n = 0;
    for (PushButtonEQ* m : qAsConst(m_markers)) {
        ++n;
        if (!flag)
            m->show();
        else if (n >= 11 && n <= 31)
            m->hide();
    }
}

void WidgetOnPainting::setGraphicEqMode(bool on)
{
    if (m_model)
        m_model->setMarkersVerticalOnly(on);
    if (m_infoGroup)
        m_infoGroup->setQButtonsDisabled(on);
}

void WidgetOnPainting::redraw()
{
    update();
}

void WidgetOnPainting::setEqPassShown(bool on)
{
    m_eqPassShown = on;
    update();
}

void WidgetOnPainting::setCurveFillColor(const QColor& color)
{
    m_curveFillColor = color;
}

void WidgetOnPainting::setGridLineColor(const QColor& color)
{
    m_gridLineColor = color;
    update();
}

int WidgetOnPainting::labelPointSize() const
{
    const int base = (width() * 8) / 996;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double d = screen ? screen->logicalDotsPerInch() : 96.0;
    if (window() && window()->isMaximized()) {
        qDebug() << "isMax";
        if (d < 110)
            return base;
        if (d < 135)
            return base * 100 / 125;
        if (d < 160)
            return base * 100 / 150;
        return base * 100 / 160;
    }
    if (d < 135)
        return base;
    if (d < 160)
        return base * 100 / 140;
    return base * 100 / 160;
}

QImage WidgetOnPainting::newLayer() const
{
    const qreal dpr = devicePixelRatioF();
    QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    return layer;
}

void WidgetOnPainting::paintBackLayer(int W, int H)
{
    m_backLayer = newLayer();
    if (!m_backKey.eqPass.isEmpty()) {
        // The program's font at the window's scale, small enough to stay
        // above the markers on the 0 dB line.
        QFont font = QGuiApplication::font();
        font.setPixelSize(std::max(1, qRound(kEqPassPixels * W / double(kDesignWidth))));
        font.setWeight(QFont::Medium);
        font.setItalic(false);
        const int x = int(W * kLeftRatio + W * (1 - kLeftRatio) * 0.5);
        const int y = int(H * kTopRatio + H * (1 - kTopRatio - kBottomRatio) * 0.5) - 3 * (H / 20);
        drawCenteredText(&m_backLayer, font, kEqPassColor, x, y, m_backKey.eqPass);
    }
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSize(m_backKey.labelPointSize);
    labelFont.setWeight(QFont::Light);
    labelFont.setItalic(false);
    CurveDataManager::instance()->drawGrid(&m_backLayer, m_channel, m_gridLineColor, labelFont, kLabelColor);
}

void WidgetOnPainting::paintOverlayLayer()
{
    m_overlayLayer = newLayer();
    for (int c : qAsConst(OverlayChannelList))
        CurveDataManager::instance()->drawCurve(&m_overlayLayer, c, channelColor(c), m_curveFillColor, false,
                                                true);
}

void WidgetOnPainting::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // The grid, and with it the markers' places, follows the new size once
    // the window's resize is done (the markers take their sizes later in
    // it) and before the paint: moved during the paint, the markers would
    // have the graph painted a second time. The paint still builds it when
    // it comes first.
    if (m_gridQueued)
        return;
    m_gridQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_gridQueued = false;
            gridForSize();
        },
        Qt::QueuedConnection);
}

void WidgetOnPainting::gridForSize()
{
    if (size() == m_gridSize)
        return;
    m_gridSize = size();
    if (m_language == 0)
        buildGrid();
    else if (m_language == 2)
        buildGridRussian();
}

void WidgetOnPainting::paintEvent(QPaintEvent*)
{
    const int W = width();
    const int H = height();
    gridForSize();
    CurveDataManager* manager = CurveDataManager::instance();

    // Under the curve: the "EqPass" notice, then the grid and its labels.
    BackKey back;
    back.size = size();
    back.dpr = devicePixelRatioF();
    back.grid = m_model ? m_model->gridRevision() : 0;
    back.gridColor = m_gridLineColor.rgba();
    back.labelPointSize = std::max(1, labelPointSize());
    back.eqPass = m_eqPassShown ? tr("EqPass") : QString();
    if (!(back == m_backKey) || m_backLayer.isNull()) {
        m_backKey = back;
        paintBackLayer(W, H);
    }
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_backLayer);
    }

    manager->drawCurve(this, m_channel, channelColor(m_channel), m_curveFillColor, false);

    // Over it, the overlaid channels in list order. With none no picture is
    // made: at a new size that would be a graph-sized image cleared for
    // nothing.
    if (OverlayChannelList.isEmpty())
        return;
    OverlayKey over;
    over.size = size();
    over.dpr = devicePixelRatioF();
    over.channels = OverlayChannelList;
    for (int c : qAsConst(OverlayChannelList)) {
        const CurveData* cd = manager->curveData(c);
        over.revisions.append(cd ? cd->revision() : 0);
    }
    if (!(over == m_overlayKey) || m_overlayLayer.isNull()) {
        m_overlayKey = over;
        paintOverlayLayer();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_overlayLayer);
}
