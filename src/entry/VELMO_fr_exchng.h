#pragma once

#include <QFrame>

#include <memory>

namespace Ui {
class Tfr_exchng;
}
class TNumericEdit;

// The one form of the exchange dialog: the inputs of one currency exchange,
// the yen amounts computed from them, and the two legs written from them.
class Tfr_exchng : public QFrame {
    Q_OBJECT
public:
    explicit Tfr_exchng(QWidget *parent = nullptr);
    ~Tfr_exchng() override;

    enum class SaveResult {
        Written,     // both legs are stored
        Discarded,   // nothing to store, or the user dropped the entry
        KeepEditing, // refused or failed: the dialog stays open with the entry
    };
    // Checks the form and writes the two legs.
    SaveResult SaveExchange();

    // Empties every field.
    void clearFrame();
    // The field an Enter in `field` moves to, or null to stay.
    QWidget *enterTarget(QWidget *field) const;
    // Completes or checks a field that is left; false after its message (the
    // focus goes back to it).
    bool fieldExit(QWidget *field);
    // A field receives the focus.
    void fieldEnter(QWidget *field);
    // The field of the form that holds `w` (a combo's edit belongs to its combo).
    QWidget *fieldOf(QWidget *w) const;
    QWidget *firstField() const;

private:
    void computeYenAmount();
    void computeCharges();
    void computeSettlement();

    std::unique_ptr<Ui::Tfr_exchng> ui;
};
