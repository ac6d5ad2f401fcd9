/*
 * Keeps exceptions from leaving event delivery: notify() passes each delivery through
 * deliverGuarded(), which turns a throw into an error box and a false result.
 */
#include "shell/velmo_application.h"

#include "core/msgbox.h"
#include "widgets/window_backends.h"

#include <exception>

#include <QMessageBox>

namespace {
// A function-local static is built on first use, so a backend can be set before the application
// object exists.
std::function<void(const QString &)> &exceptionBackend()
{
    static std::function<void(const QString &)> backend;
    return backend;
}
} // namespace

VelmoApplication::VelmoApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installWindowBackends();
}

bool VelmoApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool deliverGuarded(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        showExceptionBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showExceptionBox(QString());
    }
    return false;
}

void showExceptionBox(const QString &message)
{
    // The exception may have skipped the code that resets the cursor, so it is reset before either
    // kind of box appears.
    setDefaultCursor();
    if (exceptionBackend()) {
        exceptionBackend()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), appTitle(), message);
}

void setExceptionBoxBackend(std::function<void(const QString &)> backend)
{
    exceptionBackend() = std::move(backend);
}
