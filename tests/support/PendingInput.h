#pragma once

class QWidget;

// Queues a left click on Widget the way the window system delivers one: it
// waits in the event queue until the application processes user input.
void QueueClick(QWidget* widget);
