#include "widgets/PictureLabel.h"

#include "widgets/StretchedImage.h"

#include <QPainter>

PictureLabel::PictureLabel(const QString& path, QWidget* parent) : Label(parent), m_path(path) {}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    // Loading by name goes through the pixmap cache, as a sheet's does: one
    // decoded copy however many labels show it.
    if (m_picture.isNull())
        m_picture.load(m_path);
    {
        QPainter p(this);
        StretchedImage::stretch(&p, rect(), m_picture);
    }
    Label::paintEvent(event);
}
