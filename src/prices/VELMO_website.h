#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tf_website;
}

// The site-list dialog: the lines of the web-site list file in one edit,
// saved by OK. It reloads the file at every showing.
class Tf_website : public QDialog {
    Q_OBJECT
public:
    explicit Tf_website(QWidget *parent = nullptr);
    ~Tf_website() override;

    QString text() const;
    void setText(const QString &text);
    void bbtn_okClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::Tf_website> ui;
};

extern Tf_website *f_website;
