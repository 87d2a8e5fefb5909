#pragma once
// What the strip sets ask of the EQ panel that owns a channel's EQ-pass
// switch when they carry EQ pass to the other members of a link group.
class QObject;

class EqPassPanel {
public:
    // Shows value (0 off, 1 on) on the switch and writes it to the
    // amplifier; false, and nothing written, for any other value.
    virtual bool writeEqPass(int value) = 0;

    // The panel that owns an EQ-pass switch, or null when the switch has none.
    static EqPassPanel* owning(const QObject* eqPassSwitch);

protected:
    ~EqPassPanel() = default;
};
