#pragma once
// Car delay page: one delay edit, channel circle and name per channel around a
// car picture, and the unit buttons (ms, cm, in). Delays are kept in ms; the
// unit only changes what the edits show and is told to the amplifier.
#include "widgets/Widget.h"

#include <QList>
#include <QMap>
#include <QVariantMap>

class Label;
class LineEditNum;
class PushButtonChoose;

class WidgetCar : public Widget {
    Q_OBJECT
public:
    static constexpr int kChannels = 17;

    explicit WidgetCar(QWidget* parent = nullptr);
    ~WidgetCar() override;

    void setInputAndOutput(bool flag);
    void updateText();
    void udpateState();
    QVariantMap initChannelTextMap() const;

    // n = channel 1..17. Values from outside are made finite and clamped
    // before they are quantised; other channel numbers are ignored.
    void setChannelDelay(int n, float ms, bool send);
    // A unit outside 0..2 is ignored: the page keeps its unit.
    void setChannelDelayUnit(int unit);
    float channelDelay(int n) const;
    // A delay given from outside as the page keeps it (on the step grid,
    // not capped to what it sends), and as channelDelay() then gives it.
    static float keptDelay(float ms);
    static float recordDelay(float keptMs);
    // The texts the page takes from the translator when it is built: its
    // unit captions and unit label. A page built later is given those of
    // its owner's start, so that it reads as one built then.
    static QStringList builtTexts();
    void setBuiltTexts(const QStringList& texts);
    void refreshDelayEdits(int unit);
    void appendDelayEdits(QList<QWidget*>& list) const;
    void retranslateUnitLabel(bool chinese);
    void retranslateUnitCaptions();

    int delayUnit() const { return m_delayUnit; }
    // Stored delay of channel n (1..17) in ms, unrounded; 0 for other n.
    float storedDelay(int n) const;
    LineEditNum* delayEdit(int n) const;
    PushButtonChoose* circle(int n) const;
    PushButtonChoose* unitButton(int unit) const { return m_unitButtonMap.value(unit); }
    PushButtonChoose* currentUnitButton() const { return m_PUshbuttonICurrent; }
    PushButtonChoose* currentCircle() const { return m_circleCurrent; }
    Label* nameLabel(int n) const;
    Label* unitLabel() const { return m_labelUnit; }

signals:
    void evt_channelChecked(int num);
    void evt_dataChanged1(int index, float ms);

public slots:
    void on_click();
    void on_click_2();
    void on_channelChecked(int num);
    void on_LineEditChanged(float value);

private:
    void highlightUnitButton(PushButtonChoose* button);
    void highlightCircle(PushButtonChoose* button);
    void sendDelay(int n, float ms);
    // A delay the page sends: on the step grid, and no longer than its edit shows.
    static float sentDelay(float ms);

    QMap<int, PushButtonChoose*> m_circleMap;
    QMap<int, PushButtonChoose*> m_unitButtonMap;
    QList<LineEditNum*> m_delayEdits;
    int m_delayUnit = 0;
    float m_delayMs[kChannels] = {};
    PushButtonChoose* m_pushButtonCm = nullptr;
    PushButtonChoose* m_pushButtonMs = nullptr;
    PushButtonChoose* m_pushButtonIn = nullptr;
    PushButtonChoose* m_PUshbuttonICurrent = nullptr;
    Label* m_labelCm = nullptr;
    Label* m_labelMs = nullptr;
    Label* m_labelIn = nullptr;
    LineEditNum* m_lineEdits[kChannels] = {};
    PushButtonChoose* m_circles[kChannels] = {};
    Label* m_nameLabels[kChannels] = {};
    Label* m_labelUnit = nullptr;
    PushButtonChoose* m_circleCurrent = nullptr;
    Label* m_labelCar = nullptr;
    QList<Label*> m_nameLabelList;
};
