#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class Query;

// Master-table lists: items "code:name" in list order (SORTORD, then code).
void setComboFirst(Query &query, const QString &table, QComboBox *combo);
void fillCombo(Query &query, const QString &table, QComboBox *combo);
void fillBrandCombo(Query &query, const QString &crncycd, QComboBox *combo);
bool completeComboText(Query &query, const QString &table, QComboBox *combo);
bool completeComboText(Query &query, const QString &table, QLineEdit *edit);
