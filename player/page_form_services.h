#pragma once
// The designer workspace's part that works through a page form: a new
// project's first page is made by resetting the page form to an empty page
// captioned with the page's name and storing it into the page, which so gets
// its in-memory blob, its object-name tree and its web positions. The
// designer's own services derive from this with the page form it edits.

#include "model/services.h"
#include "player/page_form_base.h"

class TPageFormDesignerServices : public IDesignerServices {
public:
    explicit TPageFormDesignerServices(TPageFormBase& pageForm) : pageForm_(pageForm) {}
    void InitFirstPage(TFormData& page) override;

private:
    TPageFormBase& pageForm_;
};
