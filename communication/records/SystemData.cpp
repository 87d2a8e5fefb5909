/*
 * Manages the heap blocks a system record owns: each setter stores a private copy and frees the
 * block it replaces.
 */
#include "communication/records/SystemData.h"

#include <cstring>

namespace {

quint8* copyBytes(const void* source, int n)
{
    // Null here makes setItem() and setData() drop the old block and store size 0.
    if (!source || n <= 0)
        return nullptr;
    auto* copy = new quint8[n];
    std::memcpy(copy, source, size_t(n));
    return copy;
}

}

SystemData::~SystemData()
{
    delete[] path;
    delete[] item;
    releaseData();
}

void SystemData::setPath(const QString& filePath)
{
    const QByteArray utf8 = filePath.toUtf8();
    // One byte more than the text, for the terminator; an empty path still gets a block, so path
    // is not null.
    char* text = new char[size_t(utf8.size()) + 1];
    std::memcpy(text, utf8.constData(), size_t(utf8.size()));
    text[utf8.size()] = '\0';
    delete[] path;
    path = text;
}

QString SystemData::pathText() const
{
    return path ? QString::fromUtf8(path) : QString();
}

void SystemData::setItem(const void* source, int n)
{
    // Copied before the delete, since source may point into the old item.
    quint8* copy = copyBytes(source, n);
    delete[] item;
    item = copy;
    itemSize = copy ? n : 0;
}

void SystemData::setData(const void* source, int n)
{
    quint8* copy = copyBytes(source, n);
    releaseData();
    data = copy;
    dataSize = copy ? n : 0;
}

void SystemData::releaseData()
{
    delete[] data;
    // Lets the destructor call this again after an early release.
    data = nullptr;
    dataSize = 0;
}
