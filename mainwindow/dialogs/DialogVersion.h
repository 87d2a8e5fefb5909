#pragma once
// Shows the amplifier's firmware version or the program's own version. The
// amplifier's text is shown as plain text.
#include "widgets/DialogReset.h"

class Label;

class DialogVersion : public DialogReset {
    Q_OBJECT
public:
    enum Kind { Firmware, Software };

    DialogVersion(Kind kind, const QString& firmwareText, int language, bool scaled, QWidget* parent = nullptr);

    // The Software_Version of the program's description.
    static QString softwareVersionText();
    Label* versionLabel() const { return m_label; }

private:
    Label* m_label = nullptr;
};
