#pragma once
// Plain one-line edit; base of the numeric edit.
#include <QLineEdit>

struct RequestData;

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

    static void setup(LineEdit* edit, int x, int y, int w, int h, const QString& style);
    void applyStyle(const QString& style);

signals:
    void evt_valueChanged(float value);
    void get_edit_num();
    void evt_dataChanged(RequestData* data);

protected:
    void focusInEvent(QFocusEvent* event) override;
    // Selects the whole text once the press that gave the focus has placed the cursor.
    void selectAllLater();
};
