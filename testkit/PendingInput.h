#pragma once

#include <Qt>

class QPoint;
class QWidget;

// Queues a left click on Widget the way the window system delivers one: it
// waits in the event queue until the application processes user input.
void QueueClick(QWidget* widget);
// The same at Point, in Widget's own coordinates.
void QueueClickAt(QWidget* widget, const QPoint& point);
// Queues a turn of the mouse wheel by Notches steps at Point, in Widget's own
// coordinates: away from the user when Notches > 0, towards the user when < 0.
void QueueWheelAt(QWidget* widget, const QPoint& point, int notches);
// Queues a press and release of Key, with Modifiers held, to the window of
// Widget, whose focus widget receives it once the application processes user
// input.
void QueueKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Queues the window system's request to close the window of Widget, as its
// close box sends it.
void QueueCloseRequest(QWidget* widget);
