#pragma once
// The row of seventeen channel strips: layout per view, selection, channel
// gain per link group, the solo logic with the remembered mutes, channel
// links and bridging with their tables, and the per-channel setters and
// getters through which the main window mirrors the amplifier.
#include "pages/channels/BridgeFlags.h"
#include "pages/channels/BridgeMaskTable.h"
#include "pages/channels/InputFreeLinkData.h"
#include "pages/channels/LinkGroupSnapshot.h"
#include "pages/channels/LinkMaskTable.h"
#include "widgets/Widget.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <cstdint>

class PushButtonSwitch;
class QTimer;
class WidgetChannelItem_2;

class WidgetChannel_2 : public Widget {
    Q_OBJECT
public:
    static constexpr int kStripCount = 17;

    explicit WidgetChannel_2(QWidget* parent);
    ~WidgetChannel_2() override;

    WidgetChannelItem_2* strip(int channel) const { return m_strips.value(channel); }
    WidgetChannelItem_2* currentStrip() const { return m_current; }
    int currentChannel() const;
    bool isMuteTracking() const { return m_muteTracking; }
    int savedMute(int channel) const;

    void setChannelGain(int channel, float dB);
    void setChannelMute(int channel, uint8_t value);
    void setChannelPhase(int channel, uint8_t value);
    void setChannelFreqType(int channel, int type);
    void clickSolo(int channel, bool on);
    float channelGain(int channel) const;
    uint8_t channelMute(int channel) const;
    uint8_t channelPhase(int channel) const;
    int channelFreqType(int channel) const;
    uint8_t channelSolo(int channel) const;
    void retranslate(int language);
    void appendFocusWidgets(QList<QWidget*>& widgets) const;
    void setEqPassSwitch(int channel, PushButtonSwitch* sw);
    void sendChannelDB(int channel, float dB);

    // Links and bridging.
    void sendLinkTable();
    void setLinkMasks(const LinkMaskTable& table);
    LinkMaskTable linkMasks() const { return m_linkMasks; }
    InputFreeLinkData inputLinkData() const { return m_inputLinks; }
    BridgeMaskTable bridgeMasks() const { return m_bridgeMasks; }
    void linkPairs(int unused);
    void clearLinks();
    void refreshLinkHighlight();
    // The strips of channel's link group look linked, selected (when given)
    // looks selected, the others plain.
    void highlightLinkGroup(int channel, WidgetChannelItem_2* selected = nullptr);
    void applyBridge(const BridgeFlags& flags);
    void sendBridgeTable(const BridgeFlags& flags);
    void setInputFreeLinkData(const InputFreeLinkData& data);
    void setBridgeMasks(const BridgeMaskTable& table);
    // All link groups of the curve engine, and putting them back.
    LinkGroupSnapshot linkGroupSnapshot() const { return LinkGroupSnapshot::take(); }
    void restoreLinkGroups(const LinkGroupSnapshot& snapshot);

signals:
    void evt_Cannel_Link(int num);
    void evt_channelChecked(int num);
    void evt_freqTypeChanged(int index, int value);
    void evt_channelChecked1(int num);
    void evt_linkChanged(int value);
    // A gain the user set on a strip, for each strip that now shows it.
    void evt_gainSet(int channel, float dB);

public slots:
    void on_SynChMute(int index, int temp);
    void on_valueChanged(float value);
    void on_solotenable();
    void on_channelChecked(int num);
    void on_carChecked(int num);
    void on_linkChanged(int value);
    void on_freqTypeChanged(int index, int value);
    void on_bridgeChanged();
    void on_passChanged();
    void on_soloValueChanged();
    void on_valueChanged1(int num, float value);
    void setInputAndOutput(bool flag);
    void hideOrShowChannel();

private:
    void select(WidgetChannelItem_2* strip);
    // Leaves a solo without sending: tracking again, mute switches enabled.
    void endSoloQuietly();
    // Regrouping by a mask table: every set bit k other than the entry's own
    // joins the entry's group; the entry joins it when it has more than one bit.
    void regroupEntry(int entry, quint32 mask, int bits);

    QMap<int, WidgetChannelItem_2*> m_strips;
    QList<WidgetChannelItem_2*> m_stripList;
    QTimer* m_soloTimer = nullptr;
    WidgetChannelItem_2* m_current = nullptr;
    bool m_muteTracking = true;
    int m_savedMutes[kStripCount] = {};
    LinkMaskTable m_linkMasks;
    InputFreeLinkData m_inputLinks;
    BridgeMaskTable m_bridgeMasks;
};
