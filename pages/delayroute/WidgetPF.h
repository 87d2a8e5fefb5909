#pragma once
#include <QWidget>

// An empty panel.
class WidgetPF : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPF(QWidget* parent = nullptr);
};
