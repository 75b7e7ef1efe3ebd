// Writes the listing pages with a broken item, which the test kit makes, into
// the folder given: seeds that reach each way the parser drops an item.
#include <cstdio>
#include <filesystem>
#include <string>

#include "testkit/SitePages.h"
#include "testkit/TempFolder.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_listing_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const BrokenListingPage& page : BrokenListingPages())
        WriteWholeFile(folder / (page.name + ".html"), page.html);
    return 0;
}
