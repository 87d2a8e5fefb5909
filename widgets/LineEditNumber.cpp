/*
 * Shows a number with its unit and takes the unit away while the user edits. m_shownText holds the
 * bare number between the two focus events, and the validator in force comes from the last range
 * call. Focus-out relies on focus-in having removed the unit, or the unit would be stored with the
 * number.
 */
#include "widgets/LineEditNumber.h"

#include <QDebug>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QWheelEvent>

LineEditNumber::LineEditNumber(QWidget* parent) : QLineEdit(parent) {}

// Hands the edit its new validator before deleting the old one; on the first call the delete gets
// null, which does nothing.
void LineEditNumber::installValidator(QValidator* validator)
{
    setValidator(validator);
    delete m_validator;
    m_validator = validator;
}

void LineEditNumber::setIntRange(int minimum, int maximum, int value, const QString& unit)
{
    installValidator(new QIntValidator(minimum, maximum, this));
    m_unit = unit;
    m_validatorKind = 0;
    m_shownText = QString::number(value);
    setText(m_shownText + m_unit);
    // Validation and fixup work on a copy, so they affect only the log line.
    QString probe = m_shownText;
    int pos = 0;
    const QValidator::State state = m_validator->validate(probe, pos);
    m_validator->fixup(probe);
    qDebug() << "LineEditNumber" << state << probe;
}

// Accepts no decimals and leaves the shown text alone.
void LineEditNumber::setDoubleRange(double bottom, double top, const QString& unit)
{
    installValidator(new QDoubleValidator(bottom, top, 0, this));
    m_unit = unit;
    m_validatorKind = 1;
}

void LineEditNumber::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setText(m_shownText);
}

void LineEditNumber::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (text() != m_shownText)
        m_shownText = text();
    setText(m_shownText + m_unit);
}

void LineEditNumber::wheelEvent(QWheelEvent* event)
{
    // Ignoring the wheel passes it to the parent and keeps the number unchanged.
    event->ignore();
}
