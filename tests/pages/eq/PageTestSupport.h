#pragma once
// What the page tests share: the style sheets and device description the
// pages read at construction, and a sink that takes the records a page emits.
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/StyleSheetMap.h"
#include "tests/support/NewModal.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QObject>
#include <QPointer>
#include <QElapsedTimer>
#include <QLabel>
#include <cstring>
#include <memory>
#include <vector>

inline void initPageEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/64.xml"));
    loadStyleSheets();
}

// Owns every record it receives, with the time it came.
class RecordSink : public QObject {
    Q_OBJECT
public:
    RecordSink() { m_clock.start(); }

    struct Request {
        std::unique_ptr<RequestData> data;
        qint64 atMs;
    };
    struct System {
        std::unique_ptr<SystemData> data;
        qint64 atMs;
        bool isResult;
    };
    std::vector<Request> requests;
    std::vector<System> systems;

    int count() const { return int(requests.size()); }
    const RequestData& at(int i) const { return *requests.at(i).data; }
    void clear()
    {
        requests.clear();
        systems.clear();
    }
    void restartClock() { m_clock.restart(); }
    float payloadFloat(int i, int offset = 0) const
    {
        float v;
        std::memcpy(&v, at(i).payload + offset, sizeof v);
        return v;
    }

public slots:
    void take(RequestData* data) { requests.push_back({std::unique_ptr<RequestData>(data), m_clock.elapsed()}); }
    void takeSystem(SystemData* data, bool) { systems.push_back({std::unique_ptr<SystemData>(data), m_clock.elapsed(), false}); }
    void takeResult(SystemData* data) { systems.push_back({std::unique_ptr<SystemData>(data), m_clock.elapsed(), true}); }

private:
    QElapsedTimer m_clock;
};

// Once a modal dialog comes up after arm() (one up before is never taken),
// clicks its button of that object name (or, for an empty name, closes it
// with its title bar's close button) and records the dialog's size and
// texts. A named button picks the dialog too: a new one without it is not the
// one awaited.
struct DialogClicker {
    QString title;
    QSize size;
    QStringList texts;
    bool seen = false;

    ~DialogClicker() { delete m_waiter; }

    void arm(const QString& buttonName)
    {
        const auto holdsButton = [buttonName](QDialog* d) {
            return buttonName.isEmpty() || d->findChild<QPushButton*>(buttonName);
        };
        const QString awaited = buttonName.isEmpty() ? QString("a modal dialog")
                                                     : QString("a modal dialog with button %1").arg(buttonName);
        m_waiter = NewModal::answer(nullptr, awaited, holdsButton, [this, buttonName](QDialog* dialog) {
            seen = true;
            size = dialog->size();
            for (QLabel* l : dialog->findChildren<QLabel*>())
                texts << l->text();
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                texts << b->text();
            if (buttonName.isEmpty())
                dialog->reject();
            else
                dialog->findChild<QPushButton*>(buttonName)->click();
        });
    }

private:
    // Dies with the clicker: one whose dialog never came must not answer the
    // next test's.
    QPointer<QTimer> m_waiter;
};
