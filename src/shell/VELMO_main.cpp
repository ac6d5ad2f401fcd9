#include "shell/VELMO_main.h"

#include "core/msgbox.h"

#include <QMdiArea>

Tf_main *f_main = nullptr;

Tf_main::Tf_main(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("f_main"));
    setWindowTitle(appTitle());
    setCentralWidget(mdi_);
    resize(640, 480);
}
