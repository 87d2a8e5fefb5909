#pragma once

#include <QByteArray>
#include <QString>

// A boot-loader firmware package (".fw"): magic, package count, packages of
// {type, length, body}; the code package (type 2) and the constant-data
// package (type 4) are what the boot loader takes. The whole package is
// checked here, before anything asks the amplifier to restart.
class FirmwarePackage
{
public:
    static constexpr int kMaxFileSize = 8388608;
    static constexpr int kBlockSize = 4096;
    static constexpr int kCodeSkip = 65536;   // image bytes the boot loader already holds
    static constexpr quint32 kNoBootCode = 0xFFFFFFFFu;

    enum LoadStatus { LoadOk, LoadUnreadable, LoadTooLarge };
    enum Check {
        Valid,
        NotLoaded,
        BadMagic,
        PackageOutside,   // a package runs past the loaded bytes
        BootCodeMissing,  // word at image offset 0xE0 is 0xFFFFFFFF
        CodeTooShort      // no code package, or its image is 65536 bytes or less
    };

    LoadStatus load(const QString &path);
    void setBytes(const QByteArray &bytes);
    void clear();
    bool isLoaded() const { return !m_bytes.isEmpty(); }
    const QByteArray &bytes() const { return m_bytes; }

    // Walks the packages; on Valid the fields below are set. The log lines
    // name each package and each fault.
    Check validate();
    static QString checkText(Check check);

    quint32 codeLength() const { return m_codeLength; }      // C
    quint32 constLength() const { return m_constLength; }    // K
    quint32 constWord() const { return m_constWord; }        // W
    quint8 flagByte() const { return m_flagByte; }
    qint64 codeImageLength() const { return m_codeImageLength; }
    qint64 codeStart() const { return m_codeStart; }
    qint64 constStart() const { return m_constStart; }

    // Number of 4096-byte blocks that carry length bytes (a partial last
    // block goes as a full one).
    static int blockCount(quint32 length) { return int((length + kBlockSize - 1) / kBlockSize); }
    // The 4096 bytes from start: what follows in the file fills a partial
    // block, zeros past the file's end.
    QByteArray block(qint64 start) const;

private:
    QByteArray m_bytes;
    quint32 m_codeLength = 0;
    quint32 m_constLength = 0;
    quint32 m_constWord = 0;
    quint8 m_flagByte = 0;
    qint64 m_codeImageLength = 0;
    qint64 m_codeStart = 0;
    qint64 m_constStart = 0;
};
