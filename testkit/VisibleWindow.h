#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

class QTabWidget;

// The first visible top-level window of class Window, or null.
template <typename Window>
Window* VisibleWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(top); window && window->isVisible()) return window;
    return nullptr;
}

// Acts once on the first visible window of class Window, as soon as one shows:
// a modal one included, from within its own loop.
template <typename Window>
void WhenVisible(std::function<void(Window&)> act) {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        Window* window = VisibleWindow<Window>();
        if (!window) return;
        poll->stop();
        poll->deleteLater();
        act(*window);
    });
    poll->start(5);
}

// Whether every page of the browser window's Pages has come in: each tab
// reads "Done.".
bool AllPagesDone(const QTabWidget& pages);
