#pragma once

#include <QLineEdit>

// The entry field of every amount, quantity, price, rate and count. Keeps
// only the characters of a number, shows the plain number while the user
// edits it, and checks and formats it again when the user moves on to
// another field of the same window. An empty field stands for no value.
//
// In a form layout the properties are set as dynamic properties
// (stdset="0"): Comma, Yen, DecimalPlace, Text.
class TNumericEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(bool Comma READ Comma WRITE SetComma)
    Q_PROPERTY(bool Yen READ Yen WRITE SetYen)
    Q_PROPERTY(int DecimalPlace READ DecimalPlace WRITE SetDecimalPlace)
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
public:
    explicit TNumericEdit(QWidget *parent = nullptr);

    double Value() const { return value_; }
    // An empty field stays empty (the value becomes 0); otherwise the value
    // is shown with DecimalPlace decimals.
    void SetValue(double value);

    bool Comma() const { return comma_; }
    bool Yen() const { return yen_; }
    int DecimalPlace() const { return decimalPlace_; }
    void SetComma(bool comma);
    void SetYen(bool yen);
    void SetDecimalPlace(int decimals);

    // Loads a stored amount: "" for NULL. Without Comma the number is shown
    // in its shortest form, DecimalPlace not applied.
    void SetText(const QString &text);
    // The text as shown, separators and yen sign included.
    QString GetText() const { return QLineEdit::text(); }

    // Whether the user is editing the field (entered and not yet left).
    bool isEditing() const { return editing_; }
    // The number the field stands for now: Value, or the text the user has
    // typed since entering it, read as a number (0 when it reads as none).
    double currentValue() const;
    // Checks and formats a text still being edited, as leaving the field
    // does; for a row saved while its window is not active. False when the
    // text is refused (its message shown, the field still being edited).
    bool finishEditing();

Q_SIGNALS:
    // After the field was left (also after a refused text); Value and the
    // shown text are up to date.
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One spelling per operation: SetText/GetText. QLineEdit::setText is not
    // virtual, so a setText of our own would parse for a caller holding this
    // class and not for one holding a QLineEdit. Hidden here, the Qt names do
    // not compile on this class; a write through a QLineEdit pointer, the
    // "text" property or clear() is parsed by syncTyped() instead.
    using QLineEdit::setText;
    using QLineEdit::text;

    void showText(const QString &text);
    void syncTyped(const QString &text);
    void enter();
    void leave();
    void setAway(bool away);
    QString formatted(double value) const;

    double value_ = 0;
    bool comma_ = false;
    bool yen_ = false;
    int decimalPlace_ = 0;
    bool editing_ = false;
    bool leaving_ = false;
    bool away_ = false; // left for another window while editing
    bool writing_ = false; // our own write of the shown text
    bool typed_ = false; // the text is the user's, typed since the field was entered
};
