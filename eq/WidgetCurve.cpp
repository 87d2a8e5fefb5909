/*
 * Works as a hub around one child: the child's three change and click signals leave as this
 * widget's own, and five of this widget's signals drive the child's slots, so panels need not know
 * the child. Each resize rescales the background picture and installs it as the palette's brush.
 */
#include "eq/WidgetCurve.h"

#include "app/UiConstants.h"
#include "eq/BoundedImageReader.h"
#include "eq/EmbeddedCurveBackgroundSlot.h"
#include "eq/WidgetOnPainting.h"

#include <QImage>
#include <QPixmap>

WidgetCurve::WidgetCurve(int channel, QWidget* parent) : Widget(parent), m_channel(channel)
{
    resize(995, 180);
    resize(923, 180);
    // The Qt parent owns the child and deletes it along with this widget.
    m_painting = new WidgetOnPainting(channel, this);
    m_painting->move(0, 0);

    connect(m_painting, &WidgetOnPainting::evt_CurveChanged, this, &WidgetCurve::evt_CurveChanged);
    connect(m_painting, &WidgetOnPainting::evt_EQButtonClick, this, &WidgetCurve::evt_EQButtonClick);
    connect(m_painting, &WidgetOnPainting::evt_CurvePFChanged, this, &WidgetCurve::evt_CurvePFChanged);
    connect(this, &WidgetCurve::evt_ConfigChanged, m_painting, &WidgetOnPainting::on_ConfigChanged);
    connect(this, &WidgetCurve::evt_ConfigPFChanged, m_painting, &WidgetOnPainting::on_ConfigPFChanged);
    connect(this, &WidgetCurve::evt_PEQPASSChanged, m_painting, &WidgetOnPainting::on_PEQPASSChanged);
    connect(this, &WidgetCurve::evt_ConfigLightChanged, m_painting, &WidgetOnPainting::on_ConfigLightChanged);
    connect(this, &WidgetCurve::evt_ByPass_H_L_Freq, m_painting, &WidgetOnPainting::on_ByPass_H_L_Freq);
    // The same signal also feeds the painting widget. Direct connections run in the order they
    // were made, so the painting widget reacts before m_focusedBand changes.
    connect(this, &WidgetCurve::evt_ConfigLightChanged, this, &WidgetCurve::on_getNowSliderFocuNum);

    m_painting->setCurveFillColor(ThemeColors::fillColor);
    m_painting->setGridLineColor(ThemeColors::gridColor);
    m_focusedBand = 1;
}

void WidgetCurve::on_drawOnPainting()
{
    m_painting->update();
}

void WidgetCurve::setInputAndOutput(bool flag)
{
    m_painting->setInputAndOutput(flag);
}

// A light going off is ignored: after band 4 goes on and off again, focusedBand() still answers 4
// until another band lights up.
void WidgetCurve::on_getNowSliderFocuNum(int num, bool flag)
{
    if (flag)
        m_focusedBand = num;
}

void WidgetCurve::updateBackground()
{
    const QImage picture = BoundedImageReader::read(embeddedCurveBackgroundPicture(), "EQ background picture");
    QPixmap pixmap;
    // A pixmap brush repeats from the corner, so the picture is stretched to exactly the widget's
    // size; a smaller one would show as tiles.
    if (!picture.isNull())
        pixmap = QPixmap::fromImage(picture).scaled(width(), height(), Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation);
    // A child widget paints its background role's brush only with auto-fill on; without it the
    // picture would not appear.
    setAutoFillBackground(true);
    QPalette palette;
    // No picture: an empty brush, so whatever lies behind shows through.
    const QBrush brush = pixmap.isNull() ? QBrush(Qt::NoBrush) : QBrush(pixmap);
    palette.setBrush(QPalette::All, backgroundRole(), brush);
    setPalette(palette);
    update();
}

void WidgetCurve::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // The brush still holds a pixmap scaled to the old size, so it is made anew here.
    updateBackground();
}
