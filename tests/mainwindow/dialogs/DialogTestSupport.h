#pragma once
// Helpers of the dialog tests: the resources as the program loads them, a
// sink that owns the records a dialog emits, a closer for modal boxes, and
// the places of a dialog's widgets.
#include "communication/records/RequestData.h"
#include "communication/records/SystemData.h"
#include "tests/support/NewModal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace DialogTestSupport {
// Style sheets and the XML description, once per process.
void loadResources();
// Installs english2.qm (language 0) or Russian.qm (2) alone; any other
// value removes both.
void useLanguage(int language);
// A widget of a dialog or panel by a short description:
//   ""                the root itself
//   "title"           a dialog's title label
//   "text:A|B"        the first label or button (at any depth) showing A or B
//   "Class#n"         the n-th direct child of exactly that class
//   "Class#n/Class#m" the same, inside the widget found by the first part
QWidget* findWidget(QWidget* root, const QString& locator);

// Where a widget sits and which sheet of the store it wears.
struct Place {
    QString widget;  // as for findWidget
    QRect at;        // at the design size (the root: its size); empty: not checked
    QString sheet;   // name in the style store; empty: not checked
    QRect large;     // in the large form when it is not simply doubled
};
// Every difference between the widgets and their places, one line each; in
// the large form each place is doubled unless it gives its own.
QStringList misplaced(QWidget* root, const QList<Place>& places, bool large);
}

// Owns every record it receives, in arrival order.
class RecordSink : public QObject {
    Q_OBJECT
public:
    std::vector<std::unique_ptr<RequestData>> requests;
    std::vector<std::unique_ptr<SystemData>> systems;
    QStringList order;  // "data", "system" and the names given to note()

    int count() const { return int(requests.size()); }
    RequestData* at(int i) const { return requests.at(size_t(i)).get(); }
    RequestData* last() const { return requests.empty() ? nullptr : requests.back().get(); }
    static float floatOf(const RequestData* r)
    {
        float v;
        std::memcpy(&v, r->payload, 4);
        return v;
    }

public slots:
    void take(RequestData* data)
    {
        requests.emplace_back(data);
        order << QStringLiteral("data");
    }
    void takeSystem(SystemData* data, bool = false)
    {
        systems.emplace_back(data);
        order << QStringLiteral("system");
    }
    void note(const QString& what) { order << what; }
};

// Runs act on each modal dialog that comes up while it lives; one already up
// when it is made (the dialog whose button opens the awaited one) is never
// acted on. A dialog that is still up half a second after act (a file dialog
// that took its accept before it had read its folder) gets act once more.
class ModalAction : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryMs = 500;

    explicit ModalAction(std::function<void(QDialog*)> act) : m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QDialog* d = m_upBefore.newOne();
            // A guarded pointer: the next dialog may be built where the last
            // one lay (both on the stack of a static getter), and must count.
            if (!d || (d == m_last.data() && m_since.elapsed() < kRetryMs))
                return;
            if (d != m_last.data())
                ++seen;
            m_last = d;
            m_since.start();
            m_act(d);
        });
        m_timer.start(10);
    }
    int seen = 0;

private:
    std::function<void(QDialog*)> m_act;
    NewModal::UpBefore m_upBefore;
    QPointer<QDialog> m_last;
    QElapsedTimer m_since;
    QTimer m_timer;
};
