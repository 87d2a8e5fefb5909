#include "eq/PushButtonEQ.h"
#include "config/StyleSheetMap.h"

#include <QMouseEvent>
#include <QStyle>

namespace {
const char* const kMarkerName = "eqMarker";
const char* const kLitProperty = "lit";
}  // namespace

PushButtonEQ::PushButtonEQ(int key, int channel, EQPointInfo* band, QWidget* parent)
    : PushButton(parent), m_key(key), m_channel(channel), m_band(band)
{
}

void PushButtonEQ::setup(const QString& text, int x, int y, int w, int h)
{
    setObjectName(QLatin1String(kMarkerName));
    setProperty(kLitProperty, false);
    setText(text);
    move(x, y);
    resize(w, h);
}

QString PushButtonEQ::sharedSheet()
{
    const QString name = QLatin1Char('#') + QLatin1String(kMarkerName);
    return scopedStyleSheet(StyleSheetMap.value("WidgetTopButtonEQ"), name + "[lit=\"false\"]")
           + scopedStyleSheet(StyleSheetMap.value("WidgetTopButtonEQ_ON"), name + "[lit=\"true\"]");
}

void PushButtonEQ::setDragBox(int minX, int maxX, int minY, int maxY)
{
    m_box = DragBox{minX, maxX, minY, maxY};
}

void PushButtonEQ::setHighlighted(bool on)
{
    if (isHighlighted() == on)
        return;
    setProperty(kLitProperty, on);
    // A property selector is matched at polish time only.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool PushButtonEQ::isHighlighted() const
{
    return property(kLitProperty).toBool();
}

void PushButtonEQ::mousePressEvent(QMouseEvent* event)
{
    PushButton::mousePressEvent(event);
    m_pressOffset = event->globalPos() - pos();
    m_dragging = true;
    m_pressPos = pos();
    emit evt_buttonClicked();
}

void PushButtonEQ::mouseMoveEvent(QMouseEvent* event)
{
    PushButton::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    QPoint p = m_box.place(event->globalPos(), m_pressOffset);
    if (m_verticalOnly)
        p.setX(m_pressPos.x());
    move(p);
    emit evt_buttonMoved(p.x() + width() / 2, p.y() + height() / 2);
}

void PushButtonEQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}
