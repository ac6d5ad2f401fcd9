#pragma once

#include "core/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

// The real message boxes while it lives, each answered with Enter once it is
// up, the way a user closes one. Offscreen, as on X without a window
// manager, nothing gives the activation back when a box closes.
class RealMessageBoxes {
public:
    RealMessageBoxes()
    {
        setMsgBoxBackend(nullptr);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        poll_.start(5);
    }
    ~RealMessageBoxes() { poll_.stop(); }
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    QStringList texts;

private:
    QTimer poll_;
};
