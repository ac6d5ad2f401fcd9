#include "widgets/master_combos.h"

#include "core/masters.h"
#include "core/formats.h"
#include "core/query.h"
#include "core/sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
QString listSql(const QString &table)
{
    return QStringLiteral("SELECT ") + table + QStringLiteral("CD,") + table + QStringLiteral("NM,SORTORD FROM ") + table
        + QStringLiteral(" ORDER BY SORTORD,") + table + QStringLiteral("CD");
}

QString itemText(const QString &code, const QString &name)
{
    return code + QLatin1Char(':') + name;
}

// Sets what the combo shows without a change signal; a list-only combo
// selects the matching item (none when there is none).
void setComboText(QComboBox *combo, const QString &text)
{
    const QSignalBlocker block(combo);
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

// Replaces the item list from the query's rows. Qt's clear() and first
// addItem() overwrite the shown text; the user's text must survive a refill.
void refillCombo(QComboBox *combo, Query &query, const QString &sql, const QString &codeColumn,
                 const QString &nameColumn)
{
    const QString shown = combo->currentText();
    const bool updates = combo->updatesEnabled();
    combo->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(combo);
        combo->clear();
        if (openSql(query, sql)) {
            QStringList items;
            for (; !query.eof(); query.next())
                items << itemText(query.fieldByName(codeColumn).asString(), query.fieldByName(nameColumn).asString());
            combo->addItems(items);
        }
    }
    setComboText(combo, shown);
    combo->setUpdatesEnabled(updates);
}

// The completed text for a typed one, or a null string when the code is not
// in the table (or has no name there).
QString completedText(Query &query, const QString &table, const QString &text)
{
    const QString code = textBefore(text, QStringLiteral(":"));
    const QString name = lookupValue(query, table, table + QStringLiteral("CD"), code, table + QStringLiteral("NM"));
    if (name.isEmpty())
        return QString();
    return itemText(code, name);
}
} // namespace

void setComboFirst(Query &query, const QString &table, QComboBox *combo)
{
    setComboText(combo, QString());
    if (openSql(query, listSql(table)) && !query.eof())
        setComboText(combo, itemText(query.fieldByName(table + QStringLiteral("CD")).asString(),
                                     query.fieldByName(table + QStringLiteral("NM")).asString()));
}

void fillCombo(Query &query, const QString &table, QComboBox *combo)
{
    refillCombo(combo, query, listSql(table), table + QStringLiteral("CD"), table + QStringLiteral("NM"));
}

void fillBrandCombo(Query &query, const QString &crncycd, QComboBox *combo)
{
    QString sql = QStringLiteral("SELECT BRANDCD,BRANDNM,SORTORD FROM BRAND");
    if (!crncycd.isEmpty())
        sql += QStringLiteral(" WHERE CRNCYCD=") + sqlStr(crncycd);
    sql += QStringLiteral(" ORDER BY SORTORD,BRANDCD");
    refillCombo(combo, query, sql, QStringLiteral("BRANDCD"), QStringLiteral("BRANDNM"));
}

bool completeComboText(Query &query, const QString &table, QComboBox *combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return true;
    const QString completed = completedText(query, table, text);
    if (completed.isNull())
        return false;
    setComboText(combo, completed);
    return true;
}

bool completeComboText(Query &query, const QString &table, QLineEdit *edit)
{
    const QString text = edit->text();
    if (text.isEmpty())
        return true;
    const QString completed = completedText(query, table, text);
    if (completed.isNull())
        return false;
    if (completed != text)
        edit->setText(completed);
    return true;
}
