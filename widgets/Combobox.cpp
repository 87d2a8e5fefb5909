#include "widgets/Combobox.h"

#include "config/StyleSheetMap.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QKeyEvent>
#include <QListView>

Combobox::Combobox(QWidget* parent) : QComboBox(parent)
{
    // The list view is installed when the popup first opens: a page holds
    // dozens of boxes, and building each popup here was a tenth of its start.
    setStyleSheet(StyleSheetMap["QComboBoxUniversal"]);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Combobox::on_indexChanged);
}

void Combobox::showPopup()
{
    if (!m_listViewInstalled) {
        m_listViewInstalled = true;
        setView(new QListView);
    }
    QComboBox::showPopup();
}

void Combobox::setup(Combobox* box, const QString&, int x, int y, int w, int h, const QString&,
                     const QStringList& items)
{
    box->move(x, y);
    box->resize(w, h);
    box->addItems(items);
}

void Combobox::setupRect(Combobox* box, const QStringList& items, const QRect& geometry)
{
    box->addItems(items);
    box->setGeometry(geometry);
}

void Combobox::setupStyled(Combobox* box, const QString& style, const QStringList& items)
{
    box->setStyleSheet(style);
    box->addItems(items);
}

void Combobox::appendItems(Combobox* box, const QStringList& items)
{
    box->addItems(items);
}

void Combobox::setIndex(int index)
{
    if (index != currentIndex())
        m_suppressNextIndexSignal = true;
    setCurrentIndex(index);
    // Whatever setCurrentIndex did, the next change is the user's again.
    m_suppressNextIndexSignal = false;
}

void Combobox::setEmitFlag()
{
    qDebug() << "setEmitFlag";
    m_suppressNextIndexSignal = true;
}

void Combobox::on_indexChanged(int index)
{
    if (!m_suppressNextIndexSignal) {
        emit evt_indexChanged(index);
        return;
    }
    m_suppressNextIndexSignal = false;
}

void Combobox::keyPressEvent(QKeyEvent* event)
{
    QComboBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Right)
        UIGlobalConfig::instance()->focusNext();
    else if (event->key() == Qt::Key_Left)
        UIGlobalConfig::instance()->focusPrevious();
}
