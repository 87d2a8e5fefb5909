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
    m_boxSheet = StyleSheetMap["QComboBoxUniversal"];
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Combobox::on_indexChanged);
}

void Combobox::showPopup()
{
    wearSheet();
    bringPopupUpToDate();
    if (!m_listViewInstalled) {
        m_listViewInstalled = true;
        setView(new QListView);
    }
    QComboBox::showPopup();
}

void Combobox::setVisible(bool visible)
{
    if (visible)
        wearSheet();
    QComboBox::setVisible(visible);
}

void Combobox::paintEvent(QPaintEvent* event)
{
    wearSheet();
    QComboBox::paintEvent(event);
}

void Combobox::setBoxSheet(const QString& sheet)
{
    m_boxSheet = sheet;
    if (m_sheetWorn)
        setStyleSheet(m_boxSheet);
}

void Combobox::wearSheet()
{
    if (m_sheetWorn)
        return;
    m_sheetWorn = true;
    if (!m_boxSheet.isEmpty())
        setStyleSheet(m_boxSheet);
}

QSize Combobox::sizeHint() const
{
    const_cast<Combobox*>(this)->wearSheet();
    const_cast<Combobox*>(this)->bringPopupUpToDate();
    return QComboBox::sizeHint();
}

QSize Combobox::minimumSizeHint() const
{
    const_cast<Combobox*>(this)->wearSheet();
    const_cast<Combobox*>(this)->bringPopupUpToDate();
    return QComboBox::minimumSizeHint();
}

void Combobox::changeEvent(QEvent* event)
{
    // Qt builds the popup (a window with its list and scroll bars) to
    // restyle it on the first style or font change, that is as soon as the
    // box is polished: for every box of a page, most never opened. Those
    // changes wait for the popup instead.
    const QEvent::Type type = event->type();
    if (!m_popupUpToDate && (type == QEvent::StyleChange || type == QEvent::FontChange)) {
        m_popupChangesPending = true;
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void Combobox::bringPopupUpToDate()
{
    if (m_popupUpToDate)
        return;
    m_popupUpToDate = true;
    if (!m_popupChangesPending)
        return;
    m_popupChangesPending = false;
    // Qt's handling of what was held back: the popup (built now), its
    // delegate and font, and the box's size hint.
    QEvent style(QEvent::StyleChange);
    QComboBox::changeEvent(&style);
    QEvent font(QEvent::FontChange);
    QComboBox::changeEvent(&font);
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
    box->setBoxSheet(style);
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
