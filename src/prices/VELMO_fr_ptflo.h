#pragma once

#include "widgets/row_frame.h"

#include <functional>
#include <memory>

namespace Ui {
class Tfr_ptflo;
}

// One watched brand, or the currency's rate row, with its last quote: price,
// change and its percentage patch, bid, ask, open, high, low, volume and the
// list position the user types.
class Tfr_ptflo : public RowFrame {
    Q_OBJECT
public:
    // `filterCode` is the window's currency filter (the context of blank rows).
    Tfr_ptflo(std::function<QString()> filterCode, QWidget *parent = nullptr);
    ~Tfr_ptflo() override;

    Ui::Tfr_ptflo *ui() const { return ui_.get(); }

    // The hidden context of a blank row: the filter currency, no quote date.
    void setBlankContext();
    void setRowDecimals(int decimals);
    // A loaded row's quote stamp (date + time) and kind.
    QString quoteStamp() const { return stamp_; }
    bool isRateRow() const { return rateRow_; }

    // The "Y!" button: the brand's quote page in the browser.
    void btn_webClick();

    void loadRecord(const Query &query) override;
    bool isTouched() const override;
    bool hasRequired() const override;
    bool hasKey() const override;
    QWidget *firstField() const override;
    QWidget *entryField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;
    void beforeSave() override;

protected:
    void clearFields() override;

private:
    void showPatch(double lastp, double chngp);
    void hidePatch();

    std::unique_ptr<Ui::Tfr_ptflo> ui_;
    std::function<QString()> filterCode_;
    QString stamp_;
    bool rateRow_ = false;
};
