// The external monitor window.
#pragma once

#include <QWidget>

class TFormEM : public QWidget {
    Q_OBJECT
public:
    explicit TFormEM(QWidget *parent = nullptr);
};
