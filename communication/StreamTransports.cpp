#include "communication/StreamTransports.h"

#include "communication/CommunicationStreamWorker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibrary>
#include <QStringList>
#include <typeinfo>

namespace {
const char* const kName = "libdsp_streams.so";
using FactoryFn = CommunicationWorkerFactory* (*)(int);

FactoryFn resolveEntry()
{
    // The stream workers' base is the program's: its type is named here so
    // that its code is linked in, and the library finds it there.
    static const std::type_info& base = typeid(CommunicationStreamWorker);
    Q_UNUSED(base);
    // Kept loaded for the rest of the run: its workers' code is in it.
    static QLibrary library;
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    for (const QString& path : StreamTransports::candidates()) {
        library.setFileName(path);
        if (!library.load())
            continue;
        if (auto entry = reinterpret_cast<FactoryFn>(library.resolve("dspStreamTransportFactory")))
            return entry;
        qWarning() << "transports library without its entry:" << path;
        library.unload();
    }
    qWarning() << "serial, Bluetooth and TCP transports not found";
    return nullptr;
}
}  // namespace

QStringList StreamTransports::candidates()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString name = QString::fromLatin1(kName);
    return {dir + QLatin1Char('/') + name, dir + QStringLiteral("/../lib/dsp-tuner/") + name, name};
}

QVector<CommunicationWorkerFactory*> StreamTransports::factories()
{
    static const FactoryFn entry = resolveEntry();
    QVector<CommunicationWorkerFactory*> made;
    if (!entry)
        return made;
    for (int i = 0; CommunicationWorkerFactory* f = entry(i); ++i)
        made << f;
    return made;
}
