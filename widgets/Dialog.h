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
    // Also fixes the dialog's form: in the large one the title line is as
    // high as the large close button, and the title and close button wear
    // their doubled sheets.
    void placeCloseButton(bool large);
    bool isLarge() const { return m_large; }
    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString formSheet(const QString& name) const;

    PushButtonTitle* m_closeButton = nullptr;
    Label* m_titleLabel = nullptr;
    bool m_dragging = false;
    bool m_large = false;
    QPoint m_lastCursor;
};
