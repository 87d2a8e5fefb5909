/*
 * Declares a radio button that carries its owner's value and request data, with two ways of
 * styling: setup for one sheet, setupStyles for a pair that showOn and showOff switch between.
 */
#pragma once
// Radio button carrying a value and the request id and kind of its owner.
#include "widgets/RadioInit.h"

#include <QRadioButton>
#include <cstdint>

// A forward declaration is enough, since the class only passes the pointer along.
struct RequestData;

class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);

    static void setup(RadioButton* button, const QString& text, int x, int y, int w, int h,
                      const QString& style, int value, RadioInit init);
    static void setupStyles(RadioButton* button, const QString& text, int x, int y, int w, int h,
                            const QString& onStyle, const QString& offStyle, int value,
                            RadioInit init);
    void showOn();
    void showOff();
    int32_t value() const { return m_value; }
    uint16_t requestId() const { return m_requestId; }
    int32_t requestKind() const { return m_requestKind; }
    void emitDataChanged(RequestData* data);
    void applyStyle(const QString& style);

signals:
    // Raised through emitDataChanged; the button neither reads nor keeps the data.
    void evt_dataChanged(RequestData* data);

private:
    int32_t m_value = 0;
    uint16_t m_requestId = 0;
    int32_t m_requestKind = 0;
    // Filled by setupStyles only, so showOn and showOff belong to buttons set up that way.
    QString m_onStyle;
    QString m_offStyle;
};
