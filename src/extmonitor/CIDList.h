// The live-value picker window.
#pragma once

#include <QWidget>

class TFormCIDList : public QWidget {
    Q_OBJECT
public:
    explicit TFormCIDList(QWidget *parent = nullptr);
};
