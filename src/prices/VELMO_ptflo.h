#pragma once

#include "widgets/row_list_window.h"

#include <QPointer>

#include <memory>

namespace Ui {
class Tf_ptflo;
}
class QCheckBox;
class QLineEdit;
class QTimer;
class Tfr_ptflo;

// The watch list "ポートフォリオ": the last quotes of the watched brands of
// one currency, fetched by a button or every so many minutes.
class Tf_ptflo : public RowListWindow {
    Q_OBJECT
public:
    explicit Tf_ptflo(QWidget *parent = nullptr);
    ~Tf_ptflo() override;

    Ui::Tf_ptflo *ui() const { return ui_.get(); }
    Tfr_ptflo *frame(int slot) const;
    QCheckBox *chk_ptfloautoupdf = nullptr;
    QLineEdit *e_ptfloautoupdtm = nullptr;
    QTimer *tm_ptflo = nullptr;

    void SetRowDecimals(Tfr_ptflo *frame);

    // The update button: commits the focused row, fetches the quotes of the
    // shown currency and reloads. Refused with a beep while another
    // operation is busy or a message box is open.
    void tbtn_ptflo_inetupdClick();
    void chk_ptfloautoupdfClick();
    void e_ptfloautoupdtmChange();
    // The auto-update tick: skipped while another operation is busy; a tick
    // under a message box or question runs once the box has closed.
    void tm_ptfloTimer();
    // Whether an update this window started is waiting for a page.
    bool updating() const { return updating_; }

protected:
    RowFrame *createFrame(QWidget *parent) override;
    bool filterComplete() const override;
    QString whereClause() const override;
    void prepareBlank(RowFrame *frame) override;
    void afterLoad(RowFrame *frame) override;
    void afterPage() override;
    void setFilterDefaults() override;
    void afterShow() override;
    bool filterExit(QWidget *filter) override;
    void formClose() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString currency() const;
    void restartTimer();

    std::unique_ptr<Ui::Tf_ptflo> ui_;
    bool updating_ = false;
};

// The one watch list while it is open.
extern QPointer<Tf_ptflo> f_ptflo;
