#include "pages/delayroute/Label_2.h"

Label_2::Label_2(QWidget* parent) : Label(parent)
{
    setTextFormat(Qt::PlainText);
}
