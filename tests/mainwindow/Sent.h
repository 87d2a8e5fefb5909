/*
 * Takes ownership of each record the window's two signals emit, keeping them in emission order,
 * one list per signal.
 */
#pragma once
// What a main window sent, owned by the test.
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "mainwindow/RV279_MainWindow.h"
#include <QObject>
#include <memory>
#include <vector>

struct Sent {
    std::vector<std::unique_ptr<RequestData>> requests;
    std::vector<std::unique_ptr<SystemData>> functions;

    // Call once per window, since a second connection would delete each record twice; the lambdas
    // capture this, so the struct must not move while w can emit.
    void attach(RV279_MainWindow* w)
    {
        QObject::connect(w, &RV279_MainWindow::evt_dataChanged,
                         [this](RequestData* d) { requests.emplace_back(d); });
        QObject::connect(w, &RV279_MainWindow::evt_systemFunc,
                         [this](SystemData* d, bool) { functions.emplace_back(d); });
    }
    void clear()
    {
        requests.clear();
        functions.clear();
    }
};
