/*
 * Declares the row form of one holding, which answers the RowFrame hooks and adds a default
 * currency and an update date.
 */
#pragma once

#include "widgets/row_frame.h"

#include <memory>

namespace Ui {
class Tfr_hvstock;
}

// One holding: currency, brand, the shares held and their average unit cost.
class Tfr_hvstock : public RowFrame {
    Q_OBJECT
public:
    explicit Tfr_hvstock(QWidget *parent = nullptr);
    // Defined in the .cpp, where the Ui class is complete, as unique_ptr needs that to delete it.
    ~Tfr_hvstock() override;

    bool isTouched() const override;
    bool hasRequired() const override;
    bool hasKey() const override;
    QWidget *firstField() const override;
    QWidget *lastField() const override;
    QWidget *enterTarget(QWidget *field) const override;
    bool fieldExit(QWidget *field) override;
    QVector<ColumnValue> rowValues() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillEmptyCurrency();

    std::unique_ptr<Ui::Tfr_hvstock> ui;
    bool overseas_;
};
