/*
 * Declares helpers that work through a Query supplied by the caller: they fill combo boxes,
 * complete typed text, look up names and write a brand row. Pass a Query whose rows are no longer
 * needed, because running new SQL through one drops the result it held.
 */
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
QString lookupValue(Query &query, const QString &table, const QString &keyColumn, const QString &keyValue,
                    const QString &valueColumn);
QString lookupBrandName(Query &query, const QString &crncycd, const QString &brandcd);
int upsertBrand(Query &query, const QString &crncycd, const QString &brandcd, const QString &brandnm);
