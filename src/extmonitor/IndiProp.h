// The indicator properties dialog of the external monitor.
#pragma once

#include <QDialog>

class TTFormIndiProp : public QDialog {
    Q_OBJECT
public:
    explicit TTFormIndiProp(QWidget *parent = nullptr);
};
