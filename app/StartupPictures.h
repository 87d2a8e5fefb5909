#pragma once
// The pictures the window's style sheets name for the widgets of its first
// paint. Qt decodes a sheet's pictures as it polishes a widget, on the main
// thread, one after another. Decoded ahead on a thread of the start and put
// in the pixmap cache under the key Qt looks them up by, they are found
// there instead.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

class StartupPictures {
public:
    // The resource paths, as the sheets write them.
    static QStringList paths();

    // Makes the image reader's list of format plugins, on the main thread
    // before any decoding thread starts: the first reader to need it would
    // otherwise make it while the application object resets the plugin
    // paths it is made from.
    static void prepare();
    // Reads and decodes the pictures. Needs no application object: run on
    // a thread of the start.
    static StartupPictures decode(const QStringList& paths);
    // Puts them in the pixmap cache; on the main thread, once the
    // application exists.
    void install();
    int count() const { return m_pictures.size(); }

    // The key QPixmap's loading of a file looks the pixmap cache up by.
    static QString cacheKey(const QString& path);

private:
    struct Picture {
        QString key;
        QImage image;
    };
    QVector<Picture> m_pictures;
};
