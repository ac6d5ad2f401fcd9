#include "widgets/drop_down_combo.h"

DropDownCombo::DropDownCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // No inline completion: typing "1" must not become "11:...".
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void DropDownCombo::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}
