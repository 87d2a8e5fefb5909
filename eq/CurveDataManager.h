#pragma once
// The process-wide registry of channel curve models and of the channel link
// groups. A band written for one channel is written to every channel linked
// with it. GUI thread only.
#include "eq/CurveInfo.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QObject>

class CurveData;
class QPaintDevice;

class CurveDataManager : public QObject {
    Q_OBJECT
public:
    static CurveDataManager* instance();

    void createChannelCurveData(int channel);
    CurveData* curveData(int channel) const { return m_channels.value(channel); }
    CurveInfo* bandInfo(int channel, int key) const;
    void updateBand(int channel, int key, const CurveInfo& info);
    void freezeBand(int channel, int key);
    void unfreezeBand(int channel, int key);

    void drawGrid(QPaintDevice* device, int channel, const QColor& lineColor,
                  const QFont& labelFont, const QColor& labelColor) const;
    void drawCurve(QPaintDevice* device, int channel, const QColor& curveColor,
                   const QColor& fillColor, bool fill, bool lightStroke = false) const;

    void setFreqType(int channel, int type);
    int freqType(int channel) const;
    // Whether the channel has the speaker type of the selected channel.
    bool sameFreqType(int channel) const;
    // The selected channel; follows the channel selection of the main window
    // and the channel strip.
    void setCurrentChannel(int channel) { m_currentChannel = channel; }
    int currentChannel() const { return m_currentChannel; }

    int linkGroup(int channel) const;
    QList<int> linkedChannels(int channel) const;
    QList<int> groupChannels(int group) const;
    int firstEmptyGroup() const;
    void setLinkGroup(int channel, int group);
    void unlinkChannel(int channel);
    void rekeyGroup(int channel);
    void unlinkPair(int a, int b);
    void clearLinkGroups();
    void copyBands(int from, int to);

private:
    CurveDataManager() = default;
    // What is left of group g after members left: two or more stay together
    // under the number of the first, one is unlinked.
    void settleRemaining(int g);

    QMap<int, QList<CurveData*>> m_linkGroups;
    QMap<int, CurveData*> m_channels;
    int m_currentChannel = 1;
};
