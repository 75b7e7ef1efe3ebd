/*
 * Tells whether each tab of a tab widget reads "Done."; a widget with no tabs counts as done.
 */
#include "VisibleWindow.h"

#include <QTabWidget>

bool AllPagesDone(const QTabWidget& pages) {
    for (int i = 0; i < pages.count(); ++i)
        if (pages.tabText(i) != "Done.") return false;
    return true;
}
