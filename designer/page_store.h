#pragma once
// Storing the page shown in the designer's page form back into its page
// record, so that the page's edits live in memory until the next save.

struct TFormData;
class TPageFormBase;

// Rebuilds the page's object-name tree from the live objects, writes the
// page block into the record's in-memory data, copies the caption and the
// root panel's colour into the web caption and colour and the two web
// positions recorded while writing, and clears the form's DataChanged.
// False (the writer has reported why) leaves the record as it was.
bool StorePageForm(TPageFormBase& form, TFormData& page);
