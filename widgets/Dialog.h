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
    // Also fixes the dialog's form: in the large one the title line takes
    // the form's size, its text level with the close button, and the title
    // and close button wear the form's sheets.
    void placeCloseButton(bool large);
    bool isLarge() const { return m_large; }
    // A large form that is not the doubled one (the preset dialog's): its
    // title and close button take the sheets of that factor.
    void setLargeFormFactor(double factor) { m_largeFactor = factor; }
    bool isDragging() const { return m_dragging; }
    // 1 in the small form, the large form's factor in the large one.
    double formFactor() const;
    // At the small form; the others scale them.
    static constexpr int kTitleInset = 12;
    static constexpr int kCornerRadius = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The named sheet in the size of the dialog's form.
    QString formSheet(const QString& name) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title's inset and the rounded outline of the current form.
    void applyForm();
    // Titles carry one to five leading blanks (tests and translations keep
    // them): drawn without them from one inset, every title lines up.
    void paintTitle();

    PushButtonTitle* m_closeButton = nullptr;
    Label* m_titleLabel = nullptr;
    bool m_dragging = false;
    bool m_large = false;
    int m_titleInset = 0;  // in the title label's coordinates
    double m_largeFactor = 2;
    QPoint m_lastCursor;
};
