#include "device/ModeFileTransfer.h"

#include "communication/records/SystemData.h"
#include "communication/records/SystemResult.h"
#include "device/protocol/ModeFile.h"
#include "device/protocol/ModuleId.h"
#include "device/TransferFile.h"
#include "device/TransferHost.h"
#include "device/TransferRequest.h"

#include <QDebug>

namespace {
SystemData* result(int type)
{
    auto* r = new SystemData;
    r->type = type;
    return r;
}
}

bool ModeFileTransfer::saveModeFile(SystemData* request)
{
    const QString path = request->pathText();
    qDebug() << "save path" << path;
    // The main window builds a full image; anything shorter is padded so
    // the file always has the mode-file size.
    const QByteArray image = ModeFile(request->data
                                          ? QByteArray(reinterpret_cast<const char*>(request->data),
                                                       qMax(0, request->dataSize))
                                          : QByteArray())
                                 .image();
    const bool ok = request->data && TransferFile::writeFile(path, image);
    qDebug() << "size" << ModeFile::kSize;
    request->releaseData();
    if (!ok) {
        qWarning() << "save mode file failed" << path;
        SystemData* r = result(RESULT_MODE_FILE_SAVE_FAILED);
        r->setPath(path);
        m_host->transferResult(r);
    }
    return ok;
}

void ModeFileTransfer::loadModeFile(const QString& path, bool send)
{
    // The built-in file is for pages that hold no amplifier's values yet. A
    // connect under way may fail, and if it succeeds its full read comes
    // behind these results and covers them.
    if (!send && m_host->transferConnected())
        return;
    if (!parseFileData(path) || !send)
        return;
    if (!m_host->transferConnected()) {
        // Queued, the upload would wait for a connect the user made to read
        // the amplifier, and overwrite it then.
        qDebug() << "mode file shown, not sent: no amplifier connected" << path;
        emitNotSent(path);
        return;
    }
    if (m_active) {
        // Its size word among the chunks under way would leave the amplifier
        // holding neither file: it goes once this upload has ended.
        qDebug() << "mode file waits for the upload under way" << path;
        m_waiting.append(path);
        return;
    }
    uploadModeFile(path);
}

bool ModeFileTransfer::parseFileData(const QString& path)
{
    qDebug() << "parseFileData" << path;
    QByteArray bytes;
    if (!TransferFile::readFile(path, ModeFile::kSize, &bytes))
        bytes.clear();
    const ModeFile file(bytes);
    if (!ModeFile::passesLoadCheck(file.image())) {
        qDebug() << " USER_CODE != m_USER_CODE-----------------and return---------------";
        return false;
    }
    // A NaN or an infinity would reach the pages and the amplifier, which
    // refuses the same values in its own records.
    if (!file.valuesFinite()) {
        qWarning() << "parseFileData refused: a value is not a finite number" << path;
        SystemData* r = result(RESULT_MODE_FILE_REFUSED);
        r->setPath(path);
        m_host->transferResult(r);
        return false;
    }
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        SystemData* r = result(RESULT_CHANNEL_DATA);
        r->index = quint8(ch);
        const QByteArray record = file.channelRecord(ch);
        r->setItem(record.constData(), record.size());
        m_host->transferResult(r);
    }
    for (int i = 0; i < ModeFile::kSourceCount; ++i) {
        SystemData* r = result(RESULT_SOURCE_VOLUME);
        r->value = i;
        r->value2.f = file.sourceVolume(i);
        m_host->transferResult(r);
    }
    for (int i : {0, 2, 3, 4, 5}) {
        SystemData* r = result(RESULT_SOURCE_SWITCH);
        r->value = i;
        r->flag = file.sourceSwitch(i);
        m_host->transferResult(r);
    }
    for (int ch = 1; ch <= ModeFile::kChannelCount; ++ch) {
        SystemData* r = result(RESULT_CHANNEL_NAME);
        r->index = quint8(ch);
        const QByteArray name = file.channelName(ch);
        r->setItem(name.constData(), name.size());
        m_host->transferResult(r);
    }
    return true;
}

void ModeFileTransfer::uploadModeFile(const QString& path)
{
    if (!m_active) {
        if (!startUpload(path))
            emitNotSent(path);
        return;
    }
    if (m_position >= m_size) {
        // The last chunk is acknowledged: the amplifier holds the file whole.
        SystemData* r = result(RESULT_MODE_FILE_SENT);
        r->setPath(m_path);
        endUpload();
        m_host->transferResult(r);
        startWaiting();
        return;
    }
    const int remaining = m_size - m_position;
    if (remaining > TransferRequest::kModeChunkMax) {
        qDebug() << "uploadModeFile 传输ing ";
        sendStep(TransferRequest::modeChunk(false, m_buffer.constData() + m_position,
                                            TransferRequest::kModeChunkMax));
        m_position += TransferRequest::kModeChunkMax;
    } else {
        qDebug() << "uploadModeFile 传输end";
        sendStep(TransferRequest::modeChunk(true, m_buffer.constData() + m_position, remaining));
        m_position = m_size;
        m_host->transferReadBack(false);
    }
}

void ModeFileTransfer::onAcknowledged()
{
    // A late or repeated acknowledgement must not start a size-0 upload.
    if (stepBack() && m_active)
        uploadModeFile(QString());
}

void ModeFileTransfer::onRefused()
{
    if (!stepBack() || !m_active)
        return;
    // After the last chunk the read-back is armed already.
    const bool armed = m_position >= m_size;
    reportFailure(true);
    if (!armed)
        m_host->transferReadBack(false);
    startWaiting();
}

void ModeFileTransfer::onUnanswered()
{
    if (!stepBack() || !m_active)
        return;
    const bool armed = m_position >= m_size;
    qWarning() << "uploadModeFile failed at" << m_position << "of" << m_size << "(no answer)";
    const QString path = m_path;
    endUpload();
    m_owedFailure = path;
    if (!armed)
        m_host->transferReadBack(false);
    startWaiting();
}

void ModeFileTransfer::onRequestBack(bool answered)
{
    if (!m_owedFailure)
        return;
    const QString path = *m_owedFailure;
    m_owedFailure.reset();
    emitFailure(path, answered);
}

void ModeFileTransfer::onFlushed()
{
    if (stepBack() && m_active) {
        reportFailure(false);
        dropWaiting();
    }
}

void ModeFileTransfer::onLinkEnding()
{
    onRequestBack(false);
    if (m_active)
        reportFailure(false);
    dropWaiting();
}

void ModeFileTransfer::startWaiting()
{
    while (!m_active && !m_waiting.isEmpty()) {
        const QString path = m_waiting.takeFirst();
        // Nothing of it goes out without the link, or once its file is
        // gone: either way it is told.
        if (!m_host->transferConnected() || !startUpload(path))
            emitNotSent(path);
    }
}

void ModeFileTransfer::dropWaiting()
{
    // Nothing of them went out; the next connect reads the amplifier anyway.
    const QStringList waiting = m_waiting;
    m_waiting.clear();
    for (const QString& path : waiting)
        emitNotSent(path);
}

void ModeFileTransfer::emitNotSent(const QString& path)
{
    SystemData* r = result(RESULT_MODE_FILE_NOT_SENT);
    r->setPath(path);
    m_host->transferResult(r);
}

void ModeFileTransfer::reportFailure(bool readBackFollows)
{
    qWarning() << "uploadModeFile failed at" << m_position << "of" << m_size;
    const QString path = m_path;
    endUpload();
    emitFailure(path, readBackFollows);
}

void ModeFileTransfer::emitFailure(const QString& path, bool readBackFollows)
{
    SystemData* r = result(RESULT_MODE_FILE_UPLOAD_FAILED);
    r->setPath(path);
    r->flag = readBackFollows ? 1 : 0;
    m_host->transferResult(r);
}

void ModeFileTransfer::sendStep(RequestData* step)
{
    ++m_stepsOut;
    m_host->transferRequest(step);
}

bool ModeFileTransfer::stepBack()
{
    if (m_stepsOut > 0)
        --m_stepsOut;
    if (m_stale == 0)
        return true;
    --m_stale;
    return false;
}

bool ModeFileTransfer::startUpload(const QString& path)
{
    qDebug() << "uploadModeFile 开始传输";
    QByteArray bytes;
    if (!TransferFile::readFile(path, kUploadCapacity, &bytes)) {
        qWarning() << "uploadModeFile cannot read" << path;
        return false;
    }
    m_path = path;
    m_buffer = bytes;
    m_size = bytes.size();
    m_position = 0;
    m_active = true;
    sendStep(TransferRequest::writeU32(MODULE_MODE_FILE, quint32(m_size)));
    qDebug() << "uploadModeFile path = " << path << "size = " << m_size;
    return true;
}

void ModeFileTransfer::endUpload()
{
    // A step still on its way answers nothing of a later upload.
    m_stale = m_stepsOut;
    m_active = false;
    m_path.clear();
    m_buffer.clear();
    m_size = 0;
    m_position = 0;
}
