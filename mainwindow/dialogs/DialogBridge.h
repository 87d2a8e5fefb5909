#pragma once
// Bridges pairs of output channels (CH1/CH2 .. CH7/CH8), at most one pair
// at a time, and only a pair whose channels share a frequency type. The
// dialog sends nothing: its owner stores the pair states once confirmed.
#include "widgets/Dialog.h"

#include <QList>
#include <functional>

class Label;
class PushButtonSwitch;

class DialogBridge : public Dialog {
    Q_OBJECT
public:
    static constexpr int kPairCount = 4;
    // Frequency-type list index of an output channel 1..8.
    using FreqTypeLookup = std::function<int(int channel)>;

    // pairStates: the stored states of pairs 1..4 (missing entries: off).
    // freqType: read when a switch is clicked; without one every channel has
    // the start-up type.
    explicit DialogBridge(QWidget* parent = nullptr, const QList<int>& pairStates = {},
                          FreqTypeLookup freqType = {});

    void setupFrame(const QString& title, int x, int y, int w, int h);
    // 1 bridged, 0 not, for pair 1..4; 0 for any other pair.
    int pairState(int pair) const;
    PushButtonSwitch* pairSwitch(int pair) const;
    QList<Label*> labels() const { return m_labels; }

public slots:
    void on_Ch1SwitchChanged();
    void on_Ch3SwitchChanged();
    void on_Ch5SwitchChanged();
    void on_Ch7SwitchChanged();

private:
    void pairChanged(int pair);

    PushButtonSwitch* m_switches[kPairCount] = {};
    int m_states[kPairCount] = {};
    QList<Label*> m_labels;
    FreqTypeLookup m_freqType;
};
