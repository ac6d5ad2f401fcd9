#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_export;
}

// Writes the ticked tables as table CSV files into one folder. Ticks stay
// from one showing to the next; the folder comes from the settings.
class Tf_export : public QDialog {
    Q_OBJECT
public:
    explicit Tf_export(QWidget *parent = nullptr);
    ~Tf_export() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void bbtn_okClick();

    std::unique_ptr<Ui::Tf_export> ui;
};

extern Tf_export *f_export;
