// The title bar's automatic noise-threshold measurement.
#include "mainwindow/WidgetTitle_2.h"

#include "mainwindow/dialogs/DialogNoise.h"
#include "mainwindow/dialogs/DialogRequests.h"
#include "widgets/Label.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kNoiseAutoWaitMs = 1000;
constexpr int kWaitSliceMs = 50;

// Lets the amplifier's replies in for ms, in short slices. False as soon as
// the bar or the dialog is gone: the measurement then has no one to report to.
bool waitWhileBothExist(int ms, const QPointer<WidgetTitle_2>& bar, const QPointer<DialogNoise>& dialog)
{
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        if (!bar || !dialog)
            return false;
        QEventLoop slice;
        QTimer::singleShot(int(qMin<qint64>(left, kWaitSliceMs)), &slice, &QEventLoop::quit);
        slice.exec();
    }
    return bar && dialog;
}
}  // namespace

void WidgetTitle_2::on_noiseAuto()
{
    QPointer<DialogNoise> dialog = qobject_cast<DialogNoise*>(sender());
    if (!dialog)
        return;
    const QPointer<WidgetTitle_2> self(this);
    dialog->failureLabel()->hide();
    m_noiseAutoAck = false;
    emit evt_dataChanged(DialogRequests::noiseAuto());
    // The window sets the flag when the amplifier acknowledges the command.
    if (!waitWhileBothExist(kNoiseAutoWaitMs, self, dialog))
        return;
    if (!m_noiseAutoAck) {
        dialog->failureLabel()->show();
        return;
    }
    emit evt_dataChanged(DialogRequests::noiseThresholdRead());
    qDebug() << "on_action_11Get";
    if (!waitWhileBothExist(kNoiseAutoWaitMs, self, dialog))
        return;
    const float threshold = DialogRequests::oneDecimal(m_noiseAutoThreshold);
    emit evt_dataChanged(DialogRequests::noiseThresholdWrite(threshold));
    qDebug() << "on_action_11Set = " << threshold;
}
