#pragma once
// Frameless dialog that draws its own title bar (title label and close
// button) and is dragged by its title.
#include <QDialog>
#include <QPoint>

class Label;
class PushButtonTitle;

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    // Builds the title bar for the current width; owners resize first.
    void setupTitleBar();
    void setTitle(const QString& text);
    PushButtonTitle* closeButton() const { return m_closeButton; }
    Label* titleLabel() const { return m_titleLabel; }
    void placeCloseButton(bool large);
    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PushButtonTitle* m_closeButton = nullptr;
    Label* m_titleLabel = nullptr;
    bool m_dragging = false;
    QPoint m_lastCursor;
};
