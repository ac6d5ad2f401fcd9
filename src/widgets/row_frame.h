#pragma once

#include <QFrame>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Query;

// One row of a row-frame list window: the fields of one record, the key of
// the stored record it shows (the saved key) and the selection bar. The
// window decides when the row is entered and left (RowListWindow); the frame
// says what its fields mean. See row_list_window.h for how to build one.
class RowFrame : public QFrame {
    Q_OBJECT
public:
    explicit RowFrame(QWidget *parent = nullptr);

    // A column and its SQL literal, for the row's INSERT and UPDATE.
    using ColumnValue = QPair<QString, QString>;

    // --- The column list ---
    //
    // A frame declares each column of its table once, in its constructor,
    // with setColumns(). From that list the base loads a record into the
    // fields, empties them, gives the shown key and builds the literals of
    // the INSERT and the UPDATE. The frame keeps only what is its own:
    // computed fields, decimals, checks and the Enter chain (override
    // loadRecord(), clearFields() or rowValues() and call the base first).
    //
    //   setColumns({
    //       {"TRDDT", u.e_trddt, Kind::Date, Key},
    //       {"TRDCNT", u.ne_trdcnt, Kind::Amount, Key},
    //       {"BRANDNM", u.e_brandnm, Kind::Text},
    //       {"STATCD", Kind::Text, InsertOnly, kStatePending},
    //   });

    // What a field is, which says how it is loaded, emptied and written.
    enum class Kind {
        Text,        // QLineEdit: the stored text; written with sqlStr
        Date,        // DateEdit: as Text
        Hidden,      // a QLineEdit never shown (context from the filter): as Text
        Amount,      // TNumericEdit: the stored number, shown with the field's
                     // decimals; written as shown (sqlNumText of the text), but
                     // a field that keeps the number it was loaded with writes
                     // that number, not the rounded text that shows it
        TypedAmount, // TNumericEdit: as Amount, but written with every decimal
                     // typed (the value; an empty field writes 0)
        Code,        // MasterCombo: the stored code completed to "code:name"
                     // from the combo's table; written as the code
        BareCode,    // MasterCombo: the stored code shown as it is; written as the code
        Flag,        // QCheckBox: checked for "1"; written with sqlBool, but a
                     // box still as loaded writes the stored text back (NULL too)
    };
    // Where the column goes in the statements. A key column is part of the
    // shown key (never in the UPDATE's SET); a context column is a key column
    // the window fills on blank rows, so emptying the row keeps it; an
    // insert-only column is written by the INSERT alone, after the values or,
    // as a leading one, before the key.
    enum Role { Plain, Key, Context, InsertOnly, LeadingInsertOnly };

    struct Column {
        // A column shown in `field`; `shown` gives the text shown for a
        // stored value when it is not the value itself.
        Column(const char *name, QWidget *field, Kind kind, Role role = Plain,
               std::function<QString(const QString &)> shown = {})
            : name(name), field(field), kind(kind), role(role), shown(std::move(shown))
        {
        }
        // A column without a field: it always has the text `fixed`.
        Column(const char *name, Kind kind, Role role, const QString &fixed)
            : name(name), kind(kind), role(role), fixed(fixed)
        {
        }

        const char *name; // the table's column
        QWidget *field = nullptr;
        Kind kind;
        Role role;
        QString fixed;
        std::function<QString(const QString &)> shown;
    };
    // Key and context columns in the order of the window's key columns.
    // A field of the wrong type for its kind stops the program at once.
    void setColumns(QVector<Column> columns);
    const QVector<Column> &columns() const { return columns_; }

    // Empties the saved key and every input field (ClearFrame).
    void clearFrame();

    // Whether every field still holds what loading the record, or the row's
    // last save, put into it: an amount the same number (whatever its text
    // shows now), any other field the same text. False on a row neither loaded
    // from the table nor saved. Figures a row works out from others are worked
    // out again only once it is not.
    bool isAsLoaded() const;
    // After the row was written: the fields now hold the stored record.
    void markStored();
    // The text a column's field is written from: for an amount that keeps its
    // stored number, that number; else the field's text as shown.
    QString writtenText(const QWidget *field) const;

    // The key of the stored record the row shows; empty for a row never stored.
    const QStringList &savedKey() const { return savedKey_; }
    void setSavedKey(const QStringList &key) { savedKey_ = key; }
    bool isStored() const { return !savedKey_.isEmpty(); }

    void setSelected(bool on);
    bool isSelected() const;

    // --- What each row says about itself ---

    // The key the row's fields show now, one text per key column of the
    // window: the key and context columns of the list, in their order.
    virtual QStringList shownKey() const;
    // Sets every field from the current record of `query` (the window sets
    // the saved key from the key columns afterwards).
    virtual void loadRecord(const Query &query);
    // One of the touched fields is filled: leaving an untouched row does nothing.
    virtual bool isTouched() const = 0;
    // Every required field is filled: only then can the row be saved.
    virtual bool hasRequired() const = 0;
    // Every key field is filled (the delete and cancel buttons ask only then).
    virtual bool hasKey() const { return hasRequired(); }
    // Where the focus goes when the row refuses to be left.
    virtual QWidget *firstField() const = 0;
    // Where Enter in the last field of the row above lands.
    virtual QWidget *entryField() const { return firstField(); }
    // Enter here is handled by the window: next row, or a new row at the bottom.
    virtual QWidget *lastField() const = 0;
    // On the last frame, a new blank row is added only when this field is filled.
    virtual QWidget *newRowTestField() const { return firstField(); }

    // Enter in `field`: the field to go to, or null to stay (an empty field
    // that needs a value).
    virtual QWidget *enterTarget(QWidget *field) const = 0;
    // A field is left for another one: complete or check it. False refuses
    // (the field has shown its message); the focus goes back to it.
    virtual bool fieldExit(QWidget *field) { Q_UNUSED(field); return true; }

    // Completion just before the row is written (defaults of empty fields).
    virtual void beforeSave() {}
    // The non-key columns written by both INSERT and UPDATE, as SQL literals:
    // the value columns of the list, in their order.
    virtual QVector<ColumnValue> rowValues() const;
    // Columns written only when the record is new: the insert-only columns.
    virtual QVector<ColumnValue> insertOnlyValues() const;
    // The insert-only columns the INSERT lists before the key.
    QVector<ColumnValue> leadingInsertValues() const;
    // After a successful INSERT (registering a brand and the like).
    virtual void afterInsert() {}

protected:
    // Empties the row's input fields: every column but the context ones. The
    // saved key is the base's.
    virtual void clearFields();
    void resizeEvent(QResizeEvent *event) override;

private:
    // What loading put into a column's field.
    struct Loaded {
        bool loaded = false; // false on a row not loaded from the table
        QString text;        // the field's text (a combo's code); empty for NULL
        QString stored;      // the column's text in the table
        double number = 0;   // an amount: its value
    };
    int columnOf(const QWidget *field) const;
    bool keeps(int column) const;
    QString writtenText(int column) const;
    QString literal(int column) const;
    QVector<ColumnValue> literalsOf(Role role) const;

    QVector<Column> columns_;
    QVector<Loaded> loaded_; // per column
    QStringList savedKey_;
    QWidget *s_sel;
};

// The text a field holds: an edit's text, a combo's edit text.
QString fieldText(const QWidget *field);
bool isFilled(const QWidget *field);
