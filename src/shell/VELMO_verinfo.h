#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_verinfo;
}
class QLabel;

// The version window: the program's title, the date of the program file as
// its version, and addresses that open in the browser when clicked.
class Tf_verinfo : public QDialog {
    Q_OBJECT
public:
    explicit Tf_verinfo(QWidget *parent = nullptr);
    ~Tf_verinfo() override;

    // "Version " + the program file's date "YYYY.MM.DD" + " ".
    static QString versionText();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::Tf_verinfo> ui;
};

extern Tf_verinfo *f_verinfo;
