#include "widgets/DialogReset.h"

DialogReset::DialogReset(QWidget* parent) : Dialog(parent) {}

void DialogReset::setup(DialogReset* dialog, const QString& title, int, int, int w, int h)
{
    dialog->resize(w, h);
    dialog->setupTitleBar();
    dialog->setTitle(title);
}
