#pragma once

#include "imports/table_csv.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_import;
}
class QButtonGroup;

// Asks how a table CSV file is merged into its table. The choice stays for
// the next import.
class Tf_import : public QDialog {
    Q_OBJECT
public:
    explicit Tf_import(QWidget *parent = nullptr);
    ~Tf_import() override;

    // The option chosen at the last OK (e_option): 0 keep existing rows,
    // 1 replace them, 2 empty the table first.
    int option() const;
    // The mode of importTableCsv for that option: the options are the modes in their order.
    int importMode() const { return kImportKeepStored + option(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setOptionText();

    std::unique_ptr<Ui::Tf_import> ui;
    QButtonGroup *options_;
};

extern Tf_import *f_import;
