// The title bar's bridge button: the dialog, and the pairs it confirms.
#include "mainwindow/WidgetTitle_2.h"

#include "config/StyleSheetMap.h"
#include "eq/ChannelFreqTypeIndex.h"
#include "mainwindow/dialogs/DialogBridge.h"
#include "pages/channels/BridgeFlags.h"
#include "widgets/PushButtonSystem.h"

#include <QDebug>

// The dialog works on a copy of the pair states. g_bridgeFlags is written only after it is
// accepted, so cancelling leaves every pair as it was.
void WidgetTitle_2::on_pushbuttonBridgeClick()
{
    qDebug() << "桥接";
    QList<int> states;
    for (int pair = 0; pair < kBridgePairCount; ++pair)
        states << g_bridgeFlags.pairs[pair];
    // Channels bridge only when they share a frequency type (the strips' table).
    DialogBridge dialog(this, states, [](int channel) {
        // Channels count from 1 and the table from 0, so channel 1 reads entry 0. A number outside
        // the table gets kFreqTypeIndexFull instead of reading past its ends.
        return (channel >= 1 && channel <= kChannelFreqTypeCount) ? ChannelFreqTypeIndex[channel - 1]
                                                                 : kFreqTypeIndexFull;
    });
    auto* ok = new PushButtonSystem(&dialog);
    PushButtonSystem::setup(ok, tr("确认"), 200, 168, 62, 20, StyleSheetMap["WidgetDlgButton"]);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new PushButtonSystem(&dialog);
    PushButtonSystem::setup(cancel, tr("取消"), 351, 168, 62, 20, StyleSheetMap["WidgetDlgButton"]);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.setupFrame(tr("  桥接"), 354, 166, 613, 232);
    if (dialog.exec() != QDialog::Accepted) {
        qDebug() << "取消";
        return;
    }
    // pairState() also counts from 1: pairs[0] takes pairState(1).
    for (int pair = 0; pair < kBridgePairCount; ++pair)
        g_bridgeFlags.pairs[pair] = dialog.pairState(pair + 1);
    // Sent after the whole loop, so a directly connected listener reads a complete set.
    emit evt_bridgeChanged();
    qDebug() << "确定";
}
