#pragma once
// One-line channel-name editor: at most 20 characters; Return emits instead of
// breaking the line. A name wraps between words only; one that does not fit
// the box takes a smaller size of the font, and one that fits at none is
// shown cut with an ellipsis while it is not being edited, the whole name
// then being the box's tooltip.
#include <QStringList>
#include <QTextEdit>

class textedit : public QTextEdit {
    Q_OBJECT
    // What the box draws, a line each.
    Q_PROPERTY(QString shownText READ shownText)
    // The font it draws them in.
    Q_PROPERTY(QFont shownFont READ shownFont)
public:
    static constexpr int kMaxLength = 20;

    explicit textedit(QWidget* parent = nullptr);

    // For a name bound for a fixed byte field of the amplifier: also keep the
    // text within maxBytes in the device encoding (0: no byte limit).
    void setDeviceByteLimit(int maxBytes);
    int deviceByteLimit() const { return m_maxBytes; }
    // What a box with that byte limit keeps of text given to setText.
    static QString keptText(const QString& text, int maxBytes);

    // The window's scale: the text keeps its design inset from the box's
    // outer edge scaled, though border and padding stay as they are, so a
    // name breaks into the same lines at every window size.
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

    QString shownText() const { return shownLines().join('\n'); }
    QFont shownFont() const;
    bool nameCut() const;

signals:
    void evt_returnPressed();

public slots:
    void on_deal_MaxLenght();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static int allowedLength(const QString& text, int maxBytes);
    void updateTextInset();
    // The document's lines, or the cut ones while it does not fit.
    QStringList shownLines() const;
    QStringList documentLines(bool* fits) const;
    QRect textRect() const;
    void updateCut();
    // The document's font: the box's own, or a smaller size the name fits in.
    void fitFont();

    int m_maxBytes = 0;
    bool m_cutting = false;
    bool m_fitting = false;
    qreal m_scale = 1.0;
};
