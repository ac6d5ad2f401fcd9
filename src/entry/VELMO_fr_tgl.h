#pragma once

#include "widgets/row_frame.h"

#include <memory>

namespace Ui {
class Tfr_tgl;
}

// One year of realised gains: the four parts and the net gain.
class Tfr_tgl : public RowFrame {
    Q_OBJECT
public:
    explicit Tfr_tgl(QWidget *parent = nullptr);
    ~Tfr_tgl() override;

    bool isTouched() const override;
    bool hasRequired() const override;
    QWidget *firstField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;

private:
    // Needs the complete Ui::Tfr_tgl when destroyed, hence the destructor in the source file.
    std::unique_ptr<Ui::Tfr_tgl> ui;
};
