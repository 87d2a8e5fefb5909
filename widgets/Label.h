/*
 * Adds static setup helpers to QLabel that act on the label passed in, not on a current object.
 * The two setup forms differ only in taking the place as four numbers or as a QRect.
 */
#pragma once
// Text label with one-call setup (style, text, place).
#include <QLabel>

struct RequestData;

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    static void setup(Label* label, const QString& text, int x, int y, int w, int h,
                      const QString& style);
    static void applyText(Label* label, const QString& text);
    static void applyStyle(const QString& style, QWidget* widget);
    static void setupRect(Label* label, const QString& text, const QRect& geometry,
                          const QString& style);
    void setLabelStyle(const QString& style);

signals:
    void evt_dataChanged(RequestData* data);
};
