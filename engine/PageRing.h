#pragma once

#include <string>
#include <vector>

#include "platform/StringList.h"

class MVelkaro;

// The ring of pages on which the reader reads the pending links, without the
// pages themselves: the link address given to each page, the one it shows,
// and the rules by which the pages are filled and left. The browser window
// shows the ring; the driver walks it without a window.
//
// Pages count from 1, PageURLs from 0: page P holds PageURLs[P-1]. Each page
// holds the address it shows, or, once it has been left, the address it will
// load when the ring comes back to it.
class PageRing {
public:
    // Gives every page a link: the PageCount best pending links, best first,
    // then the site's address on the pages for which none is left. Every page
    // loads the address it holds.
    void Fill(const MVelkaro& engine);

    // Page P (from 1) is left. When the page shows the address it holds, its
    // link has been read and leaves the pending lists, and the page is given
    // the best pending link that stands on no page (the site's address when
    // none is left), to load when the ring comes back to it. A page left again
    // before that shows a link already read: nothing leaves the lists and its
    // new link waits on. Returns the page to load now (from 1), which from now
    // on shows the address it holds: the one half the ring before P, which was
    // given its address that many departures ago, so that each link loads
    // well ahead of the reader.
    int Leave(MVelkaro& engine, int p);

    // The address that page P (from 1) shows, to hand on to the user's own
    // browser: the one it holds, or, when the page has been left and the ring
    // has not yet come back to it, the link it showed before.
    const std::string& Shown(int p) const;

    // The site's address has just moved from From to the engine's Address, and
    // the pending links with it (MVelkaro::setaddress): each page's link moves
    // the same way, so that leaving the page still takes its link out of the
    // pending lists and no page is given it again. A page that held the site's
    // own address holds the new one. No page is refilled.
    void Rebase(const MVelkaro& engine, const std::string& from);

    int PageCount = 0;
    StringList PageURLs;

private:
    // Page P shows shown_[P-1]. It differs from what the page holds from the
    // page's departure until the ring loads the page again.
    StringList shown_;
    // waiting_[P-1]: page P has been left and its new link waits for the ring.
    std::vector<bool> waiting_;
};
