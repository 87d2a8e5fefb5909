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

    // How long a segment whose owner has died may take to go away.
    static constexpr int kOrphanWaitMs = 2000;

private:
    // Whether the segment attached names an owner process that no longer
    // runs. An owner it cannot tell is taken as running.
    bool ownerGone() const;

    QString m_key;
    QSharedMemory m_memory;
};
