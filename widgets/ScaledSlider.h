#pragma once
// A slider drawn at the scale of what holds it: in a dialog its form's
// factor, in a window that gives its design width the window's width over
// it. Groove, handle and their margins grow as one: the style lays the slider
// out at its design size and the painting is scaled, so a resize reads no
// sheet again. Presses, drags and hover are taken against the handle as it
// is drawn.
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <memory>

class SharpPicture;
class StretchedImage;

class ScaledSlider : public QSlider {
    Q_OBJECT
public:
    explicit ScaledSlider(QWidget* parent = nullptr);
    explicit ScaledSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The window property that gives its design width.
    static constexpr const char* kDesignWidthProperty = "designWidth";
    double scaleFactor() const;
    // Where the handle is drawn and taken, in the slider's coordinates.
    QRect handleRect() const;

    // The groove drawn from an image shared with the slider's like ones,
    // stretched over the groove once per size; the sheet's groove rule then
    // only places it and draws nothing. A disabled slider draws the second
    // one when it is given.
    void setGrooveImage(std::shared_ptr<StretchedImage> image, std::shared_ptr<StretchedImage> disabled = nullptr)
    {
        m_grooveImage = std::move(image);
        m_grooveDisabled = std::move(disabled);
    }

    // The handle pictures a sheet gives (image: of ::handle, ::handle:pressed,
    // ::handle:disabled). Enlarged, the slider draws the handle itself from
    // their sources at the drawn size instead of the sheet's 1x picture
    // smoothly enlarged; at its design size the sheet draws it as ever.
    struct HandlePictures {
        QString normal;
        QString pressed;
        QString disabled;
    };
    // Taken from its own sheet when that is set; a slider styled by its
    // parents' sheet is given them.
    static HandlePictures handlePicturesIn(const QString& sheet);
    void setHandlePictures(const HandlePictures& pictures);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The slider at its design size: the option the style lays it out by,
    // and the scale from there to the widget.
    struct Design {
        QStyleOptionSlider option;
        qreal sx = 1;
        qreal sy = 1;
    };
    Design design() const;
    QRect designRect(QStyle::SubControl control, const Design& d) const;
    static QRect toWidget(const QRect& r, const Design& d);
    // The value whose handle starts at pos along the slider, in pixels.
    int valueAt(int pos, const Design& d) const;
    QStyle::SubControl hitTest(const QPoint& pos, const Design& d) const;
    int pick(const QPoint& p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }

    // The picture the handle shows now, or null when the sheet draws it.
    SharpPicture* handlePicture() const;
    void drawHandlePicture(QPainter* p, SharpPicture* picture, const Design& d) const;

    std::shared_ptr<StretchedImage> m_grooveImage;
    std::shared_ptr<StretchedImage> m_grooveDisabled;
    std::shared_ptr<SharpPicture> m_handle;
    std::shared_ptr<SharpPicture> m_handlePressed;
    std::shared_ptr<SharpPicture> m_handleDisabled;
    QString m_picturesSheet;
    // Pressed and hovered parts, as the mouse found them in the drawn slider.
    QStyle::SubControl m_pressedControl = QStyle::SC_None;
    QStyle::SubControl m_hoverControl = QStyle::SC_None;
    int m_clickOffset = 0;
};
