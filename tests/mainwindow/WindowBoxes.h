#pragma once
// The window's boxes as a test sees them: the texts they show, and the
// "Transmitting data..." box caught each time it opens (it may be up for a
// moment only).
#include "widgets/DialogReset.h"
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace WindowBoxes {

inline QString textOf(const QWidget* box)
{
    QStringList texts;
    for (const QLabel* l : box->findChildren<QLabel*>())
        if (!l->text().trimmed().isEmpty())
            texts << l->text().trimmed();
    return texts.join(" | ");
}

inline bool isTransferBox(const QWidget* box)
{
    const QString text = textOf(box);
    return text.contains("Transmitting data...") || text.contains(QString::fromUtf8("Загрузка данных..."));
}

// Installed on the application: each transfer box as it is shown.
struct TransferBoxWatch : QObject {
    QList<QPointer<QWidget>> shown;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* box = qobject_cast<DialogReset*>(o); box && isTransferBox(box) && !shown.contains(box))
                shown << box;
        return false;
    }
};
}  // namespace WindowBoxes
