#pragma once

#include <QComboBox>

// An editable combo box that announces when its list is about to open, so
// that its owner can refill the list from the tables first.
class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownCombo(QWidget *parent = nullptr);

    void showPopup() override;

Q_SIGNALS:
    void dropDown();
};
