#pragma once

#include "tests/support/SimulatedHidEndpoint.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSet>

// The amplifier's boot loader behind a simulated HID interface (usage page
// 0xFF00, usage 0xAA55). Every 257-byte output report is logged. Commands
// are recognised by their leading text: "cxxx" (query), "codedata",
// "constdat" (a phase starts), "upinfo" (finish); in a phase every 16 data
// reports make one 4096-byte block, after which one input report is due
// whose byte 8 is 'U' (accepted) or 'N' (refused). The query's reply says
// which phases are wanted in bytes 8 and 9. A GET_REPORT with no reply due
// fails. Replies keep the command's bytes elsewhere, as the real one echoes.
//
//   auto boot = std::make_shared<SimulatedBootLoader>();
//   hid->plug(boot, 0x5555, 0x1235, 0xFF00, 0xAA55);
class SimulatedBootLoader : public SimulatedHidEndpoint {
public:
    static constexpr int REPORT_SIZE = 257;

    enum Kind { Query, CodeStart, ConstStart, Data, Finish, Other };
    struct Report {
        Kind kind;
        QByteArray data;  // the 256 data bytes
    };

    void setWanted(bool code, bool constant);
    void refuseBlocks(const QSet<int>& blockNumbers);  // counted over both phases
    // The next GET_REPORT calls fail this many times before a reply comes.
    void setNotReady(int count);
    void setSilent(bool silent);  // never answers
    // Output reports after the first count fail, as on a vanished device.
    void failWritesAfter(int count);

    QList<Report> reports() const;
    QList<Kind> kinds() const;
    QByteArray code() const;      // data received in the code phase
    QByteArray constant() const;  // data received in the constant phase
    int blocks() const;
    QByteArray finishFlag() const;  // bytes 8..9 of "upinfo"
    int featureReportCount() const;

    int outputReport(const quint8* data, int length) override;
    int getInputReport(quint8* data, int length) override;
    int featureReport(const quint8* data, int length) override;

private:
    void replyWith(quint8 byte8, quint8 byte9, const QByteArray& base);

    mutable QMutex m_mutex;
    bool m_wantCode = true;
    bool m_wantConst = true;
    bool m_silent = false;
    int m_notReady = 0;
    QSet<int> m_refuse;
    QList<Report> m_reports;
    Kind m_phase = Other;
    int m_dataInBlock = 0;
    int m_blocks = 0;
    QByteArray m_code;
    QByteArray m_const;
    QByteArray m_finish;
    QList<QByteArray> m_pending;
    int m_features = 0;
    int m_writeLimit = -1;
};
