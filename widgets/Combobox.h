#pragma once
// Drop-down list whose selection can be changed from code without being
// reported as a user choice; Left and Right walk the focus group.
#include <QComboBox>
#include <QStringList>

class Combobox : public QComboBox {
    Q_OBJECT
public:
    explicit Combobox(QWidget* parent = nullptr);

    // text and style are not applied.
    static void setup(Combobox* box, const QString& text, int x, int y, int w, int h,
                      const QString& style, const QStringList& items);
    static void setupRect(Combobox* box, const QStringList& items, const QRect& geometry);
    // The sheet is worn from the box's first show (or first size asked) on.
    static void setupStyled(Combobox* box, const QString& style, const QStringList& items);
    static void appendItems(Combobox* box, const QStringList& items);

    // Selects without emitting evt_indexChanged.
    void setIndex(int index);
    int index() const { return currentIndex(); }
    // The popup's view is a plain list view (styled by the sheet's item rules).
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void setVisible(bool visible) override;
    // The sheet the box wears once shown; until then it holds none of its own.
    const QString& boxSheet() const { return m_boxSheet; }
    void setBoxSheet(const QString& sheet);
    void setEmitFlag();
    bool suppressNextIndexSignal() const { return m_suppressNextIndexSignal; }

signals:
    void evt_indexChanged(int index);

public slots:
    void on_indexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_suppressNextIndexSignal = false;
    bool m_listViewInstalled = false;
    // Style and font changes reach the popup once it is wanted.
    bool m_popupUpToDate = false;
    bool m_popupChangesPending = false;
    void bringPopupUpToDate();
    // Most boxes wait hidden (a panel's unused lists, the title bar's link
    // choices): each own sheet is parsed and polished for its box alone, so
    // it is set when the box is first shown, or first drawn (a grab of a
    // window never shown).
    QString m_boxSheet;
    bool m_sheetWorn = false;
    void wearSheet();
};
