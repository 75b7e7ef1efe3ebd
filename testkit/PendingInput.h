#pragma once

class QPoint;
class QWidget;

// Queues a left click on Widget the way the window system delivers one: it
// waits in the event queue until the application processes user input.
void QueueClick(QWidget* widget);
// The same at Point, in Widget's own coordinates.
void QueueClickAt(QWidget* widget, const QPoint& point);
// Queues a press and release of Key (no modifiers) to the window of Widget,
// whose focus widget receives it once the application processes user input.
void QueueKey(QWidget* widget, int key);
