#include "ULarvidData.h"

#include <iterator>
#include <memory>
#include <string>

MAssignmentList* UrlSubstitutes = nullptr;
MAssignmentList* FeedRedirects = nullptr;
MAssignmentList* EmailCorrections = nullptr;
MAssignmentList* LarvidList = nullptr;
MAssignmentList* OnlineVideoList = nullptr;

namespace {

struct DataList {
    MAssignmentList*& list;
    const char* file;
};

// In loading order: their lines reach the debug list in this order.
const DataList kDataLists[] = {
    {UrlSubstitutes, "url_substitute.txt"},     {FeedRedirects, "feedburner.txt"},
    {EmailCorrections, "email_correction.txt"}, {LarvidList, "larvid.txt"},
    {OnlineVideoList, "OnlineVideo.txt"},
};

}  // namespace

void ULarvidDataStartUp() {
    // The lists are handed out only once all are loaded: a file that cannot be
    // read stops the start, and this module then has nothing to shut down.
    std::unique_ptr<MAssignmentList> made[std::size(kDataLists)];
    for (std::size_t i = 0; i < std::size(kDataLists); ++i) {
        made[i] = std::make_unique<MAssignmentList>();
        made[i]->LoadFromFile(std::string(LarvidInfoFolder) + kDataLists[i].file);
    }
    for (std::size_t i = 0; i < std::size(kDataLists); ++i) kDataLists[i].list = made[i].release();
}

void ULarvidDataShutDown() {
    for (const DataList& data : kDataLists) {
        delete data.list;
        data.list = nullptr;
    }
}
