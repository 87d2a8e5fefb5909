#include "eq/InfoShowGroup.h"

#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "eq/CurveData.h"
#include "eq/EQPointInfo.h"
#include "eq/PushButtonEQ.h"
#include "eq/PushButtonQ.h"
#include "eq/ReadoutPlacement.h"
#include "eq/WidgetOnPainting.h"
#include "widgets/Label.h"
#include "widgets/SheetFontSplit.h"

#include <QDebug>
#include <QEvent>

namespace {

constexpr int kArrowWidth = 13;
constexpr int kArrowHeight = 14;

float roundedToOneDecimal(float v)
{
    return QString::number(double(v), 'f', 1).toFloat();
}

// Blank columns the read-out keeps from the level labels and the plot's
// right edge, at the markers' design size.
constexpr int kEdgeGap = 4;

// Where the read-out may go: over the plot, right of its level labels and
// left of its right edge, in the graph's full height.
QRect readoutRoom(const QWidget* graph, int markerHeight)
{
    const auto* painting = qobject_cast<const WidgetOnPainting*>(graph);
    const CurveData* model = painting ? painting->model() : nullptr;
    if (!model || model->plotWidth() <= 0)
        return graph->rect();
    const int gap = qMax(1, kEdgeGap * markerHeight / PushButtonEQ::kDesignHeight);
    const int left = model->left() + gap;
    const int right = qMin(graph->width(), model->left() + model->plotWidth()) - gap;
    return QRect(left, 0, qMax(0, right - left), graph->height());
}

}  // namespace

InfoShowGroup::InfoShowGroup(QWidget* graph, QObject* parent) : QObject(parent)
{
    m_label = new Label(graph);
    graph->installEventFilter(this);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_leftButton = new PushButtonQ(graph);
    m_rightButton = new PushButtonQ(graph);
    m_label->hide();
    m_leftButton->hide();
    m_rightButton->hide();
    PushButtonQ::setup(m_leftButton, 0, 0, kArrowWidth, kArrowHeight, StyleSheetMap["WidgetTopButtonQL"]);
    PushButtonQ::setup(m_rightButton, 0, 0, kArrowWidth, kArrowHeight, StyleSheetMap["WidgetTopButtonQR"]);

    const UIWidgetAttr attr = g_xmlConfiguration.GetUIWidgetAttributes("InfoShowGroupLabel");
    const QString style = GlobalXMLConfiguration::labelStyle(StyleSheetMap["QLabelUniversal"], attr);
    // Its size goes to the font, which grows with the markers.
    const SheetFontSplit split(style, m_label);
    m_designPixelSize = split.selfPixelSize();
    Label::setup(m_label, tr("F: Q: G:"), 0, 0, 164, 12, split.sheet());
    if (m_designPixelSize > 0) {
        QFont font = m_label->font();
        font.setPixelSize(m_designPixelSize);
        m_label->setFont(font);
    }

    connect(m_leftButton, &PushButtonQ::evt_buttonMoved, this, &InfoShowGroup::on_leftButtonMoved);
    connect(m_rightButton, &PushButtonQ::evt_buttonMoved, this, &InfoShowGroup::on_rightButtonMoved);
    connect(m_leftButton, &PushButtonQ::evt_buttonClicked, this, &InfoShowGroup::on_leftButtonClick);
    connect(m_rightButton, &PushButtonQ::evt_buttonClicked, this, &InfoShowGroup::on_rightButtonClick);
}

PushButtonEQ* InfoShowGroup::selectedMarker() const { return m_selectedMarker; }
PushButtonQ* InfoShowGroup::leftButton() const { return m_leftButton; }
PushButtonQ* InfoShowGroup::rightButton() const { return m_rightButton; }
Label* InfoShowGroup::label() const { return m_label; }

void InfoShowGroup::selectMarker(PushButtonEQ* marker, bool show)
{
    m_selectedMarker = marker;
    if (!show || !marker || !marker->band())
        return;
    m_selectedBand = marker->band();
    m_shown = true;
    place();
}

void InfoShowGroup::updatePosition()
{
    if (!m_selectedMarker || !m_selectedMarker->band())
        return;
    // A hide keeps the selection, whoever made it (a click, or a record's
    // report of every band): placed again, it is shown at that marker.
    m_shown = true;
    place();
}

void InfoShowGroup::beginRefresh()
{
    if (m_refreshes++ == 0) {
        m_refreshMarker = m_selectedMarker;
        m_refreshBand = m_selectedBand;
        m_refreshShown = m_shown;
    }
    holdPlacement();
}

void InfoShowGroup::endRefresh()
{
    if (m_refreshes == 0)
        return;
    if (--m_refreshes == 0) {
        m_selectedMarker = m_refreshMarker;
        m_selectedBand = m_refreshMarker ? m_refreshBand : nullptr;
        m_shown = m_refreshShown && m_selectedBand;
        // Held, nothing was placed: a hidden read-out has nothing to catch
        // up, a shown one is placed for its own band once.
        m_placePending = m_shown;
        m_heldTextChanged = false;
        if (!m_shown) {
            m_layoutPending = false;
            setAllVisible(false);
        }
    }
    releasePlacement();
}

void InfoShowGroup::holdPlacement()
{
    ++m_holds;
}

void InfoShowGroup::releasePlacement()
{
    if (m_holds == 0 || --m_holds > 0 || !m_placePending)
        return;
    m_placePending = false;
    place();
}

void InfoShowGroup::EQButtonClicked(PushButtonEQ* marker)
{
    qDebug() << "InfoShowGroup::EQButtonClicked";
    selectMarker(marker, true);
}

void InfoShowGroup::place()
{
    if (!m_leftButton || !m_rightButton || !m_selectedBand || !m_selectedMarker)
        return;
    if (m_holds > 0) {
        m_placePending = true;
        // Unheld, a text other than the one laid out would be laid out now.
        if (m_label && readoutText() != m_laidOutText)
            m_heldTextChanged = true;
        return;
    }
    const int mx = m_selectedMarker->x();
    const int my = m_selectedMarker->y();
    const int mw = m_selectedMarker->width();
    const int L = m_leftButton->width();
    const int R = m_rightButton->width();
    const float q = roundedToOneDecimal(m_selectedBand->curveInfo()->q);

    const int leftMin = mx - (kArrowSteps + 1) * L - L / 2;
    const int rightMin = mx + mw + L / 2;
    m_leftButton->setBounds(leftMin, mx - L - L / 2, my, my);
    m_rightButton->setBounds(rightMin, rightMin + kArrowSteps * L, my, my);

    const float n = (q - kMinQ) / kQSpan * kArrowSteps * L;
    m_leftButton->move(int(float(leftMin) + n), my);
    m_rightButton->move(int(float(mx + mw + R / 2 + kArrowSteps * L) - n), my);
    m_leftButton->show();
    m_rightButton->show();
    updateText();
}

void InfoShowGroup::updateText()
{
    if (!m_selectedMarker || !m_selectedBand || !m_label)
        return;
    const float g = roundedToOneDecimal(m_selectedBand->curveInfo()->gain);
    const QString text = readoutText();
    if (m_label->text() != text)
        m_label->setText(text);
    m_label->show();
    // A full read passes here once a band of every channel: the read-out of a
    // page that is not on screen is laid out when the page is shown.
    QWidget* graph = m_label->parentWidget();
    const bool heldTextChanged = m_heldTextChanged;
    m_heldTextChanged = false;
    if (graph && !graph->isVisible() && graph->window()->isVisible()) {
        m_layoutPending = true;
        return;
    }
    m_layoutPending = false;
    if (m_designPixelSize > 0) {
        const int px = qMax(1, m_designPixelSize * m_selectedMarker->height() / PushButtonEQ::kDesignHeight);
        if (m_label->font().pixelSize() != px) {
            QFont font = m_label->font();
            font.setPixelSize(px);
            m_label->setFont(font);
        }
    }
    // Lay the text out only when it or the font (the window's scale) changed.
    // (A sheet set back to a font laid out before still changes the size the
    // label needs: it is compared too.)
    if (text != m_laidOutText || m_label->font() != m_laidOutFont || heldTextChanged
        || m_label->size() != m_label->sizeHint()) {
        m_label->adjustSize();
        m_laidOutText = text;
        m_laidOutFont = m_label->font();
    }
    const int mx = m_selectedMarker->x();
    const int my = m_selectedMarker->y();
    int x = mx + m_selectedMarker->width() / 2 - m_label->width() / 2;
    int y = g > 0 ? my + m_selectedMarker->height() : my - m_label->height();
    // Centred on a marker near an end of the plot the text would cover the
    // level labels or be cut off: it slides along the plot's edge instead.
    if (graph) {
        const QRect room = readoutRoom(graph, m_selectedMarker->height());
        x = qBound(room.left(), x, qMax(room.left(), room.right() + 1 - m_label->width()));
        y = qBound(0, y, qMax(0, graph->height() - m_label->height()));
        m_label->move(clearPlace(graph, x, y));
        return;
    }
    m_label->move(x, y);
}

QPoint InfoShowGroup::clearPlace(QWidget* graph, int x, int y) const
{
    // Text over a marker leaves neither readable (the markers of a flat
    // curve stand in one row).
    QList<QRect> taken;
    for (QObject* o : graph->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isHidden() && (qobject_cast<PushButtonEQ*>(w) || qobject_cast<PushButtonQ*>(w)))
            taken << w->geometry();
    }
    return ReadoutPlacement::clearOf(QRect(QPoint(x, y), m_label->size()), m_selectedMarker->geometry(), taken,
                                     readoutRoom(graph, m_selectedMarker->height()));
}

QString InfoShowGroup::readoutText() const
{
    const CurveInfo* info = m_selectedBand->curveInfo();
    return tr("F:%1Hz. G:%3dB. Q:%2")
        .arg(double(info->freq), 0, 'f', 0)
        .arg(double(info->q), 0, 'f', 1)
        .arg(double(info->gain), 0, 'f', 1);
}

bool InfoShowGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && m_layoutPending && m_shown && m_label && watched == m_label->parentWidget())
        updateText();
    return QObject::eventFilter(watched, event);
}

void InfoShowGroup::setAllVisible(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_leftButton),
                       static_cast<QWidget*>(m_rightButton)}) {
        if (w)
            w->setVisible(visible);
    }
}

void InfoShowGroup::hide()
{
    // A held placement comes first, as it would have unheld.
    if (m_placePending) {
        m_placePending = false;
        const int holds = m_holds;
        m_holds = 0;
        place();
        m_holds = holds;
    }
    setAllVisible(false);
    m_shown = false;
    m_refreshShown = false;
}

void InfoShowGroup::show()
{
    m_shown = m_selectedBand != nullptr;
    setAllVisible(true);
}

void InfoShowGroup::setQButtonsDisabled(bool disabled)
{
    if (m_leftButton)
        m_leftButton->setEnabled(!disabled);
    if (m_rightButton)
        m_rightButton->setEnabled(!disabled);
}

void InfoShowGroup::arrowMoved(bool left, int x)
{
    if (!m_selectedMarker || !m_leftButton || !m_rightButton)
        return;
    const int mx = m_selectedMarker->x();
    const int my = m_selectedMarker->y();
    const int mw = m_selectedMarker->width();
    const int L = m_leftButton->width();
    const int R = m_rightButton->width();
    // The offset of the dragged arrow from the outer end of its range; the
    // other arrow mirrors it.
    const int steps = kArrowSteps * (left ? L : R);
    const int offset = left ? x - (mx - (kArrowSteps + 1) * L - L / 2)
                            : (mx + mw + R / 2 + kArrowSteps * R) - x;
    const float q = float(offset) / float(steps) * kQSpan + kMinQ;
    emit evt_QButtonMoved(m_selectedMarker, q);
    if (left)
        m_rightButton->move(mx + mw + R / 2 + kArrowSteps * L - offset, my);
    else
        m_leftButton->move(mx - L - L / 2 - kArrowSteps * R + offset, my);
    updateText();
}

void InfoShowGroup::on_leftButtonMoved(int x, int)
{
    arrowMoved(true, x);
}

void InfoShowGroup::on_rightButtonMoved(int x, int)
{
    arrowMoved(false, x);
}

void InfoShowGroup::on_leftButtonClick()
{
    qDebug() << "on_leftButtonClick";
    emit evt_QButtonClick(m_selectedBand);
}

void InfoShowGroup::on_rightButtonClick()
{
    qDebug() << "on_rightButtonClick";
    emit evt_QButtonClick(m_selectedBand);
}
