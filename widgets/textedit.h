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

signals:
    void evt_returnPressed();

public slots:
    void on_deal_MaxLenght();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int allowedLength(const QString& text) const;

    int m_maxBytes = 0;
    bool m_cutting = false;
};
