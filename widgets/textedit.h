#pragma once
// One-line channel-name editor: at most 20 characters; Return emits instead of
// breaking the line.
#include <QTextEdit>

class textedit : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;

    explicit textedit(QWidget* parent = nullptr);

    // For a name bound for a fixed byte field of the amplifier: also keep the
    // text within maxBytes in the device encoding (0: no byte limit).
    void setDeviceByteLimit(int maxBytes);
    int deviceByteLimit() const { return m_maxBytes; }

    // The window's scale: the text keeps its design inset from the box's
    // outer edge scaled, though border and padding stay as they are, so a
    // name breaks into the same lines at every window size.
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

signals:
    void evt_returnPressed();

public slots:
    void on_deal_MaxLenght();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int allowedLength(const QString& text) const;
    void updateTextInset();

    int m_maxBytes = 0;
    bool m_cutting = false;
    qreal m_scale = 1.0;
};
