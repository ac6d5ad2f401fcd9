#include "widgets/numeric_edit.h"

#include "widgets/cp932_validator.h"
#include "core/formats.h"
#include "core/msgbox.h"
#include "core/number_text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
const QChar kYen(0x00A5);

// Keeps only digits, "-", ".", "," and the yen sign (either spelling).
class NumericTextValidator : public Cp932LengthValidator {
public:
    explicit NumericTextValidator(QObject *parent) : Cp932LengthValidator(0, parent) {}

protected:
    void filter(QString &input, int &pos) const override
    {
        QString out;
        out.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool keep = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
                || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('\\') || c == kYen;
            if (keep)
                out.append(c);
            else if (i < pos)
                --newPos;
        }
        input = out;
        pos = newPos;
    }
};

// The window a field belongs to: its MDI child, or its top-level window.
const QWidget *ownerWindow(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow *>(p) || p->isWindow())
            return p;
    }
    return nullptr;
}
} // namespace

TNumericEdit::TNumericEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setValidator(new NumericTextValidator(this));
    connect(this, &QLineEdit::textChanged, this, &TNumericEdit::syncTyped);
}

void TNumericEdit::showText(const QString &text)
{
    writing_ = true;
    QLineEdit::setText(text);
    writing_ = false;
    typed_ = false;
    // A number the program puts into the field being entered (the tax worked
    // out on leaving the commission) is replaced by typing, as on entering.
    if (editing_ && hasFocus() && !text.isEmpty())
        selectAll();
}

// A text written past SetText (through a QLineEdit pointer, the "text"
// property, clear()) is read as SetText reads it, so Value and the shown text
// never disagree. While the user edits, the text is read on leaving instead.
void TNumericEdit::syncTyped(const QString &text)
{
    if (writing_)
        return;
    if (editing_)
        typed_ = true;
    else
        SetText(text);
}

double TNumericEdit::currentValue() const
{
    return typed_ ? numberOrZero(stripNumber(QLineEdit::text())) : value_;
}

QString TNumericEdit::formatted(double value) const
{
    QString text = fmtAmount(value, decimalPlace_, yen_);
    if (!comma_)
        text.remove(QLatin1Char(','));
    return text;
}

void TNumericEdit::SetValue(double value)
{
    if (QLineEdit::text().isEmpty()) {
        value_ = 0;
        return;
    }
    if (decimalPlace_ < 0)
        decimalPlace_ = 0;
    value_ = value;
    showText(formatted(value_));
}

void TNumericEdit::SetComma(bool comma)
{
    if (comma == comma_)
        return;
    comma_ = comma;
    SetValue(value_);
}

void TNumericEdit::SetYen(bool yen)
{
    if (yen == yen_)
        return;
    yen_ = yen;
    SetValue(value_);
}

void TNumericEdit::SetDecimalPlace(int decimals)
{
    if (decimals == decimalPlace_)
        return;
    decimalPlace_ = decimals;
    SetValue(value_);
}

void TNumericEdit::SetText(const QString &text)
{
    if (text.isEmpty()) {
        value_ = 0;
        showText(QString());
        return;
    }
    value_ = numberOrZero(stripNumber(text));
    if (decimalPlace_ < 0)
        decimalPlace_ = 0;
    if (comma_)
        showText(formatted(value_));
    else
        showText(yen_ ? kYen + numText(value_) : numText(value_));
}

void TNumericEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setAway(false);
    // Coming back from a popup, a message box or another window is no new
    // entry: the user's unfinished text stays.
    if (!editing_)
        enter();
}

void TNumericEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!editing_ || leaving_ || msgBoxShowing())
        return;
    // Qt has recorded the new focus already: only a move to another field of
    // the same window counts as leaving.
    const QWidget *now = QApplication::focusWidget();
    const bool otherWindow = now && ownerWindow(now) != ownerWindow(this);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason || !now
        || now == this || otherWindow) {
        setAway(otherWindow);
        return;
    }
    leave();
}

// Left for another MDI child, the field is still being edited. An MDI child
// does not give the focus back to it first: when the focus comes back straight
// to another field of its own window, that is the leaving, and it is decided
// before that field takes the focus, as for a direct move.
void TNumericEdit::setAway(bool away)
{
    if (away == away_)
        return;
    away_ = away;
    if (away)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TNumericEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched != this && watched->isWidgetType() && editing_ && !leaving_
        && !msgBoxShowing()) {
        const auto *to = static_cast<const QWidget *>(watched);
        const QWidget *owner = ownerWindow(this);
        if (to != owner && ownerWindow(to) == owner) {
            setAway(false);
            leave();
            if (hasFocus())
                return true; // refused: the field has the focus back
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void TNumericEdit::enter()
{
    editing_ = true;
    typed_ = false;
    if (!QLineEdit::text().isEmpty()) {
        showText(numText(value_));
        // Typing replaces the number instead of joining it ("0" + "3000000");
        // a click still puts the cursor where it lands.
        selectAll();
    }
}

bool TNumericEdit::finishEditing()
{
    if (!editing_ || leaving_)
        return !editing_;
    setAway(false);
    leave();
    return !editing_;
}

void TNumericEdit::leave()
{
    leaving_ = true;
    const QString text = QLineEdit::text();
    // A text the program put into the field while it was entered (the tax
    // worked out on leaving the commission) shows its number rounded: the
    // number is the one behind it, not the one its text reads as.
    double value = typed_ ? 0 : value_;
    if (typed_ && !text.isEmpty() && !readNumber(stripNumber(text), &value)) {
        const QPointer<TNumericEdit> self(this);
        plainMsgBox(QStringLiteral("範囲外の数値が入力されました。\n[") + text + QLatin1Char(']'));
        if (!self)
            return;
        // Still editing: the text stays as typed for the user to mend.
        setFocus(Qt::OtherFocusReason);
    } else {
        editing_ = false;
        SetValue(value);
    }
    leaving_ = false;
    Q_EMIT exited();
}
