#pragma once

#include <functional>

#include <QApplication>

// The application object: an exception that escapes an event handler is
// shown in the error box instead of crossing Qt's event loop; the real
// message box and question are installed, and a modal window gives the
// activation back where it was when it closes (installWindowBackends()).
class VelmoApplication : public QApplication {
public:
    VelmoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs one delivery; an exception thrown by it is shown in the error box and
// the delivery counts as not handled.
bool deliverGuarded(const std::function<bool()> &deliver);

// The error box of an escaped exception: its message, empty for an exception
// that carries none.
void showExceptionBox(const QString &message);
// Tests put a recorder here; an empty function puts the real box back.
void setExceptionBoxBackend(std::function<void(const QString &message)> backend);
