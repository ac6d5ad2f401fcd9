#include "widgets/entry_fields.h"

#include "core/VELMO_dm.h"
#include "core/clock.h"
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
// Typed text of at most `limit` characters, or one of the combo's items.
class TypedLimitValidator : public QValidator {
public:
    TypedLimitValidator(QComboBox *combo, int limit) : QValidator(combo), combo_(combo), limit_(limit) {}
    State validate(QString &input, int &) const override
    {
        if (input.size() <= limit_ || combo_->findText(input, Qt::MatchExactly) >= 0)
            return Acceptable;
        return Invalid;
    }

private:
    QComboBox *combo_;
    int limit_;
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
}

bool MasterCombo::complete()
{
    if (table_.isEmpty())
        return true;
    return completeComboText(dm->qry_wk, table_, this);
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
