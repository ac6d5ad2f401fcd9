#include "widgets/entry_fields.h"

#include "core/VELMO_dm.h"
#include "core/clock.h"
#include "widgets/combo_popup.h"
#include "widgets/cp932_validator.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "platform/cp932.h"
#include "widgets/master_combos.h"

#include <QSignalBlocker>
#include <QValidator>

// --- DateEdit ---------------------------------------------------------------

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    limitBytes(this, 8);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QString completeDateText(const QString &text, int year)
{
    if (text.size() == 4)
        return QString::number(year) + text;
    return text;
}

bool DateEdit::completeDate()
{
    const int year = defaultYear_ >= 0 ? defaultYear_ : currentDateTime().date().year();
    const QString completed = completeDateText(text(), year);
    if (completed != text())
        setText(completed);
    if (isValidDate(text()))
        return true;
    msgBox(QStringLiteral("日付の入力に誤りがあります。"));
    return false;
}

// --- MasterCombo -------------------------------------------------------------

namespace {
// Whether `shorter` is `text` with some characters deleted.
bool isDeletionFrom(const QString &shorter, const QString &text)
{
    if (shorter.size() >= text.size())
        return false;
    int i = 0;
    for (const QChar c : text) {
        if (i < shorter.size() && shorter.at(i) == c)
            ++i;
    }
    return i == shorter.size();
}

// Typed text of at most `limit` characters, or one of the combo's items.
// The limit is on typing: deleting from a longer text (a chosen "code:name"
// item) is always allowed.
class TypedLimitValidator : public QValidator {
public:
    TypedLimitValidator(QComboBox *combo, int limit) : QValidator(combo), combo_(combo), limit_(limit)
    {
        // The edit has taken a text once it says so; until then validate()
        // sees the text before the change here.
        shown_ = combo->lineEdit()->text();
        connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) { shown_ = text; });
    }
    State validate(QString &input, int &) const override
    {
        if (input.size() <= limit_ || combo_->findText(input, Qt::MatchExactly) >= 0 || input == shown_
            || isDeletionFrom(input, shown_))
            return Acceptable;
        return Invalid;
    }

private:
    QComboBox *combo_;
    int limit_;
    QString shown_;
};
} // namespace

MasterCombo::MasterCombo(QWidget *parent) : QComboBox(parent)
{
    // Editable through its own line edit: setEditable() would also build the
    // drop-down container at once, a cost every row of a page pays.
    setLineEdit(new QLineEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // it would complete "1" to "11:..." inline
    setMaxVisibleItems(20);
    connect(lineEdit(), &QLineEdit::textEdited, this, &MasterCombo::userChanged);
    connect(this, &QComboBox::textActivated, this, &MasterCombo::userChanged);
}

void MasterCombo::setTable(const QString &table)
{
    table_ = table;
    filler_ = [table](QComboBox *combo) { fillCombo(dm->qry_wk, table, combo); };
}

void MasterCombo::setFixedItems(const QStringList &items)
{
    table_.clear();
    filler_ = nullptr;
    const QString shown = currentText();
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setEditText(shown);
}

void MasterCombo::setTypedLimit(int chars)
{
    lineEdit()->setValidator(chars > 0 ? new TypedLimitValidator(this, chars) : nullptr);
}

QString MasterCombo::code() const
{
    return textBefore(currentText(), QStringLiteral(":"));
}

void MasterCombo::setText(const QString &text)
{
    const QSignalBlocker block(this);
    setEditText(text);
    // A field the user is not in shows the start of its "code:name", not its end.
    if (!hasFocus() && lineEdit())
        lineEdit()->setCursorPosition(0);
}

bool MasterCombo::complete()
{
    if (!table_.isEmpty())
        return completeComboText(dm->qry_wk, table_, this);
    if (filler_)
        return true;
    // A fixed list: a typed code becomes its item, anything else stays as typed.
    const QString c = code();
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!c.isEmpty() && textBefore(item, QStringLiteral(":")) == c) {
            if (item != currentText())
                setText(item);
            break;
        }
    }
    return true;
}

void MasterCombo::cutToCode()
{
    const QString c = code();
    if (c != currentText())
        setText(c);
}

void MasterCombo::showPopup()
{
    if (filler_) {
        const QString shown = currentText();
        {
            const QSignalBlocker block(this);
            filler_(this);
            setEditText(shown);
        }
        // Show the typed item selected in the list when there is one.
        const int i = findText(shown, Qt::MatchExactly);
        if (i >= 0) {
            const QSignalBlocker block(this);
            setCurrentIndex(i);
        }
    }
    widenPopupToItems(this);
    QComboBox::showPopup();
}

// --- BrandCombo --------------------------------------------------------------

BrandCombo::BrandCombo(QWidget *parent) : MasterCombo(parent)
{
    setFiller([this](QComboBox *combo) {
        fillBrandCombo(dm->qry_wk, currency_ ? currency_() : QString(), combo);
    });
}

bool BrandCombo::fillName(QLineEdit *name, int nameBytes)
{
    bool filled = false;
    const QString text = currentText();
    if (!text.isEmpty() && name->text().isEmpty()) {
        const int colon = text.indexOf(QLatin1Char(':'));
        const QString part = colon >= 0 ? Cp932::cutToBytes(text.mid(colon + 1), nameBytes) : QString();
        if (!part.isEmpty()) {
            name->setText(part);
            filled = true;
        } else {
            const QString found =
                lookupBrandName(dm->qry_wk, currency_ ? currency_() : QString(), textBefore(text, QStringLiteral(":")));
            if (!found.isEmpty()) {
                name->setText(found);
                filled = true;
            }
        }
    }
    cutToCode();
    return filled;
}
