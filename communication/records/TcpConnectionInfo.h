#pragma once

#include <QString>

// Points the TCP worker at a host; the worker deletes it once read.
struct TcpConnectionInfo {
    QString host;
    quint16 port = 0;
};
