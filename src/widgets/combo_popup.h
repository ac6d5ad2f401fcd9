#pragma once

class QComboBox;

// Makes the combo's drop-down list at least as wide as its widest item, so
// that "code:name" items read whole in a narrow field. Every combo of the
// program calls it just before its list opens.
void widenPopupToItems(QComboBox *combo);
