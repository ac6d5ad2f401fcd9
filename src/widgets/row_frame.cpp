/*
 * Maps the entry widgets of one row to database columns and back. setColumns fixes the column
 * table, loadRecord fills the widgets, and literal() turns their contents into SQL literals.
 * Beside columns_ runs loaded_, index for index, a snapshot of what each field showed and what was
 * stored for it. keeps() compares a field with that snapshot, so that an untouched value can be
 * written back as it was stored rather than as it is displayed. markStored makes the present
 * contents the new snapshot; clearFields drops it.
 */
#include "widgets/row_frame.h"

#include "core/formats.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/sql.h"
#include "widgets/entry_fields.h"
#include "widgets/numeric_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QResizeEvent>

namespace {
bool isKeyRole(RowFrame::Role role)
{
    // Context columns belong to the key too, but clearFields leaves their fields filled.
    return role == RowFrame::Key || role == RowFrame::Context;
}

// The column's text as the row shows it: what the key compares and what
// the value literals are made of.
QString columnText(const RowFrame::Column &c)
{
    if (!c.field)
        return c.fixed;
    switch (c.kind) {
    case RowFrame::Kind::Amount:
    case RowFrame::Kind::TypedAmount:
        return static_cast<const TNumericEdit *>(c.field)->GetText();
    case RowFrame::Kind::Code:
    case RowFrame::Kind::BareCode:
        return static_cast<const MasterCombo *>(c.field)->code();
    case RowFrame::Kind::Flag:
        return static_cast<const QCheckBox *>(c.field)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return static_cast<const QLineEdit *>(c.field)->text();
    }
}

bool isAmountKind(RowFrame::Kind kind)
{
    return kind == RowFrame::Kind::Amount || kind == RowFrame::Kind::TypedAmount;
}
} // namespace

RowFrame::RowFrame(QWidget *parent) : QFrame(parent), s_sel(new QWidget(this))
{
    s_sel->setObjectName(QStringLiteral("s_sel"));
    s_sel->setAutoFillBackground(true);
    QPalette pal = s_sel->palette();
    pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    s_sel->setPalette(pal);
    s_sel->setGeometry(0, 0, 5, height());
    // Hidden explicitly, so that isSelected() starts out false.
    s_sel->hide();
}

QString RowFrame::literal(int i) const
{
    const Column &c = columns_[i];
    switch (c.kind) {
    case Kind::Amount:
        return sqlNumText(writtenText(i));
    case Kind::TypedAmount:
        // Value is the number behind the rounded display; it takes up typed text only once the
        // field is left or finishEditing has accepted it.
        return c.field ? numText(static_cast<const TNumericEdit *>(c.field)->Value()) : sqlNumText(c.fixed);
    case Kind::Flag:
        // Unticked shows NULL and "0" alike; only a box the user changed says which.
        return keeps(i) ? sqlStr(loaded_[i].stored) : sqlBool(columnText(c) == QLatin1String("1"));
    default:
        return sqlStr(columnText(c));
    }
}

QVector<RowFrame::ColumnValue> RowFrame::literalsOf(Role role) const
{
    QVector<ColumnValue> values;
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].role == role)
            values.append({QLatin1String(columns_[i].name), literal(i)});
    }
    return values;
}

int RowFrame::columnOf(const QWidget *field) const
{
    for (int i = 0; i < columns_.size(); ++i) {
        // Columns with a fixed text have a null field, so without the first test a null argument
        // would match one of them.
        if (field && columns_[i].field == field)
            return i;
    }
    return -1;
}

bool RowFrame::keeps(int i) const
{
    // Only columns with a field are ever marked loaded, so the casts below can rely on c.field
    // being set.
    if (i < 0 || !loaded_[i].loaded)
        return false;
    const Column &c = columns_[i];
    const Loaded &l = loaded_[i];
    if (!isAmountKind(c.kind))
        return columnText(c) == l.text;
    const auto *e = static_cast<const TNumericEdit *>(c.field);
    // An empty field and a typed 0 both have the number 0, so emptiness is compared before the
    // numbers.
    const bool filled = !e->GetText().isEmpty();
    // Compared as the general number text: a sum worked out again from the
    // same parts may differ from the stored one in the last binary digit.
    return filled == !l.text.isEmpty() && (!filled || numText(e->currentValue()) == numText(l.number));
}

// True only if at least one column has a field and each such field still matches its snapshot;
// after clearFields it is false, since nothing counts as loaded.
bool RowFrame::isAsLoaded() const
{
    bool any = false;
    for (int i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].field)
            continue;
        if (!keeps(i))
            return false;
        any = true;
    }
    return any;
}

void RowFrame::markStored()
{
    // Built apart from loaded_, because writtenText and keeps still read the old snapshot inside
    // the loop; writing in place would lose the stored decimals.
    QVector<Loaded> stored(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        if (!c.field)
            continue;
        Loaded &s = stored[i];
        s.loaded = true;
        s.text = columnText(c);
        switch (c.kind) {
        case Kind::Amount:
            s.stored = stripNumber(writtenText(i));
            s.number = numberOrZero(s.stored);
            break;
        case Kind::TypedAmount:
            s.number = static_cast<const TNumericEdit *>(c.field)->Value();
            s.stored = numText(s.number);
            break;
        case Kind::Flag:
            // An unchanged flag carries its earlier stored text forward, as the tick alone cannot
            // reproduce it.
            s.stored = keeps(i) ? loaded_[i].stored : s.text;
            break;
        default:
            s.stored = s.text;
        }
    }
    loaded_ = stored;
}

QString RowFrame::writtenText(int i) const
{
    const Column &c = columns_[i];
    const QString shown = columnText(c);
    if (!isAmountKind(c.kind) || !keeps(i))
        return shown;
    // Rounded for the eye only: an untouched amount keeps every stored decimal.
    const double stored = loaded_[i].number;
    // A stored 1234.567 shown as "1,234.57" reads back as 1234.57, which differs, so 1234.567 is
    // returned; a stored 1234.5 shown as "1,234.50" reads back equal, and the shown text is
    // returned.
    return numText(numberOrZero(stripNumber(shown))) == numText(stored) ? shown : numText(stored);
}

QString RowFrame::writtenText(const QWidget *field) const
{
    const int i = columnOf(field);
    // A field outside the column table gives its plain text; for a combo that is the whole
    // "code:name", where a code column gives only the code.
    return i < 0 ? fieldText(field) : writtenText(i);
}

// Forgets the saved key as well, which clearFields alone leaves in place.
void RowFrame::clearFrame()
{
    savedKey_.clear();
    clearFields();
}

// The other methods cast fields to the widget class of their kind unchecked, so a mismatch stops
// the program here.
void RowFrame::setColumns(QVector<Column> columns)
{
    for (const Column &c : columns) {
        bool fits = true;
        switch (c.kind) {
        case Kind::Amount:
        case Kind::TypedAmount:
            fits = !c.field || qobject_cast<TNumericEdit *>(c.field);
            break;
        case Kind::Code:
        case Kind::BareCode:
            fits = !c.field || qobject_cast<MasterCombo *>(c.field);
            break;
        case Kind::Flag:
            fits = !c.field || qobject_cast<QCheckBox *>(c.field);
            break;
        default:
            fits = !c.field || qobject_cast<QLineEdit *>(c.field);
        }
        if (!fits)
            qFatal("Row frame %s: the field of column %s does not fit its kind", metaObject()->className(), c.name);
    }
    columns_ = std::move(columns);
    // Fresh entries are not loaded, so keeps() is false for every column until loadRecord or
    // markStored runs.
    loaded_ = QVector<Loaded>(columns_.size());
}

// The texts follow the order of the columns, so two keys compare only under the same column table.
QStringList RowFrame::shownKey() const
{
    QStringList key;
    for (const Column &c : columns_) {
        if (isKeyRole(c.role))
            key << columnText(c);
    }
    return key;
}

void RowFrame::loadRecord(const Query &q)
{
    for (int i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        if (!c.field)
            continue;
        const QString stored = q.fieldByName(QLatin1String(c.name)).asString();
        const QString text = c.shown ? c.shown(stored) : stored;
        switch (c.kind) {
        case Kind::Amount:
        case Kind::TypedAmount:
            static_cast<TNumericEdit *>(c.field)->SetText(text);
            break;
        case Kind::Code:
            static_cast<MasterCombo *>(c.field)->setText(text);
            // The result is ignored, so a code that cannot be completed does not stop the load.
            static_cast<MasterCombo *>(c.field)->complete();
            break;
        case Kind::BareCode:
            static_cast<MasterCombo *>(c.field)->setText(text);
            break;
        case Kind::Flag:
            static_cast<QCheckBox *>(c.field)->setChecked(text == QLatin1String("1"));
            break;
        default:
            static_cast<QLineEdit *>(c.field)->setText(text);
        }
        Loaded loaded;
        loaded.loaded = true;
        // Read back from the widget after formatting and completion, so that those changes do not
        // count as edits by the user.
        loaded.text = columnText(c);
        loaded.stored = stored;
        if (isAmountKind(c.kind))
            loaded.number = static_cast<const TNumericEdit *>(c.field)->Value();
        loaded_[i] = loaded;
    }
}

void RowFrame::clearFields()
{
    // The snapshot goes for all columns, including Context ones whose fields keep their text.
    loaded_.fill(Loaded());
    for (const Column &c : columns_) {
        if (!c.field || c.role == Context)
            continue;
        switch (c.kind) {
        case Kind::Amount:
        case Kind::TypedAmount:
            static_cast<TNumericEdit *>(c.field)->SetText(QString());
            break;
        case Kind::Code:
        case Kind::BareCode:
            static_cast<MasterCombo *>(c.field)->setText(QString());
            break;
        case Kind::Flag:
            static_cast<QCheckBox *>(c.field)->setChecked(false);
            break;
        default:
            static_cast<QLineEdit *>(c.field)->clear();
        }
    }
}

// Key and Context columns appear in none of the three value lists.
QVector<RowFrame::ColumnValue> RowFrame::rowValues() const
{
    return literalsOf(Plain);
}

QVector<RowFrame::ColumnValue> RowFrame::insertOnlyValues() const
{
    return literalsOf(InsertOnly);
}

QVector<RowFrame::ColumnValue> RowFrame::leadingInsertValues() const
{
    return literalsOf(LeadingInsertOnly);
}

void RowFrame::setSelected(bool on)
{
    s_sel->setVisible(on);
    // The marker is created before any field of the row, and later siblings would otherwise cover
    // it.
    if (on)
        s_sel->raise();
}

bool RowFrame::isSelected() const
{
    // isHidden() reflects only the marker's own state; isVisible() would also be false while the
    // row or its window is not shown.
    return !s_sel->isHidden();
}

void RowFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // No layout manages the marker, so its height has to follow the frame by hand.
    s_sel->setGeometry(0, 0, 5, event->size().height());
}

QString fieldText(const QWidget *field)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(field))
        return e->text();
    if (const auto *c = qobject_cast<const QComboBox *>(field))
        return c->currentText();
    // A null pointer or another kind of widget, such as a check box, reads as empty, so isFilled
    // is false for it.
    return QString();
}

bool isFilled(const QWidget *field)
{
    return !fieldText(field).isEmpty();
}
