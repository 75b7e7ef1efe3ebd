#pragma once

#include <QTabWidget>

// The tabbed page control. Changing is raised before and Change after a switch
// that the user makes (a click on a tab, the keyboard), and neither for a
// switch made from code (SetActivePageIndex or anything else that sets the
// current page). While Changing runs, the page being left is still the active
// one. A switch is never refused. The mouse wheel over the tabs switches nothing.
class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageControl(QWidget* parent = nullptr);

    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

signals:
    void Changing();
    void Change();

protected:
    bool event(QEvent* event) override;

private:
    class TabBar;
    friend class TabBar;

    // Runs Event through Deliver, counting it as the user's input while it runs.
    template <typename Deliver>
    bool AsUserInput(QEvent* event, Deliver deliver);
    void CurrentChanged(int index);

    int shown_ = -1;         // the page shown before the current change
    int userInput_ = 0;      // depth of user input events being delivered
    bool fromCode_ = false;  // a switch is made from code, by the control itself among others
};
