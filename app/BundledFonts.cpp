/*
 * Finds out which bundled faces the system already holds as the identical file and registers with
 * Qt only the others. plan() asks fontconfig for candidate paths and compares each with the
 * resource; load() acts on the answers. The two are tied by position: both walk kFaces in order,
 * so entry i of a plan speaks for face i.
 */
#include "app/BundledFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QResource>
#include <cstring>
#include <fontconfig/fontconfig.h>

namespace {
const char* const kFamily = "Inter";
// Enough for the sfnt header and a table directory of up to 250 tables.
const int kHeadBytes = 4096;

struct Face {
    const char* style;
    const char* resource;
    bool namesFamily;  // the program's font is this face's family
};
const Face kFaces[] = {{"Medium", ":/res/font/Inter-Medium.otf", false},
                       {"Regular", ":/res/font/Inter-Regular.otf", true}};

// The files fontconfig lists for the family in that style.
QStringList systemFiles(const char* style)
{
    QStringList files;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            // The string belongs to the pattern, so it is copied into files before the set is
            // destroyed.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                files << QFile::decodeName(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}
}  // namespace

bool BundledFonts::sameFont(const QString& systemPath, const QString& resourcePath)
{
    const QResource resource(resourcePath);
    QFile file(systemPath);
    // A compressed resource is turned down because its size() and data() describe the compressed
    // bytes, which cannot be compared with a font file.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression
        || !file.open(QIODevice::ReadOnly) || file.size() != resource.size())
        return false;
    // A 3000-byte resource is compared whole, a 200000-byte one by its first 4096 bytes.
    const qint64 n = qMin<qint64>(kHeadBytes, resource.size());
    const QByteArray head = file.read(n);
    return head.size() == n && std::memcmp(head.constData(), resource.data(), size_t(n)) == 0;
}

BundledFonts::Plan BundledFonts::plan()
{
    Plan plan;
    for (const Face& face : kFaces) {
        bool onSystem = false;
        // Once one path matches, the || skips the file reads for the rest.
        for (const QString& path : systemFiles(face.style))
            onSystem = onSystem || sameFont(path, QString::fromLatin1(face.resource));
        plan.onSystem << onSystem;
    }
    return plan;
}

QString BundledFonts::load()
{
    return load(plan());
}

QString BundledFonts::load(const Plan& plan)
{
    QString family;
    int index = 0;
    for (const Face& face : kFaces) {
        // value() gives false past the end, so an empty or short plan loads the remaining faces
        // from the resources.
        if (plan.onSystem.value(index++)) {
            if (face.namesFamily)
                family = QString::fromLatin1(kFamily);
            continue;
        }
        // A failed load gives a negative id and so no families; the loop goes on to the next face.
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(face.resource));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (face.namesFamily && !families.isEmpty())
            family = families.first();
    }
    return family;
}
