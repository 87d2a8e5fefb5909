#pragma once
// One karaoke parameter row: caption, spin box and slider in step. The
// slider holds the value (tenths of a dB on "dB" rows); each slider step
// sends the row's value once.
#include <QWidget>

struct RequestData;
class DoubleSpinBox;
class QLabel;
class QSlider;

class WidgetKGB : public QWidget {
    Q_OBJECT
public:
    explicit WidgetKGB(QWidget* parent = nullptr);

    // min, max and value in slider units.
    void setup(int moduleId, int payloadType, int min, int max, int value, const QString& suffix,
               const QString& caption);

    DoubleSpinBox* spinBox() const { return m_spinBox; }
    QLabel* caption() const { return m_caption; }
    QSlider* slider() const { return m_slider; }
    int moduleId() const { return m_moduleId; }
    bool isDecibelRow() const { return m_decibel; }

signals:
    void dataChanged(RequestData* data);

public slots:
    void setSpinBoxValue(int val);
    void setSliderValue(double val);

private:
    DoubleSpinBox* m_spinBox = nullptr;
    QLabel* m_caption = nullptr;
    QSlider* m_slider = nullptr;
    int m_moduleId = 0;
    int m_payloadType = 0;
    bool m_decibel = false;
    bool m_connected = false;
};
