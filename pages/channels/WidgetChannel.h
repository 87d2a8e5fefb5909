/*
 * Declares the widget that holds the strips in a map keyed by channel number and tracks one of
 * them as current. The front, rear and bass slots share a single private path, which works on a
 * Pair record instead of separate code for each box. The set*Reference methods adopt a state
 * without emitting a request, while the on_currentIndex* slots also send the choice.
 */
#pragma once
// The older seven-strip set: output strips with gain per pair link, three
// pair links whose level follows a chosen reference channel (front CH1/CH2,
// rear CH3/CH4, mid-bass CH5/CH6) and a whole-car link over CH1..CH4 chosen
// outside the set.
#include "pages/channels/ConfigLinkDebug.h"
#include "widgets/Widget.h"

#include <QList>
#include <QMap>
#include <cstdint>

class Combobox;
class Label;
class WidgetChannelItem;

class WidgetChannel : public Widget {
    Q_OBJECT
public:
    static constexpr int kStripCount = 7;

    explicit WidgetChannel(QWidget* parent);
    ~WidgetChannel() override;

    // Returns null for a number outside 1 to 7.
    WidgetChannelItem* strip(int number) const { return m_strips.value(number); }
    WidgetChannelItem* currentStrip() const { return m_current; }
    // 0 means no reference; 5 stands for CH1 and 6 for CH2. The rear state uses 7 and 8, the bass
    // state 9 and 10.
    int frontState() const { return m_frontState; }
    int rearState() const { return m_rearState; }
    int bassState() const { return m_bassState; }
    Combobox* frontBox() const { return m_frontBox; }
    Combobox* rearBox() const { return m_rearBox; }
    Combobox* bassBox() const { return m_bassBox; }

    void appendGainEdits(QList<QWidget*>& widgets) const;
    void resetLinkReferences();
    void retranslate(int language);
    void setFrontLinkIndex(int index);
    void setRearLinkIndex(int index);
    void setBassLinkIndex(int index);
    void setFrontReference(int type);
    void setRearReference(int type);
    void setBassReference(int type);
    void setWholeCarLink(int type);
    void sendChannelGain(int n, float value);
    void syncLinkedGain(int k);
    void refreshLinkHighlight(int channel);
    void refreshCurrentHighlight();
    float channelGain(int n) const;
    void setChannelGain(int n, float dB);
    uint8_t channelMute(int n) const;
    void setChannelMute(int n, uint8_t value);
    uint8_t channelPhase(int n) const;
    void setChannelPhase(int n, uint8_t value);

signals:
    void evt_channelChecked(int num);

public slots:
    void on_valueChanged(float value);
    void on_channelChecked(int num);
    void on_carChecked(int num);
    void on_currentIndexFront(int num);
    void on_currentIndexMiddle(int num);
    void on_currentIndexBehind(int num);
    void on_linkWholeChanged(CONFIG_LINK_DEBUG value);
    void on_allEnable(bool flag);
    void on_passChanged();

private:
    // A short-lived description of one channel pair, returned by value from pair().
    struct Pair {
        int first;
        int second;
        // State code for the first channel; the second channel's code is one higher.
        int firstCode;
        // Points at the widget's own state member, so writing through a Pair copy changes the
        // widget.
        int* state;
        int moduleId;
        bool followsWholeCar;
        const char* name;
    };
    Pair pair(int which);
    void gainOf(int k, float v);
    void pairIndexChanged(int which, int index);
    void adoptReference(int which, int type);
    void selectStrip(int number);
    // Copies the EQ-pass state of strip from to strip to through its panel.
    void copyEqPass(WidgetChannelItem* to, int value);
    void propagateEqPass(int value);
    static QStringList referenceTexts(int first);

    // Keys run from 1 to 7. The strips are Qt children of this widget, which deletes them; the map
    // does not.
    QMap<int, WidgetChannelItem*> m_strips;
    // Set to strip 1 in the constructor and not null after that.
    WidgetChannelItem* m_current = nullptr;
    Label* m_frontLabel = nullptr;
    Label* m_rearLabel = nullptr;
    Label* m_bassLabel = nullptr;
    Combobox* m_frontBox = nullptr;
    Combobox* m_rearBox = nullptr;
    Combobox* m_bassBox = nullptr;
    int m_frontState = 0;
    int m_rearState = 0;
    int m_bassState = 0;
};
