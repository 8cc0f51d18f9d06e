#pragma once
// A control of a web page as the method catalogue's executors reach it. The
// web runtime's twins implement this interface; the catalogue acts on the
// twin's object record (bounds, hint, cursor, align, flags) and on its kind
// block (the same block class the desktop control shows), so it never
// depends on the web runtime.

#include "catalogue/host.h"
#include "model/records.h"

#include <QtGui/QImage>

class TDataSet;
class TStrings;

class IWebControl {
public:
    virtual ~IWebControl() = default;
    virtual TZxObject& Record() = 0;
    // The web font as an object variable holds it (a TWebFontReceiver whose
    // changes reach the control); null for a kind without a font.
    virtual QObject* WebFontObject() { return nullptr; }
    // The items of a list or combo box as a string list for the Strings kind.
    virtual TStrings* ItemStrings() { return nullptr; }
    // Asks the browser to put the focus on this control on the next page.
    virtual void RequestFocus() {}
    // The bitmap an image shows; SetWebPicture replaces it.
    virtual QImage WebPicture() const { return {}; }
    virtual void SetWebPicture(const QImage& picture) {}
    // The open data set a data-aware control shows; null when it has none or
    // it is closed.
    virtual TDataSet* WebDataSet() const { return nullptr; }
};

// The web control in slot 0 when it is a twin of that kind; null otherwise.
IWebControl* WebReceiver(const TVariable* slot, TObjectType kind);

// The kind block of a web control, of the block class the kind stores.
template <typename Block> Block* WebBlockOf(IWebControl& control) {
    TZxObject& record = control.Record();
    return record.Properties ? dynamic_cast<Block*>(record.Properties.get()) : nullptr;
}

// The bitmap of width x height an image shows for a picture: stretched over
// it, centred (odd differences rounded toward zero) or at its origin. A null
// picture gives a null bitmap.
QImage DrawWebPicture(const QImage& picture, int width, int height, bool stretch, bool center);
