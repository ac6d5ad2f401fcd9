#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: an MDI frame with the menu, the toolbar and the status bar.
class Tf_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tf_main(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return mdi_; }

private:
    QMdiArea *mdi_;
};

extern Tf_main *f_main;
