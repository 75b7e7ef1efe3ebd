#include "ULarvidData.h"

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
    try {
        for (const DataList& data : kDataLists) {
            data.list = new MAssignmentList;
            data.list->LoadFromFile(std::string(LarvidInfoFolder) + data.file);
        }
    } catch (...) {
        // A file that cannot be read stops the start; this module then does not
        // count as started, so it frees what it made itself.
        ULarvidDataShutDown();
        throw;
    }
}

void ULarvidDataShutDown() {
    for (const DataList& data : kDataLists) {
        delete data.list;
        data.list = nullptr;
    }
}
