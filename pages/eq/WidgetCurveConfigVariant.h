#pragma once
// What the two fixed-size band panels share: a row of band rows with their
// captions, an EQ-pass switch and a reset button at the left edge.
#include "widgets/Widget.h"

#include <QList>
#include <QMap>

struct EqBandEntry;
class Label;
class PushButtonSwitch;
class PushButtonSystem;
class WidgetCurveConfigItem;

class WidgetCurveConfigVariant : public Widget {
    Q_OBJECT
public:
    struct BandLayout {
        float frequency;
        int x;
    };

    int eqPassValue() const;
    void setRowsDisabled(bool disabled);
    void refreshFromCurveData();
    void applyBandRecords14(const uint8_t* entries, bool eqPass);
    void applyBandRecords6(const uint8_t* entries, bool eqPass);

    int channel() const { return m_channel; }
    int firstBandId() const { return m_firstBandId; }
    int bandCount() const { return m_rows.size(); }
    WidgetCurveConfigItem* row(int band) const { return m_rowMap.value(band); }
    PushButtonSwitch* eqPassSwitch() const { return m_eqPassSwitch; }

signals:
    void evt_drawOnPainting();
    void evt_ConfigChanged(int num);
    void evt_PEQPASSChanged(int value);
    void evt_ConfigLightChanged(int num, bool flag);

public slots:
    void on_CurveChanged(int num);
    void on_EQButtonClick(int num);
    void on_valuePEQPASSChanged();
    void on_valueReset();

protected:
    WidgetCurveConfigVariant(int firstBandId, int channel, const BandLayout* bands, int count,
                             QWidget* parent);
    // The captions, switch and reset button, in the translation context of the subclass.
    void retranslateWith(const char* context);
    void applyCaptionStyle(const QString& style);
    virtual const char* translationContext() const = 0;
    virtual bool plainLogs() const { return false; }
    QString trIn(const char* source) const;
    // The rows' looks follow the size, as in the main band panel.
    void resizeEvent(QResizeEvent* event) override;

    int m_channel;
    int m_firstBandId;
    QList<WidgetCurveConfigItem*> m_rows;
    PushButtonSwitch* m_eqPassSwitch = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
    Label* m_numberCaption = nullptr;
    Label* m_qCaption = nullptr;
    Label* m_gainCaption = nullptr;
    Label* m_freqCaption = nullptr;
    QMap<int, WidgetCurveConfigItem*> m_rowMap;
    QString m_resetLabelStyle;
};
