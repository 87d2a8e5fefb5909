/*
 * Builds a strip of five adjacent buttons and lets one of them be on at a time. A click reaches
 * on_deal_btn, which turns the clicked button on and the others off and reports its index through
 * evt_btnclick, while setCurrent makes the same change from code without that signal. Both rely on
 * the order of m_btnList.
 */
#include "pages/delayroute/DialogDelay_GroundBtn.h"

#include "widgets/Label.h"
#include "widgets/PushButtonSwitch.h"

namespace {
const char* const kOnStyle = "QPushButton{background-color: transparent;color:rgba(255, 255, 255, 1);font-size:10px;}";
const char* const kOffStyle = "QPushButton{background-color: transparent;color:#BFC0BF;font-size:10px;}";
}  // namespace

DialogDelay_GroundBtn::DialogDelay_GroundBtn(QWidget* parent) : QWidget(parent)
{
    resize(150, 36);
    const char* const texts[] = {"Twi", "Mid", "Woo", "Sub", "FF"};
    PushButtonSwitch** members[] = {&m_btn1, &m_btn2, &m_btn3, &m_btn4, &m_btn5};
    for (int i = 0; i < 5; ++i) {
        auto* b = new PushButtonSwitch(this);
        *members[i] = b;
        m_btnList.append(b);
    }
    for (int i = 0; i < 5; ++i) {
        PushButtonSwitch::setup(m_btnList[i], QString::fromLatin1(texts[i]), 30 * i, 0, 30, 36, kOnStyle, kOffStyle,
                                1, 0, SwitchInit{false, quint16(i + 1), 0});
        connect(m_btnList[i], &QPushButton::clicked, this, &DialogDelay_GroundBtn::on_deal_btn);
        // FF starts as the chosen button, and evt_btnclick does not announce it.
        if (i == 4)
            m_btnList[i]->setOn();
        else
            m_btnList[i]->setOff();
    }
    m_labelBackground = new Label(this);
    Label::setup(m_labelBackground, QString(), 0, 0, 150, 36,
                 "Label{border-image:url(:/res/img/K64_PC/car_scale_lineEdit.png);}");
    // The label is created after the buttons and so lies above them; without this attribute it
    // would take their clicks.
    m_labelBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
}

DialogDelay_GroundBtn::~DialogDelay_GroundBtn()
{
    m_btnList.clear();
}

void DialogDelay_GroundBtn::on_deal_btn()
{
    QObject* from = sender();
    for (int i = 0; i < m_btnList.size(); ++i) {
        if (m_btnList[i] == from) {
            m_btnList[i]->setOn();
            emit evt_btnclick(i);
        } else {
            m_btnList[i]->setOff();
        }
    }
}

// An index outside the list leaves the whole strip off.
void DialogDelay_GroundBtn::setCurrent(int index)
{
    for (int i = 0; i < m_btnList.size(); ++i) {
        if (i == index)
            m_btnList[i]->setOn();
        else
            m_btnList[i]->setOff();
    }
}

void DialogDelay_GroundBtn::placeWidget(QWidget* widget, int x, int y, int w, int h)
{
    widget->resize(w, h);
    widget->move(x, y);
}
