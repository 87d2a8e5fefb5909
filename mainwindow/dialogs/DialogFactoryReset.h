#pragma once
// Asks before the amplifier is reset to its factory settings; Cancel is the
// default. Without a connected amplifier the dialog is only a notice saying
// so, and confirming it resets and sends nothing.
#include "widgets/DialogReset.h"

struct RequestData;
struct SystemData;
class Label;
class PushButtonSystem;

class DialogFactoryReset : public DialogReset {
    Q_OBJECT
public:
    // Full re-read after a reset in the output view, once the amplifier has
    // settled.
    static constexpr int kRereadDelayMs = 2500;

    DialogFactoryReset(int language, bool scaled, bool connected, QWidget* parent = nullptr);

    bool isNotice() const { return !m_connected; }
    PushButtonSystem* okButton() const { return m_ok; }
    PushButtonSystem* cancelButton() const { return m_cancel; }
    Label* warningLabel() const { return m_warning; }
    Label* messageLabel() const { return m_message; }
    // The full re-read request the owner sends kRereadDelayMs after a reset.
    static SystemData* rereadAllRequest();

signals:
    // Emitted in this order once the reset is confirmed; in the input view
    // evt_systemFunc (the pass-setting read) follows the reset request at
    // once, in the output view evt_rereadAllPending asks the owner for the
    // delayed full re-read.
    void evt_delay5s_sendMian_Valume();
    void evt_tUI(SystemData* data);
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
    void evt_rereadAllPending(int delayMs);
    void evt_resetUI();
    void evt_Factory_Reset_Deal_Ui();

private slots:
    void on_okClicked();

private:
    bool m_connected = false;
    Label* m_warning = nullptr;
    Label* m_message = nullptr;
    PushButtonSystem* m_ok = nullptr;
    PushButtonSystem* m_cancel = nullptr;
};
