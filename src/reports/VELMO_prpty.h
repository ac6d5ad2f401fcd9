#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_prpty;
}
struct AssetValuation;
struct TaxEstimate;

// "資産状況": what everything is worth in yen now, and the estimated tax of
// the year. Created at start-up, shown modally; the quote update runs the
// valuation on it at the end of every update.
class Tf_prpty : public QDialog {
    Q_OBJECT
public:
    explicit Tf_prpty(QWidget *parent = nullptr);
    ~Tf_prpty() override;

    int showModal();
    // Values the ledger into the left half, clears the right half and
    // records the day's asset snapshot.
    void CalcPrpty();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void clearLabels();
    void showValuation(const AssetValuation &v);
    void showEstimate(const TaxEstimate &e);

    std::unique_ptr<Ui::Tf_prpty> ui;
};

extern Tf_prpty *f_prpty;
