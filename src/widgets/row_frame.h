#pragma once

#include <QFrame>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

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

    // Empties the saved key and every input field (ClearFrame).
    void clearFrame();

    // The key of the stored record the row shows; empty for a row never stored.
    const QStringList &savedKey() const { return savedKey_; }
    void setSavedKey(const QStringList &key) { savedKey_ = key; }
    bool isStored() const { return !savedKey_.isEmpty(); }

    void setSelected(bool on);
    bool isSelected() const;

    // --- What each row says about itself ---

    // The key the row's fields show now, one text per key column of the window.
    virtual QStringList shownKey() const = 0;
    // Sets every field from the current record of `query` (the base sets the
    // saved key from the key columns afterwards).
    virtual void loadRecord(const Query &query) = 0;
    // One of the touched fields is filled: leaving an untouched row does nothing.
    virtual bool isTouched() const = 0;
    // Every required field is filled: only then can the row be saved.
    virtual bool hasRequired() const = 0;
    // Every key field is filled (the delete and cancel buttons ask only then).
    virtual bool hasKey() const { return hasRequired(); }
    // Where the focus goes when the row refuses to be left; the Enter target
    // from the row above.
    virtual QWidget *firstField() const = 0;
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
    // The non-key columns written by both INSERT and UPDATE, as SQL literals.
    virtual QVector<ColumnValue> rowValues() const = 0;
    // Columns written only when the record is new.
    virtual QVector<ColumnValue> insertOnlyValues() const { return {}; }
    // After a successful INSERT (registering a brand and the like).
    virtual void afterInsert() {}

protected:
    // Empties the row's own input fields; the saved key is the base's.
    virtual void clearFields() = 0;
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList savedKey_;
    QWidget *s_sel;
};

// The text a field holds: an edit's text, a combo's edit text.
QString fieldText(const QWidget *field);
bool isFilled(const QWidget *field);
