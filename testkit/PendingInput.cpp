/*
 * Injects input through Qt's window system interface rather than sending events to widgets, so
 * clicks, wheel turns, keys and close requests pass the same queue and routing as real ones and
 * take effect only when the event loop runs. Each takes widget coordinates and converts them to
 * the top-level window's and to the screen's.
 */
#include "PendingInput.h"

#include <qpa/qwindowsysteminterface.h>

#include <QWidget>
#include <QWindow>

void QueueClick(QWidget* widget) {
    QueueClickAt(widget, widget->rect().center());
}

void QueueClickAt(QWidget* widget, const QPoint& point) {
    QWindow* window = widget->window()->windowHandle();
    // The event wants positions relative to the top-level window: point (5,5) in a widget placed
    // at (10,20) in it becomes (15,25).
    const QPoint local = widget->mapTo(widget->window(), point);
    const QPoint global = widget->mapToGlobal(point);
    // The press lists LeftButton among the buttons held and the release lists none; both name
    // LeftButton as the button that changed.
    for (const auto& [buttons, type] :
         {std::pair{Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress},
          std::pair{Qt::MouseButtons(Qt::NoButton), QEvent::MouseButtonRelease}})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, local, global, buttons, Qt::LeftButton, type);
}

void QueueWheelAt(QWidget* widget, const QPoint& point, int notches) {
    constexpr int kNotch = 120;  // eighths of a degree: one step of a common wheel
    QWindowSystemInterface::handleWheelEvent(
        widget->window()->windowHandle(), widget->mapTo(widget->window(), point),
        widget->mapToGlobal(point), QPoint(), QPoint(0, notches * kNotch));
}

void QueueKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QWindow* window = widget->window()->windowHandle();
    // Only Escape and Space carry text; every other key is queued with empty text.
    const QString text = key == Qt::Key_Escape  ? QString(QChar(27))
                         : key == Qt::Key_Space ? QStringLiteral(" ")
                                                : QString();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, modifiers, text);
}

void QueueCloseRequest(QWidget* widget) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        widget->window()->windowHandle());
}
