#include "widgets/activation_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
// Watches every window's showing and hiding; a modal one notes where it came
// from when it opens and gives the activation back there when it closes.
class ActivationReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window the window manager minimises or restores neither opens nor closes.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !event->spontaneous()
            && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->isModal()) {
                if (event->type() == QEvent::Show)
                    opened(w);
                else
                    closed(w);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Open {
        QPointer<QWidget> modal;
        QPointer<QWidget> cameFrom;
    };

    void opened(QWidget *modal)
    {
        // A window opened right after another modal one closed finds no active
        // window: the activation is still on its way to where that one gave it.
        QWidget *from = QApplication::activeWindow();
        if (!from || from == modal)
            from = QApplication::activeModalWidget();
        if ((!from || from == modal) && handedBack_ && handedBack_->isVisible())
            from = handedBack_;
        if ((!from || from == modal) && modal->parentWidget())
            from = modal->parentWidget()->window();
        forget(modal);
        open_.push_back(Open{modal, from != modal ? from : nullptr});
    }

    void closed(QWidget *modal)
    {
        const auto it = std::find_if(open_.begin(), open_.end(), [modal](const Open &o) { return o.modal == modal; });
        if (it == open_.end())
            return;
        const QPointer<QWidget> back = it->cameFrom;
        forget(modal);
        if (!back || !back->isVisible())
            return;
        handedBack_ = back;
        // Also when it is the active one: the activation of a window closed
        // at once may still be on its way, and would land after this.
        back->activateWindow();
    }

    // Drops the modal window's entry, and those of windows gone meanwhile.
    void forget(const QWidget *modal)
    {
        open_.erase(std::remove_if(open_.begin(), open_.end(),
                                   [modal](const Open &o) { return !o.modal || o.modal == modal; }),
                    open_.end());
    }

    std::vector<Open> open_;
    QPointer<QWidget> handedBack_;
};
} // namespace

void giveActivationBackAfterModalWindows()
{
    static QPointer<ActivationReturn> filter;
    if (filter || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    filter = new ActivationReturn(qApp);
    qApp->installEventFilter(filter);
}
