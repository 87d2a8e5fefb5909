/*
 * Loads a firmware file into memory and finds the code and constant data inside it. Loading only
 * checks size and readability; validate() must then return Valid before the lengths and start
 * offsets are used. Those offsets count from the start of the file, so they can be passed on to
 * block(), which cuts out pieces of fixed size.
 */
#include "device/FirmwarePackage.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

namespace {
const char kMagic[4] = {0x4D, 0x56, 0x4F, 0x12};
const int kHeaderSize = 5;      // magic and package count
const int kPackageHead = 5;     // type and 32-bit length
const int kBootCodeWord = 0xE0; // offsets within the code image
const int kFlagOffset = 0xFF;

// Checks no bounds: the caller must know that four bytes exist from this offset.
quint32 u32At(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
}

FirmwarePackage::LoadStatus FirmwarePackage::load(const QString &path)
{
    // Clearing first means a failed load leaves nothing loaded, not the previous file.
    clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return LoadUnreadable;
    if (file.size() > kMaxFileSize) {
        qDebug() << "file error:file size > 8MB";
        return LoadTooLarge;
    }
    const qint64 size = file.size();
    qDebug().noquote() << QString::asprintf("filesize=%d", int(size));
    // Asking for one byte over the limit lets the size comparison notice a file that grew after
    // size() was taken, even one that was exactly at the limit.
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() != size || bytes.size() > kMaxFileSize)
        return LoadUnreadable;
    setBytes(bytes);
    qDebug() << "Open File OK!";
    qDebug().noquote() << QString::asprintf("File Size:0x%06XH", unsigned(size));
    if (size >= 4)
        qDebug().noquote() << QString::asprintf("FileCrc:0x%02X%02XH", quint8(bytes.at(size - 3)),
                                                quint8(bytes.at(size - 4)));
    return LoadOk;
}

void FirmwarePackage::setBytes(const QByteArray &bytes)
{
    clear();
    m_bytes = bytes.left(kMaxFileSize);
}

void FirmwarePackage::clear()
{
    *this = FirmwarePackage();
}

FirmwarePackage::Check FirmwarePackage::validate()
{
    // A repeated call must not keep earlier results. The constant-data fields are filled during
    // the walk, before the outcome is known, so they count only on Valid.
    m_codeLength = m_constLength = m_constWord = 0;
    m_flagByte = 0;
    m_codeImageLength = m_codeStart = m_constStart = 0;
    if (m_bytes.isEmpty()) {
        qDebug() << "Please open code file";
        return NotLoaded;
    }
    const qint64 size = m_bytes.size();
    // The size test also guarantees that the count byte at offset 4 exists.
    if (size < kHeaderSize || m_bytes.left(4) != QByteArray(kMagic, 4)) {
        qDebug() << "code file errror";
        return BadMagic;
    }
    const int count = quint8(m_bytes.at(4));
    qint64 at = kHeaderSize;
    bool haveCode = false;
    qint64 codePackage = 0, codeBody = 0;
    for (int i = 0; i < count; ++i) {
        // The five head bytes must fit before type and length are read from them.
        if (at + kPackageHead > size) {
            qDebug() << "package beyond file end" << i;
            return PackageOutside;
        }
        const quint8 type = quint8(m_bytes.at(at));
        const qint64 length = u32At(m_bytes, at + 1);
        // The sum is 64-bit, so a length near 4 GB cannot wrap. With 20 bytes loaded and a package
        // at 5, length 10 ends at 20 and passes; 11 fails.
        if (at + kPackageHead + length > size) {
            qDebug() << "package beyond file end" << i;
            return PackageOutside;
        }
        switch (type) {
        case 1: qDebug() << "01 pkg"; break;
        case 2: qDebug() << "02 pkg"; break;
        case 3: qDebug() << "03 pkg"; break;
        case 4: qDebug() << "04 pkg"; break;
        default: qDebug() << "other pkg"; break;
        }
        // A later package of the same type replaces an earlier one. A type 4 body under four bytes
        // has no room for its leading word and is passed over.
        if (type == 2) {
            haveCode = true;
            codePackage = at;
            codeBody = length;
        } else if (type == 4 && length >= 4) {
            m_constWord = u32At(m_bytes, at + kPackageHead);
            m_constLength = quint32(length - 4);
            m_constStart = at + kPackageHead + 4;
        }
        at += kPackageHead + length;
    }
    // The first four body bytes are not part of the image. For a package at 5 with body 69636, the
    // image is 69632 bytes from offset 14, leaving 4096 to send from 65550.
    const qint64 imageLength = haveCode ? codeBody - 4 : 0;
    // This must precede the reads at 0xE0 and 0xFF, which a longer image is sure to contain. A
    // body under four bytes gives a negative length and ends here too.
    if (imageLength <= kCodeSkip) {
        qDebug().noquote() << QString::asprintf("code_len %d\n", int(imageLength));
        m_constLength = m_constWord = 0;
        m_constStart = 0;
        return CodeTooShort;
    }
    const qint64 image = codePackage + kPackageHead + 4;
    if (u32At(m_bytes, image + kBootCodeWord) == kNoBootCode) {
        qDebug() << "boot_code_len error\n";
        m_constLength = m_constWord = 0;
        m_constStart = 0;
        return BootCodeMissing;
    }
    m_codeImageLength = imageLength;
    m_codeLength = quint32(imageLength - kCodeSkip);
    m_codeStart = image + kCodeSkip;
    m_flagByte = quint8(m_bytes.at(image + kFlagOffset));
    return Valid;
}

QString FirmwarePackage::checkText(Check check)
{
    switch (check) {
    case Valid: return QStringLiteral("valid");
    case NotLoaded: return QStringLiteral("no package loaded");
    case BadMagic: return QStringLiteral("not a firmware package");
    case PackageOutside: return QStringLiteral("package runs past the file end");
    case BootCodeMissing: return QStringLiteral("boot code length missing");
    case CodeTooShort: return QStringLiteral("no code image to send");
    }
    // Reached only by a value outside the enum.
    return QString();
}

// With 5000 bytes loaded, block(4096) copies 904 and leaves 3192 zeros; a start outside the data
// gives a block of zeros.
QByteArray FirmwarePackage::block(qint64 start) const
{
    QByteArray out(kBlockSize, '\0');
    if (start >= 0 && start < m_bytes.size()) {
        const qint64 n = qMin<qint64>(kBlockSize, m_bytes.size() - start);
        std::copy(m_bytes.constData() + start, m_bytes.constData() + start + n, out.data());
    }
    return out;
}
