#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One system operation sent to the device executor, or one result sent back.
// A new record is zero-filled. Each SystemFunction / SystemResult code uses
// only the members its description names.
//
// Ownership: path and item belong to the record and are freed with it. data
// (the mode-file image of a save request) is freed with the record too; the
// executor may free it earlier with releaseData() once the file is written.
// Blocks set directly (not through the setters) must come from new[].
struct SystemData {
    qint32 tag = 0;       // sender's mark; nothing reads it
    qint32 type = 0;      // SystemFunction on a request, SystemResult on a result
    qint32 reserved = 0;  // always 0

    // first place
    qint32 value = 0;         // device index, ConnectResult, percent, status, source index
    quint8 index = 0;         // channel number ...
    quint8* item = nullptr;   // ... and the copy of its record or name
    qint32 itemSize = 0;
    char* path = nullptr;     // zero-terminated UTF-8 file path
    // second place
    union {
        qint32 i;
        float f;
    } value2 = {0};
    quint8* data = nullptr;   // data block (mode-file image of a save request)
    qint32 dataSize = 0;
    // third place
    quint8 flag = 0;          // source switch value

    SystemData() = default;
    SystemData(const SystemData&) = delete;
    SystemData& operator=(const SystemData&) = delete;
    ~SystemData();

    void setPath(const QString& filePath);
    QString pathText() const;
    void setItem(const void* source, int n);
    void setData(const void* source, int n);
    void releaseData();
};

Q_DECLARE_METATYPE(SystemData*)
