/*
 * Checks an edit's text by its CP932 form, after a subclass's filter has had the chance to change
 * it.
 */
#include "widgets/cp932_validator.h"

#include "platform/cp932.h"

#include <QComboBox>
#include <QLineEdit>

Cp932LengthValidator::Cp932LengthValidator(int maxBytes, QObject *parent) : QValidator(parent), maxBytes_(maxBytes) {}

void Cp932LengthValidator::filter(QString &, int &) const {}

QValidator::State Cp932LengthValidator::validate(QString &input, int &pos) const
{
    filter(input, pos);
    if (!Cp932::canEncode(input))
        return Invalid;
    // With a width of 8, four double-byte characters fit and a fifth is refused.
    if (maxBytes_ > 0 && Cp932::byteWidth(input) > maxBytes_)
        return Invalid;
    return Acceptable;
}

void limitBytes(QLineEdit *edit, int bytes)
{
    if (!edit)
        return;
    // Changing the width in place keeps a subclass and its filter(), which a new validator would
    // lose.
    if (auto *v = qobject_cast<Cp932LengthValidator *>(const_cast<QValidator *>(edit->validator()))) {
        v->setMaxBytes(bytes);
        return;
    }
    edit->setValidator(new Cp932LengthValidator(bytes, edit));
}

void limitBytes(QComboBox *combo, int bytes)
{
    if (combo && combo->lineEdit())
        limitBytes(combo->lineEdit(), bytes);
}
