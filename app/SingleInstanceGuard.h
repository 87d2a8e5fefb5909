#pragma once
// One instance at a time, through a named shared-memory segment.
#include <QSharedMemory>
#include <QString>

class SingleInstanceGuard {
public:
    enum Result { Acquired, AnotherRunning, CreateFailed };

    explicit SingleInstanceGuard(const QString& key);
    // Tests for a running instance and, if there is none, takes the segment.
    Result acquire();

private:
    QString m_key;
    QSharedMemory m_memory;
};
