#pragma once
// Notice shown instead of an action that needs the amplifier (factory reset,
// storing or recalling a preset) while none is connected. Nothing is sent.
#include "widgets/DialogReset.h"

class Label;
class PushButtonSystem;

class DialogNotConnected : public DialogReset {
    Q_OBJECT
public:
    DialogNotConnected(int language, bool scaled, QWidget* parent = nullptr);

    static QString noticeText(int language);
    Label* messageLabel() const { return m_message; }
    PushButtonSystem* okButton() const { return m_ok; }

private:
    Label* m_message = nullptr;
    PushButtonSystem* m_ok = nullptr;
};
