#pragma once
// Channel-name button: normal, checked and linked looks over one flag, and a
// lock that freezes the look. A click only emits; the owner decides the look.
#include "widgets/PushButton.h"

#include <cstdint>

class PushButtonChannel : public PushButton {
    Q_OBJECT
public:
    explicit PushButtonChannel(QWidget* parent = nullptr);

    static void setup(PushButtonChannel* button, const QString& text, int x, int y, int w, int h,
                      const QString& checkedStyle, const QString& normalStyle,
                      const QString& linkedStyle, int data);
    static void setStyles(PushButtonChannel* button, const QString& checkedStyle,
                          const QString& normalStyle, const QString& linkedStyle);
    // Keeps the three looks without applying one: the caller applies the
    // look of the moment next, so the button is restyled once.
    static void storeStyles(PushButtonChannel* button, const QString& checkedStyle, const QString& normalStyle,
                            const QString& linkedStyle);
    void setStyles(const QString& checkedStyle, const QString& normalStyle, const QString& linkedStyle)
    {
        setStyles(this, checkedStyle, normalStyle, linkedStyle);
    }

    void setCheckedStyle();
    void setUncheckedStyle();
    void setLinkedStyle();
    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }
    bool isLocked() const { return m_locked; }
    bool isCheckedLook() const { return m_checked; }
    int32_t data() const { return m_data; }

signals:
    void evt_click();

public slots:
    void on_click();

private:
    bool m_checked = false;
    QString m_checkedStyle;
    QString m_normalStyle;
    QString m_linkedStyle;
    int32_t m_data = 0;
    bool m_locked = false;
};
