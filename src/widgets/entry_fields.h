#pragma once

// Field controls shared by the entry windows.

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>

// A date typed as "YYYYMMDD"; four digits are month and day of the default
// year (the trade row: the window's year filter; elsewhere the current year).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // A negative year: the current year at the time of the completion.
    void setDefaultYear(int year) { defaultYear_ = year; }
    int defaultYear() const { return defaultYear_; }

    // Completes four digits with the default year, then checks the date
    // strictly. False after showing "日付の入力に誤りがあります。".
    bool completeDate();

private:
    int defaultYear_ = -1;
};

// The completion of a typed date: "MMDD" -> year + "MMDD", else unchanged.
QString completeDateText(const QString &text, int year);

// An editable combo of "code:name" items: the list is refilled each time it
// drops down, a typed code is completed from the master table, and only the
// code counts. Program changes of the text are quiet; userChanged() tells of
// a choice or an edit by the user.
class MasterCombo : public QComboBox {
    Q_OBJECT
public:
    explicit MasterCombo(QWidget *parent = nullptr);

    // The items of a master table (SCRTYCO, CRNCY, TRDKIND), refilled on every drop-down.
    void setTable(const QString &table);
    const QString &table() const { return table_; }
    // A list that never changes ("1:一般", "5:特定").
    void setFixedItems(const QStringList &items);
    // Any other list: the function fills the combo before it drops down.
    void setFiller(std::function<void(QComboBox *)> filler) { filler_ = std::move(filler); }
    // At most this many typed characters (a chosen item may be longer); 0: no limit.
    void setTypedLimit(int chars);

    // The part of the text before the first ":".
    QString code() const;
    // Sets the shown text without a change signal.
    void setText(const QString &text);
    // completeComboText with the table: true for an empty text, false for an
    // unknown code (the caller shows its own message). A fixed list completes
    // a code it holds to its item and accepts anything.
    bool complete();
    // Cuts the text to its code.
    void cutToCode();

    void showPopup() override;

Q_SIGNALS:
    void userChanged();

private:
    QString table_;
    std::function<void(QComboBox *)> filler_;
};

// The brand combo of a row: lists the brands of the row's currency and fills
// the brand name when the user leaves it.
class BrandCombo : public MasterCombo {
    Q_OBJECT
public:
    explicit BrandCombo(QWidget *parent = nullptr);

    // The currency whose brands the list shows (empty: every brand).
    void setCurrencySource(std::function<QString()> currency) { currency_ = std::move(currency); }

    // On leaving: when the combo is filled and `name` is empty, the name part
    // of the chosen item, else the name in BRAND for the currency. True when
    // it filled the name (the row then moves on to its next field). The text
    // is cut to the code in every case.
    bool fillName(QLineEdit *name, int nameBytes = 50);

private:
    std::function<QString()> currency_;
};
