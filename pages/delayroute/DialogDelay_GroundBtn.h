/*
 * Declares a widget that turns clicks on its buttons into evt_btnclick, with setCurrent as the way
 * to change the selection from code.
 */
#pragma once
// A row of five exclusive speaker-group buttons (Twi, Mid, Woo, Sub, FF).
#include <QList>
#include <QWidget>

class Label;
class PushButtonSwitch;

class DialogDelay_GroundBtn : public QWidget {
    Q_OBJECT
public:
    explicit DialogDelay_GroundBtn(QWidget* parent = nullptr);
    ~DialogDelay_GroundBtn() override;

    void setCurrent(int index);
    static void placeWidget(QWidget* widget, int x, int y, int w, int h);
    const QList<PushButtonSwitch*>& buttons() const { return m_btnList; }

signals:
    // num counts from 0 in the order of m_btnList.
    void evt_btnclick(int num);

public slots:
    void on_deal_btn();

private:
    PushButtonSwitch* m_btn1 = nullptr;
    PushButtonSwitch* m_btn2 = nullptr;
    PushButtonSwitch* m_btn3 = nullptr;
    PushButtonSwitch* m_btn4 = nullptr;
    PushButtonSwitch* m_btn5 = nullptr;
    // Holds the same pointers as m_btn1 to m_btn5, from left to right.
    QList<PushButtonSwitch*> m_btnList;
    Label* m_labelBackground = nullptr;
};
