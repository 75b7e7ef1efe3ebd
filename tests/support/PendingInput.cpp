/*
 * Posts a left-button press and then a release at the widget's centre through the window system
 * interface. Delivery is asynchronous, so the click takes effect only when the event loop
 * processes input.
 */
#include "PendingInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

void QueueClick(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    // Local is measured from the top-level widget, because its window handle is the one that
    // receives the event.
    const QPoint local = widget->mapTo(widget->window(), widget->rect().center());
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    for (const auto& [buttons, type] : {std::pair{Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress},
                                        std::pair{Qt::MouseButtons(Qt::NoButton), QEvent::MouseButtonRelease}})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, buttons, Qt::LeftButton, type);
}
