#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_cfg;
}

// The settings dialog: edits the CFG globals and two INI switches; OK stores
// them and writes the CFG row at once.
class Tf_cfg : public QDialog {
    Q_OBJECT
public:
    explicit Tf_cfg(QWidget *parent = nullptr);
    ~Tf_cfg() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // The first field of the tab shown takes the focus.
    void focusFirstField();
    void bbtn_okClick();

    std::unique_ptr<Ui::Tf_cfg> ui;
};

// Writes the CFG row from the globals: one UPDATE, or the row inserted when
// the table has none. SETDT becomes today; FITRYEAR is left as it is.
bool storeCfgRow();

extern Tf_cfg *f_cfg;
