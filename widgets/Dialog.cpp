#include "widgets/Dialog.h"

#include "config/DoubledStyleSheets.h"
#include "config/StyleSheetMap.h"
#include "widgets/Label.h"
#include "widgets/PushButtonTitle.h"
#include "widgets/SheetChange.h"

#include <QMouseEvent>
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
    if (large) {
        m_closeButton->resize(44, 44);
        m_closeButton->move(w - 50, 9);
    } else {
        m_closeButton->resize(22, 22);
        m_closeButton->move(w - 36, 9);
    }
    // The title's text and the close button share one line.
    if (m_titleLabel)
        m_titleLabel->resize(m_titleLabel->width(), large ? 9 + 44 + 9 : 37);
    setStyleSheetIfChanged(m_closeButton, formSheet("WidgetDlgClose"));
}

QString Dialog::formSheet(const QString& name) const
{
    const QString sheet = StyleSheetMap.value(name);
    if (!m_large)
        return sheet;
    return DoubledStyleSheets::doubled(designStyleSheets().value(name, sheet));
}

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleLabel) {
        switch (event->type()) {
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
    QDialog::resizeEvent(event);
}
