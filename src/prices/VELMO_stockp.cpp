#include "prices/VELMO_stockp.h"

Tf_stockp *f_stockp = nullptr;

Tf_stockp::Tf_stockp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_stockp"));
    setWindowTitle(QStringLiteral("株価／為替レート"));
}

Tf_stockp::~Tf_stockp()
{
    if (f_stockp == this)
        f_stockp = nullptr;
}
