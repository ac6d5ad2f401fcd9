#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Tf_log;
}

// The log viewer: an MDI child that shows today's daily log when it is
// created and opens any other log file on request. What is shown may be
// edited on screen but is never saved.
class Tf_log : public QWidget {
    Q_OBJECT
public:
    explicit Tf_log(QWidget *parent = nullptr);
    ~Tf_log() override;

    // The daily log of the given day.
    static QString dailyLogPath(const QDate &day);
    // Shows the lines of a log file; false (and nothing changed) when it is
    // not a regular file that can be read.
    bool loadLog(const QString &path);
    // The open button's file: loaded, or a message when it cannot be read.
    void openChosenLog(const QString &path);
    QString text() const;

private:
    void FormShow();
    void tb_goClick();

    std::unique_ptr<Ui::Tf_log> ui;
};

extern Tf_log *f_log;
