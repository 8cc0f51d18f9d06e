#pragma once
// The page forms as storage sees them: the player's and designer's page form
// (one window showing one page) and the web page form of a browser session.
// Storage hands them page blobs; their own readers and writers belong to them.

#include "model/actions.h"
#include "model/records.h"
#include "platform/streams.h"

#include <vector>

class IPageForm {
public:
    virtual ~IPageForm() = default;
    // Reads a page blob from the stream's position.
    virtual bool LoadFromStream(TStream& stream, bool isGotoPage) = 0;
    // The page has changes not yet stored into its page record.
    bool DataChanged = false;
};

class IWebPageForm {
public:
    virtual ~IWebPageForm() = default;
    // Reads the page's object list from the stream's position.
    virtual bool LoadFromStream(TStream& stream) = 0;
    std::vector<PVariable> Variables;
    TZxActionsGroup CustomMethods;
    TZxActionsGroup CustomEvents;
};
