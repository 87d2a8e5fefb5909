#include "widgets/Dialog.h"

#include "config/DialogFormSheets.h"
#include "config/StyleSheetMap.h"
#include "widgets/Label.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/SheetChange.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyle>
#include <QWindow>

Dialog::Dialog(QWidget* parent) : QDialog(parent)
{
    setStyleSheet(StyleSheetMap["WidgetDlgMain"]);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void Dialog::setupTitleBar()
{
    const int w = width();
    if (!m_titleLabel) {
        m_titleLabel = new Label(this);
        m_titleLabel->installEventFilter(this);
    }
    Label::setup(m_titleLabel, QString(), 1, 1, w - 2, 37, StyleSheetMap["WidgetDlgTitle"]);
    if (!m_closeButton) {
        m_closeButton = new PushButtonTitle(this);
        connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    }
    PushButtonTitle::setup(m_closeButton, QString(), w - 48, 9, 22, 22, StyleSheetMap["WidgetDlgClose"]);
    // On screen, the first resize has given the title its form's message
    // sheet: a title bar built again for a box shown keeps the look it has.
    if (isVisible())
        setStyleSheetIfChanged(m_titleLabel, formSheet("WidgetDlgResetLabel"));
    applyForm();
}

void Dialog::setTitle(const QString& text)
{
    if (m_titleLabel)
        m_titleLabel->setText(text);
}

void Dialog::placeCloseButton(bool large)
{
    m_large = large;
    if (!m_closeButton)
        return;
    const int w = width();
    if (!large) {
        m_closeButton->resize(22, 22);
        m_closeButton->move(w - 36, 9);
    } else {
        // The small form grown by the form's factor: the doubled button is
        // 44 wide with its centre 50 in from the right edge and 40 down, and
        // the title line, grown alike, stays level with it.
        const double f = m_largeFactor;
        const int side = int(22 * f);
        m_closeButton->resize(side, side);
        m_closeButton->move(w - int(36 * f), int(9 * f));
        if (m_titleLabel) {
            const int edge = int(f);
            m_titleLabel->setGeometry(edge, edge, w - 2 * edge, int(37 * f));
            m_titleLabel->setContentsMargins(0, 0, 0, 0);
        }
    }
    setStyleSheetIfChanged(m_closeButton, formSheet("WidgetDlgClose"));
    applyForm();
    // A title restyled by a resize before the form was known takes the form's.
    if (m_titleLabel) {
        for (const char* name : {"WidgetDlgResetLabel", "WidgetDlgTitle"}) {
            const QString worn = m_titleLabel->styleSheet();
            if (worn == DialogFormSheets::sheet(name, 1) || worn == StyleSheetMap.value(name)) {
                setStyleSheetIfChanged(m_titleLabel, formSheet(name));
                break;
            }
        }
    }
}

double Dialog::formFactor() const
{
    return m_large ? m_largeFactor : 1;
}

void Dialog::applyForm()
{
    const double f = formFactor();
    if (m_titleLabel) {
        const int inset = int(kTitleInset * f) - m_titleLabel->x();
        if (inset != m_titleInset) {
            m_titleInset = inset;
            m_titleLabel->update();
        }
    }
    // Corners cut to the radius the sheet's frame is drawn with: a frameless
    // window is square however its sheet rounds the frame.
    const int r = int(kCornerRadius * f);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), r, r);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void Dialog::paintTitle()
{
    QPainter painter(m_titleLabel);
    const QString text = m_titleLabel->text();
    int blanks = 0;
    while (blanks < text.size() && text.at(blanks).isSpace())
        ++blanks;
    QRect room = m_titleLabel->contentsRect();
    const int m = m_titleLabel->margin();
    room.adjust(m, m, -m, -m);
    // The inset takes the place of the sheet's left padding.
    room.setLeft(m_titleInset);
    const int align = int(QStyle::visualAlignment(m_titleLabel->layoutDirection(), m_titleLabel->alignment()));
    m_titleLabel->style()->drawItemText(&painter, room, align, m_titleLabel->palette(), m_titleLabel->isEnabled(),
                                        text.mid(blanks), m_titleLabel->foregroundRole());
}

QString Dialog::formSheet(const QString& name) const
{
    return DialogFormSheets::sheet(name, m_large ? m_largeFactor : 1);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleLabel) {
        switch (event->type()) {
        case QEvent::Paint:
            paintTitle();
            return true;
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Where the window system offers its own move (Wayland lets
            // nothing else move a window), hand the drag to it.
            QWindow* win = window()->windowHandle();
            if (me->button() == Qt::LeftButton && win && win->startSystemMove()) {
                m_dragging = false;
                break;
            }
            m_dragging = true;
            m_lastCursor = me->globalPos();
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                const QPoint cursor = static_cast<QMouseEvent*>(event)->globalPos();
                move(pos() + (cursor - m_lastCursor));
                m_lastCursor = cursor;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

void Dialog::resizeEvent(QResizeEvent* event)
{
    if (m_closeButton)
        setStyleSheetIfChanged(m_closeButton, formSheet("WidgetDlgClose"));
    if (m_titleLabel)
        setStyleSheetIfChanged(m_titleLabel, formSheet("WidgetDlgResetLabel"));
    applyForm();
    QDialog::resizeEvent(event);
}
