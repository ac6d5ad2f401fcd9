/*
 * An editable combo that lets its owner refill the list first: the signal precedes the widening,
 * which measures the new items.
 */
#include "widgets/drop_down_combo.h"

#include "widgets/combo_popup.h"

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
    widenPopupToItems(this);
    QComboBox::showPopup();
}
