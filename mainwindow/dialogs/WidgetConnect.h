#pragma once
// Side panel of the connection controls: the whole-car link reference, the
// USB device chooser, the connect button and an output reset dialog.
#include "widgets/Widget.h"

class Combobox;
class Label;
class PushButtonConnect;

// 0 off, else the channel the whole car is aligned to: 1 front left,
// 2 front right, 3 rear left, 4 rear right.
using CONFIG_LINK_DEBUG = int;

class WidgetConnect : public Widget {
    Q_OBJECT
public:
    explicit WidgetConnect(QWidget* parent = nullptr);

    void retranslate(int language);
    void setLinkMode(int mode);
    void setLinkComboEnabled(bool on);
    void setConnectButtonEnabled(bool on);
    void setConnectStatus(bool connected);
    void fillUsbDeviceList(int count);

    Label* linkCaption() const { return m_linkCaption; }
    Combobox* linkCombo() const { return m_linkCombo; }
    Combobox* usbCombo() const { return m_usbCombo; }
    PushButtonConnect* connectButton() const { return m_connectButton; }

signals:
    void evt_linkWholeChanged(CONFIG_LINK_DEBUG value);

public slots:
    void on_ComboboxLinkIndex(int index);
    void on_ComboboxUSBIndex(int index);
    void on_resetButtonClick();
    void on_resetClear();
    void on_resetDefault();

private:
    QStringList linkItems() const;
    void sendReset(int code);

    Label* m_linkCaption = nullptr;
    Combobox* m_linkCombo = nullptr;
    Combobox* m_usbCombo = nullptr;
    PushButtonConnect* m_connectButton = nullptr;
};
