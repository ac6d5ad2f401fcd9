#pragma once

#include <QValidator>

class QComboBox;
class QLineEdit;

// Limits typed and pasted text to a width in CP932 bytes (a double-byte
// character counts two) and refuses characters CP932 cannot hold. Text the
// program sets is never cut. A typing that would pass the width is refused
// as a whole; an over-wide text the program set can still be shortened.
class Cp932LengthValidator : public QValidator {
    Q_OBJECT
public:
    // maxBytes 0 or less: no width limit, only the character check.
    explicit Cp932LengthValidator(int maxBytes, QObject *parent = nullptr);

    int maxBytes() const { return maxBytes_; }
    void setMaxBytes(int bytes) { maxBytes_ = bytes; }

    State validate(QString &input, int &pos) const override;

protected:
    // Lets a subclass drop characters before the width is counted; the
    // cursor position follows the dropped ones.
    virtual void filter(QString &input, int &pos) const;

private:
    int maxBytes_;
};

// Limits an entry field to `bytes` CP932 bytes. A field that already has a
// CP932 validator (the numeric edit) keeps it with the new width.
void limitBytes(QLineEdit *edit, int bytes);
void limitBytes(QComboBox *combo, int bytes); // the combo's edit; no-op when not editable
