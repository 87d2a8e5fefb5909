/*
 * Keeps two texts that callers share through one object. The setters only store and emit nothing,
 * so a reader has to ask again to see a change.
 */
#pragma once
// Process-wide holder of two texts, made on first use.
#include <QObject>
#include <QString>

class GlobalConfig : public QObject {
    Q_OBJECT
public:
    static GlobalConfig* instance();

    void setFirstText(const QString& text) { m_firstText = text; }
    QString firstText() const { return m_firstText; }
    void setSecondText(const QString& text) { m_secondText = text; }
    QString secondText() const { return m_secondText; }

private:
    GlobalConfig() = default;

    QString m_firstText;
    QString m_secondText;
};
