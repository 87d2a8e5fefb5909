#pragma once
// The device link's part of start-up and shutdown: both managers created in
// order, wired to each other and to the main window, and taken down so that
// nothing calls a manager that is gone.
class QObject;

class DeviceLinkStartup {
public:
    // Creates the communication manager with the USB HID transport, then the
    // device manager with its thread, and connects the two (queued).
    static void start();
    // Connects the window's requests to the device manager and its replies
    // and results back to the window (queued). A connection is made only when
    // the window has that signal or slot; returns how many were made.
    static int wireWindow(QObject* window);
    // Ends the heartbeat and the device thread, then deletes the communication
    // manager (its thread and the HID loops) and the device manager.
    static void shutdown();
};
