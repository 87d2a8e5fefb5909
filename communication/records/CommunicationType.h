#pragma once

// Transport selector of CommunicationManager::selectCommunication.
// Serial and Bluetooth LE share 4: the serial worker, made last, is the one kept.
enum CommunicationType : int {
    COMMUNICATION_TYPE_NONE = 0,
    COMMUNICATION_TYPE_USB_HID = 2,
    COMMUNICATION_TYPE_SERIAL = 4,
    COMMUNICATION_TYPE_BLE = 4,
    COMMUNICATION_TYPE_TCP = 5
};
