#include "PendingInput.h"

#include <qpa/qwindowsysteminterface.h>

#include <QWidget>
#include <QWindow>

void QueueClick(QWidget* widget) {
    QueueClickAt(widget, widget->rect().center());
}

void QueueClickAt(QWidget* widget, const QPoint& point) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint local = widget->mapTo(widget->window(), point);
    const QPoint global = widget->mapToGlobal(point);
    for (const auto& [buttons, type] :
         {std::pair{Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress},
          std::pair{Qt::MouseButtons(Qt::NoButton), QEvent::MouseButtonRelease}})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, buttons, Qt::LeftButton, type);
}

void QueueKey(QWidget* widget, int key) {
    QWindow* window = widget->window()->windowHandle();
    const QString text = key == Qt::Key_Escape ? QString(QChar(27)) : QString();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, Qt::NoModifier, text);
}
