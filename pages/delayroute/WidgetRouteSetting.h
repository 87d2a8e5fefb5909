#pragma once
// The mixing page of the input view: the grid of input channel rows and a
// reset button that clears the output configuration or restores its defaults.
#include "widgets/Widget.h"

class PushButtonSystem;
class WidgetRouteInput;

class WidgetRouteSetting : public Widget {
    Q_OBJECT
public:
    explicit WidgetRouteSetting(QWidget* parent = nullptr);

    void retranslate();
    WidgetRouteInput* routeInput() const { return m_routeInput; }
    PushButtonSystem* resetButton() const { return m_resetButton; }

public slots:
    void on_resetClick();
    void on_resetClear();
    void on_resetDefault();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sendReset(quint8 code);

    WidgetRouteInput* m_routeInput = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
};
