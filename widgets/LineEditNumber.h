#pragma once
// Validator-based numeric edit: shows its number with a unit, and only the
// number while it has the focus.
#include <QLineEdit>

class QValidator;

class LineEditNumber : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEditNumber(QWidget* parent = nullptr);

    void setIntRange(int minimum, int maximum, int value, const QString& unit);
    void setDoubleRange(double bottom, double top, const QString& unit);

    QString shownText() const { return m_shownText; }
    int validatorKind() const { return m_validatorKind; }

signals:
    void sig_Activate(bool flag);
    void sig_ValueChange();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void installValidator(QValidator* validator);

    QString m_unit;
    QString m_shownText;
    int m_validatorKind = 0;
    QValidator* m_validator = nullptr;
};
