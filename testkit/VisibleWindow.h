#pragma once

#include <QApplication>
#include <functional>

#include "EventWait.h"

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
    WhenReady(
        QCoreApplication::instance(), [] { return VisibleWindow<Window>() != nullptr; },
        [act = std::move(act)] { act(*VisibleWindow<Window>()); });
}

// Whether every page of the browser window's Pages has come in: each tab
// reads "Done.".
bool AllPagesDone(const QTabWidget& pages);
