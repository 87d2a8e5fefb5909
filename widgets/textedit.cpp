/*
 * Edits a short name and fits it to its box. Each text change first trims the text to the
 * character and byte limits, then runs updateCut, which picks a font size, sets the tooltip and
 * repaints; resizes and scale or style changes reach updateCut through the text inset.
 * documentLines is the common measure: fitFont, nameCut and shownLines all ask it whether the
 * laid-out text fits. The fitted size is kept in the document's default font, not in the widget's
 * font.
 */
#include "widgets/textedit.h"

#include "app/DeviceTextCodec.h"
#include "widgets/FittedFont.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QRegularExpression>
#include <QTimer>

textedit::textedit(QWidget* parent) : QTextEdit(parent)
{
    setLineWrapMode(QTextEdit::WidgetWidth);
    // A word too long for a line is cut with an ellipsis, never split.
    setWordWrapMode(QTextOption::WordWrap);
    setAlignment(Qt::AlignLeft);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Slots run in connection order, so the text is trimmed before updateCut measures it.
    connect(this, &QTextEdit::textChanged, this, &textedit::on_deal_MaxLenght);
    connect(this, &QTextEdit::textChanged, this, &textedit::updateCut);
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

// At scale 1.5 the inset is 10.5; with the viewport starting at x = 3 the margin becomes 7.5. It
// never goes below 0.
void textedit::updateTextInset()
{
    // The viewport starts past the border and the padding.
    const qreal margin = qMax<qreal>(0.0, kTextInset * m_scale - viewport()->x());
    if (document()->documentMargin() != margin)
        document()->setDocumentMargin(margin);
    updateCut();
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
    else if (event->type() == QEvent::FontChange)
        updateCut();
}

QRect textedit::textRect() const
{
    const int m = qRound(document()->documentMargin());
    return viewport()->rect().adjusted(m, m, -m, -m);
}

QStringList textedit::documentLines(bool* fits) const
{
    QTextDocument* doc = document();
    const QRect room = textRect();
    QStringList lines;
    *fits = true;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Lays the block out as the box shows it.
        const QRectF at = doc->documentLayout()->blockBoundingRect(b);
        const QTextLayout* layout = b.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString text = b.text().mid(line.textStart(), line.textLength());
            while (text.endsWith(' '))
                text.chop(1);
            lines << text;
            // A pixel of a descender's antialiased edge may go.
            const qreal bottom = at.top() + line.y() + line.height() - doc->documentMargin();
            // The block's top includes the document margin but the height of room does not, so
            // bottom has one margin taken off before the two are compared.
            if (line.naturalTextWidth() > room.width() + 0.5 || bottom > room.height() + 1)
                *fits = false;
        }
    }
    return lines;
}

bool textedit::nameCut() const
{
    bool fits = true;
    documentLines(&fits);
    return !fits;
}

QStringList textedit::shownLines() const
{
    bool fits = true;
    const QStringList lines = documentLines(&fits);
    if (fits || hasFocus())
        return lines;
    // As many lines as the box holds, filled word by word; the last one, or
    // one whose first word alone is too wide, ends in an ellipsis.
    const QRect room = textRect();
    const QFontMetrics fm(document()->defaultFont());
    // The first line needs the font's height, each further one the line spacing. With a room 40
    // high, height 16 and spacing 18, (41 - 16) / 18 + 1 gives 2 lines.
    const int most = qMax(1, (room.height() + 1 - fm.height()) / fm.lineSpacing() + 1);
    QStringList words = toPlainText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QStringList out;
    while (!words.isEmpty() && out.size() < most) {
        if (out.size() == most - 1 || fm.horizontalAdvance(words.first()) > room.width()) {
            // All the remaining words are joined, so the ellipsis stands for everything left out;
            // if they fit, elidedText returns them unchanged.
            out << fm.elidedText(words.join(' '), Qt::ElideRight, room.width());
            break;
        }
        QString line = words.takeFirst();
        while (!words.isEmpty() && fm.horizontalAdvance(line + ' ' + words.first()) <= room.width())
            line += ' ' + words.takeFirst();
        out << line;
    }
    return out;
}

QFont textedit::shownFont() const
{
    return document()->defaultFont();
}

void textedit::fitFont()
{
    if (m_fitting)
        return;
    // Stops a nested call, should setting the document's font lead back here.
    m_fitting = true;
    // Laid out in each size tried, as the box would show it.
    const QFont fitted = FittedFont::fitted(font(), [this](const QFont& f) {
        if (document()->defaultFont() != f)
            document()->setDefaultFont(f);
        bool fits = true;
        documentLines(&fits);
        return fits;
    });
    if (document()->defaultFont() != fitted)
        document()->setDefaultFont(fitted);
    m_fitting = false;
}

void textedit::updateCut()
{
    // The font comes first, since whether the name is cut depends on it.
    fitFont();
    const bool cut = nameCut();
    const QString tip = cut ? toPlainText() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
    viewport()->update();
}

void textedit::paintEvent(QPaintEvent* event)
{
    if (hasFocus() || !nameCut()) {
        QTextEdit::paintEvent(event);
        return;
    }
    // The base class would draw the document's own lines, so the shortened ones are drawn by hand.
    QPainter p(viewport());
    p.setFont(document()->defaultFont());
    p.setPen(palette().color(QPalette::Text));
    const QFontMetrics fm(p.font());
    const QRect room = textRect();
    int y = room.top();
    for (const QString& line : shownLines()) {
        p.drawText(QRect(room.left(), y, room.width(), fm.height()), Qt::AlignLeft | Qt::AlignTop, line);
        y += fm.lineSpacing();
    }
}

void textedit::setDeviceByteLimit(int maxBytes)
{
    // Zero or less lifts the byte limit; text already in the box is trimmed at once.
    m_maxBytes = maxBytes > 0 ? maxBytes : 0;
    on_deal_MaxLenght();
}

int textedit::allowedLength(const QString& text, int maxBytes)
{
    // Counts UTF-16 units. With 19 letters and an emoji of two units, 21 in all, n starts at 20,
    // falls between the emoji's halves and drops to 19.
    int n = qMin(text.size(), kMaxLength);
    // Never keep half of a surrogate pair.
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    if (maxBytes > 0) {
        // Each shorter prefix is encoded anew, since its byte size need not equal its length. At
        // two bytes a character and a limit of 7, five characters shrink to three.
        while (n > 0 && DeviceTextCodec::encode(text.left(n)).size() > maxBytes) {
            --n;
            if (n > 0 && text.at(n - 1).isHighSurrogate())
                --n;
        }
    }
    return n;
}

QString textedit::keptText(const QString& text, int maxBytes)
{
    // As setText takes it: rich text when it looks like some.
    QTextDocument doc;
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    // Reading the text back from a document leaves markup out, so it does not count against the
    // limits.
    const QString plain = doc.toPlainText();
    return plain.left(allowedLength(plain, maxBytes < 0 ? 0 : maxBytes));
}

void textedit::on_deal_MaxLenght()
{
    // Removing text below emits textChanged, which calls this again while the flag is still set.
    if (m_cutting)
        return;
    const QString text = toPlainText();
    const int n = allowedLength(text, m_maxBytes);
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
        // Shift with Return emits nothing, yet the key is still swallowed and adds no line break.
        if (!(event->modifiers() & Qt::ShiftModifier))
            emit evt_returnPressed();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void textedit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    viewport()->update();
}

void textedit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    viewport()->update();
    // Delayed until the event loop runs again, so that a mouse press that gave the focus does not
    // clear the selection.
    QTimer::singleShot(0, this, &QTextEdit::selectAll);
}
