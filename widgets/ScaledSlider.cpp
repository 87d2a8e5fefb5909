/*
 * Lays a slider out through its style at an unscaled design size and maps the result to the
 * widget's real size. design() builds that layout afresh for each paint, hover and mouse step, and
 * toWidget turns its rectangles into widget pixels, so drawing and hit testing agree. A press
 * records the held part in m_pressedControl, moves use it to drag the handle, and release clears
 * it. Handle pictures read from the sheet replace the style's handle while the slider is scaled.
 */
#include "widgets/ScaledSlider.h"
#include "widgets/Dialog.h"
#include "widgets/SharpPicture.h"
#include "widgets/StretchedImage.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>

ScaledSlider::ScaledSlider(QWidget* parent) : QSlider(parent) {}

ScaledSlider::ScaledSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

double ScaledSlider::scaleFactor() const
{
    const QWidget* top = window();
    double f = 1;
    if (const auto* dialog = qobject_cast<const Dialog*>(top)) {
        // For example, a window 1200 wide with a design width of 800 gives 1.5. An unset property
        // reads as 0 and leaves the factor at 1, as does a slider that is its own window.
        f = dialog->formFactor();
    } else if (top != this) {
        const int designWidth = top->property(kDesignWidthProperty).toInt();
        if (designWidth > 0)
            f = double(top->width()) / designWidth;
    }
    // Callers divide by this factor, so zero or less must not get out.
    return f > 0 ? f : 1;
}

ScaledSlider::Design ScaledSlider::design() const
{
    Design d;
    initStyleOption(&d.option);
    d.option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        d.option.subControls |= QStyle::SC_SliderTickmarks;
    if (m_pressedControl != QStyle::SC_None) {
        d.option.activeSubControls = m_pressedControl;
        d.option.state |= QStyle::State_Sunken;
    } else {
        d.option.activeSubControls = m_hoverControl;
    }
    const double f = scaleFactor();
    if (f != 1) {
        // At least one pixel each way, so the divisions below never meet zero.
        const QSize at(qMax(1, qRound(width() / f)), qMax(1, qRound(height() / f)));
        d.option.rect = QRect(QPoint(0, 0), at);
        // Taken from the rounded size, not from f, so the layout fills the widget exactly: at f
        // 1.5 a height of 25 becomes 17, and sy is 25/17 rather than 1.5.
        d.sx = qreal(width()) / at.width();
        d.sy = qreal(height()) / at.height();
    }
    return d;
}

QRect ScaledSlider::designRect(QStyle::SubControl control, const Design& d) const
{
    return style()->subControlRect(QStyle::CC_Slider, &d.option, control, this);
}

QRect ScaledSlider::toWidget(const QRect& r, const Design& d)
{
    if (d.sx == 1 && d.sy == 1)
        return r;
    // QRect's right() is the last pixel inside, so the edge after it is scaled and one taken off
    // again. Left 10 and width 20 at 1.5 give left 15 and right 30 * 1.5 - 1 = 44, a width of 30.
    // Neighbouring rectangles stay neighbours.
    return QRect(QPoint(qRound(r.left() * d.sx), qRound(r.top() * d.sy)),
                 QPoint(qRound((r.right() + 1) * d.sx) - 1, qRound((r.bottom() + 1) * d.sy) - 1));
}

QRect ScaledSlider::handleRect() const
{
    const Design d = design();
    return toWidget(designRect(QStyle::SC_SliderHandle, d), d);
}

int ScaledSlider::valueAt(int pos, const Design& d) const
{
    // As the style maps a pixel to a value at the design size, but in the
    // widget's pixels: a larger slider moves in finer steps.
    const QRect groove = designRect(QStyle::SC_SliderGroove, d);
    const QRect handle = designRect(QStyle::SC_SliderHandle, d);
    const bool horizontal = orientation() == Qt::Horizontal;
    const qreal s = horizontal ? d.sx : d.sy;
    const int length = horizontal ? handle.width() : handle.height();
    const int low = horizontal ? groove.x() : groove.y();
    // The last place the handle can start. With a groove from 0 of width 200 and a handle of 20,
    // this is 199 - 20 + 1 = 180; at scale 1.5 the travel is 270 pixels, so pos 135 in a range of
    // 0 to 100 gives 50. Positions beyond the ends give the minimum or maximum.
    const int high = (horizontal ? groove.right() : groove.bottom()) - length + 1;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos - qRound(low * s), qRound((high - low) * s),
                                           d.option.upsideDown);
}

QStyle::SubControl ScaledSlider::hitTest(const QPoint& pos, const Design& d) const
{
    // By what is drawn: a press on the handle takes it, beside it pages.
    if (toWidget(designRect(QStyle::SC_SliderHandle, d), d).contains(pos))
        return QStyle::SC_SliderHandle;
    // Tested after the handle, which lies over the groove and would otherwise be hidden by it.
    if (toWidget(designRect(QStyle::SC_SliderGroove, d), d).contains(pos))
        return QStyle::SC_SliderGroove;
    return QStyle::SC_None;
}

bool ScaledSlider::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        // The base class would look for the handle where the unscaled
        // layout puts it.
        const QStyle::SubControl now = event->type() == QEvent::HoverLeave
                                           ? QStyle::SC_None
                                           : hitTest(static_cast<QHoverEvent*>(event)->pos(), design());
        if (now != m_hoverControl) {
            m_hoverControl = now;
            update();
        }
        // Goes past QSlider's own handler, which would work out the hovered part again from the
        // unscaled layout.
        return QAbstractSlider::event(event);
    }
    case QEvent::StyleChange: {
        // The pictures of its own sheet; a blank one leaves it to its
        // parents' rules and to the pictures given for those.
        const QString sheet = styleSheet();
        // Only a changed sheet is searched, as StyleChange can also arrive with the same one.
        if (sheet != m_picturesSheet && !sheet.trimmed().isEmpty()) {
            m_picturesSheet = sheet;
            setHandlePictures(handlePicturesIn(sheet));
        }
        return QSlider::event(event);
    }
    default:
        return QSlider::event(event);
    }
}

void ScaledSlider::mousePressEvent(QMouseEvent* event)
{
    // Nothing to move in an empty range; the XOR is non-zero when another button is already held,
    // so a second button cannot disturb a drag.
    if (maximum() == minimum() || (event->buttons() ^ event->button())) {
        event->ignore();
        return;
    }
    event->accept();
    const Design d = design();
    const QRect handle = toWidget(designRect(QStyle::SC_SliderHandle, d), d);
    if ((event->button() & style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons)) == event->button()) {
        // Half the handle's length is taken off so that the handle's middle lands under the
        // pointer.
        setSliderPosition(valueAt(pick(event->pos() - (handle.center() - handle.topLeft())), d));
        triggerAction(SliderMove);
        setRepeatAction(SliderNoAction);
        // Treated as a press on the handle, so the block at the end starts a drag from the new
        // place.
        m_pressedControl = QStyle::SC_SliderHandle;
        update();
    } else if ((event->button() & style()->styleHint(QStyle::SH_Slider_PageSetButtons)) == event->button()) {
        m_pressedControl = hitTest(event->pos(), d);
        if (m_pressedControl == QStyle::SC_SliderGroove) {
            // The value the handle would have if centred on the press; comparing it with value()
            // gives the paging direction, also for an upside-down slider. Equal values page
            // nowhere.
            const int pressValue = valueAt(pick(event->pos() - handle.center() + handle.topLeft()), d);
            SliderAction action = SliderNoAction;
            if (pressValue > value())
                action = SliderPageStepAdd;
            else if (pressValue < value())
                action = SliderPageStepSub;
            if (action) {
                triggerAction(action);
                // Keeps paging while the button is held; the release stops it.
                setRepeatAction(action);
            }
        }
    } else {
        event->ignore();
        return;
    }
    if (m_pressedControl == QStyle::SC_SliderHandle) {
        setRepeatAction(SliderNoAction);
        // Asks handleRect() again instead of using handle, which is out of date if the press has
        // just moved the slider.
        m_clickOffset = pick(event->pos() - handleRect().topLeft());
        update();
        setSliderDown(true);
    }
}

void ScaledSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedControl != QStyle::SC_SliderHandle) {
        event->ignore();
        return;
    }
    event->accept();
    // Keeps the grabbed point under the pointer: a handle starting at 90 and pressed at 100 has
    // offset 10, so a move to 130 starts it at 120.
    setSliderPosition(valueAt(pick(event->pos()) - m_clickOffset, design()));
}

void ScaledSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // While another button is still down the press goes on; it ends with the last button.
    if (m_pressedControl == QStyle::SC_None || event->buttons()) {
        event->ignore();
        return;
    }
    event->accept();
    const QStyle::SubControl pressed = m_pressedControl;
    // Cleared before setSliderDown, whose sliderReleased signal may run slots that should find the
    // handle no longer pressed.
    m_pressedControl = QStyle::SC_None;
    setRepeatAction(SliderNoAction);
    if (pressed == QStyle::SC_SliderHandle)
        setSliderDown(false);
    update();
}

// Finds pictures only where the brace follows ::handle directly or after :pressed or :disabled;
// rules with other states are passed over. For example, "::handle:pressed { image: url(a.png) }"
// fills pressed with "a.png".
ScaledSlider::HandlePictures ScaledSlider::handlePicturesIn(const QString& sheet)
{
    // A handle rule's own image (not its border-image), by the state it is for.
    static const QRegularExpression rule(
        QStringLiteral("::handle(:pressed|:disabled)?\\s*\\{[^}]*?(?<![-\\w])image\\s*:\\s*url\\(\\s*([^)\\s]+)\\s*\\)"));
    HandlePictures pictures;
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString state = m.captured(1);
        QString& slot = state.isEmpty() ? pictures.normal
                        : state == QLatin1String(":pressed") ? pictures.pressed
                                                             : pictures.disabled;
        // A later rule for the same state overwrites an earlier one, as in a style sheet.
        slot = m.captured(2);
    }
    return pictures;
}

void ScaledSlider::setHandlePictures(const HandlePictures& pictures)
{
    // No path gives a null picture, which handlePicture() takes as a sign to fall back.
    const auto take = [](const QString& path) {
        return path.isEmpty() ? nullptr : SharpPicture::forImage(path);
    };
    m_handle = take(pictures.normal);
    m_handlePressed = take(pictures.pressed);
    m_handleDisabled = take(pictures.disabled);
    update();
}

// The pointer is borrowed from the members and holds only until the pictures are next set.
// Disabled is asked before pressed.
SharpPicture* ScaledSlider::handlePicture() const
{
    // As the sheet picks its rule: a state's own picture, else the plain one.
    if (!isEnabled() && m_handleDisabled)
        return m_handleDisabled.get();
    if (m_pressedControl == QStyle::SC_SliderHandle && m_handlePressed)
        return m_handlePressed.get();
    return m_handle.get();
}

void ScaledSlider::drawHandlePicture(QPainter* p, SharpPicture* picture, const Design& d) const
{
    // Where the sheet centres the picture in the handle, at the drawn scale.
    const QRect at = toWidget(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picture->designSize(),
                                                  designRect(QStyle::SC_SliderHandle, d)),
                              d);
    if (at.isEmpty())
        return;
    // The device's own scale: its pixel ratio, or that of a target the slider
    // is rendered into.
    const QTransform t = p->deviceTransform();
    // Only a plain, even, positive scale counts; a rotated, mirrored or unevenly scaled target is
    // drawn as at 1.
    const qreal dpr = t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() > 0 ? t.m11() : 1;
    const QSize pixels(qRound(at.width() * dpr), qRound(at.height() * dpr));
    // The source rectangle is in picture pixels, the target in slider units: a handle of 30 by 30
    // at dpr 2 asks for 60 by 60 pixels and is drawn one to one.
    p->drawPixmap(QRectF(at), picture->at(pixels, dpr), QRectF(0, 0, pixels.width(), pixels.height()));
}

void ScaledSlider::paintEvent(QPaintEvent*)
{
    Design d = design();
    QPainter p(this);
    StretchedImage* groove = !isEnabled() && m_grooveDisabled ? m_grooveDisabled.get() : m_grooveImage.get();
    // Drawn before the style's parts so that it lies under the handle, and before the painter is
    // scaled because toWidget has already applied the scale.
    if (groove)
        groove->draw(&p, toWidget(designRect(QStyle::SC_SliderGroove, d), d));
    const bool scaled = d.sx != 1 || d.sy != 1;
    SharpPicture* picture = scaled ? handlePicture() : nullptr;
    // Keeps the style from drawing a second handle; its rectangle can still be asked for.
    if (picture)
        d.option.subControls &= ~QStyle::SC_SliderHandle;
    if (scaled) {
        p.save();
        p.scale(d.sx, d.sy);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    style()->drawComplexControl(QStyle::CC_Slider, &d.option, &p, this);
    // The scale must be gone before the handle picture is drawn, as its rectangle is already in
    // widget pixels and would be scaled twice.
    if (scaled)
        p.restore();
    if (picture)
        drawHandlePicture(&p, picture, d);
}
