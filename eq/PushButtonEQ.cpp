/*
 * Lets a band's marker be dragged within its box and reports each new centre through a signal,
 * leaving the band untouched. A press records the offset and start position that later moves build
 * on, until the release ends the drag. The look comes from a sheet scoped by object name and "lit"
 * property, so setup() must run before either rule can match.
 */
#include "eq/PushButtonEQ.h"
#include "config/StyleSheetMap.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>

namespace {
const char* const kMarkerName = "eqMarker";
const char* const kLitProperty = "lit";

const QRegularExpression& fontSizeDeclaration()
{
    static const QRegularExpression re(QStringLiteral("font-size\\s*:\\s*(\\d+)px\\s*;?"));
    return re;
}

// The text size of the sheet at the design size.
int designPixelSize()
{
    // Read from the sheet once, at first use; 10 applies when it declares no pixel size.
    static const int px = []() {
        const QRegularExpressionMatch m = fontSizeDeclaration().match(StyleSheetMap.value("WidgetTopButtonEQ"));
        return m.hasMatch() ? m.captured(1).toInt() : 10;
    }();
    return px;
}

QString withoutFontSize(QString sheet)
{
    // A size left in the sheet would override the one resizeEvent() sets through setFont().
    return sheet.remove(fontSizeDeclaration());
}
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
    return scopedStyleSheet(withoutFontSize(StyleSheetMap.value("WidgetTopButtonEQ")), name + "[lit=\"false\"]")
           + scopedStyleSheet(withoutFontSize(StyleSheetMap.value("WidgetTopButtonEQ_ON")), name + "[lit=\"true\"]");
}

void PushButtonEQ::resizeEvent(QResizeEvent* event)
{
    PushButton::resizeEvent(event);
    // The digits scale with the marker, as the marker with the window.
    const int px = qMax(1, designPixelSize() * height() / kDesignHeight);
    if (font().pixelSize() != px) {
        QFont f = font();
        f.setPixelSize(px);
        setFont(f);
    }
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
    // Global position less pos() stays constant during a drag, so subtracting it from a later
    // global position gives parent coordinates directly.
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
    // Replaces the clamped x with the one at the press, so the box limits only y here.
    if (m_verticalOnly)
        p.setX(m_pressPos.x());
    move(p);
    // Sends the centre after clamping, not the mouse position.
    emit evt_buttonMoved(p.x() + width() / 2, p.y() + height() / 2);
}

void PushButtonEQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_dragging = false;
}
