#include "widgets/textedit.h"

#include "app/DeviceTextCodec.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextCursor>
#include <QTimer>

textedit::textedit(QWidget* parent) : QTextEdit(parent)
{
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAlignment(Qt::AlignLeft);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTextEdit::textChanged, this, &textedit::on_deal_MaxLenght);
}

namespace {
// Border, padding and the document's own margin at the design size.
constexpr qreal kTextInset = 7.0;
}

void textedit::setScale(qreal scale)
{
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    updateTextInset();
}

void textedit::updateTextInset()
{
    // The viewport starts past the border and the padding.
    const qreal margin = qMax<qreal>(0.0, kTextInset * m_scale - viewport()->x());
    if (document()->documentMargin() != margin)
        document()->setDocumentMargin(margin);
}

void textedit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    updateTextInset();
}

void textedit::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        updateTextInset();
}

void textedit::setDeviceByteLimit(int maxBytes)
{
    m_maxBytes = maxBytes > 0 ? maxBytes : 0;
    on_deal_MaxLenght();
}

int textedit::allowedLength(const QString& text) const
{
    int n = qMin(text.size(), kMaxLength);
    // Never keep half of a surrogate pair.
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    if (m_maxBytes > 0) {
        while (n > 0 && DeviceTextCodec::encode(text.left(n)).size() > m_maxBytes) {
            --n;
            if (n > 0 && text.at(n - 1).isHighSurrogate())
                --n;
        }
    }
    return n;
}

void textedit::on_deal_MaxLenght()
{
    if (m_cutting)
        return;
    const QString text = toPlainText();
    const int n = allowedLength(text);
    if (n >= text.size())
        return;
    // One cut to the limit, not one character per change notification.
    m_cutting = true;
    QTextCursor c(document());
    c.setPosition(n);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_cutting = false;
    moveCursor(QTextCursor::End);
}

void textedit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!(event->modifiers() & Qt::ShiftModifier))
            emit evt_returnPressed();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void textedit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    QTimer::singleShot(0, this, &QTextEdit::selectAll);
}
