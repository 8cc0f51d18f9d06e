#pragma once
// The web twins of the plain control kinds. A twin keeps its object record
// and the record's kind block (read from the page blob, the same bytes the
// desktop kind writes) and shows what the browser can show: it renders one
// absolutely positioned element and takes back the value the browser posted.

#include "catalogue/web_control.h"
#include "model/records.h"
#include "web/html_writer.h"

#include <QtCore/QByteArray>
#include <memory>

class TWebControl : public QObject, public IWebControl {
public:
    TWebControl(TZxObject& record, int index) : ZxObject(&record), Tag(index) {}
    ~TWebControl() override = default;

    // As the method catalogue's receiver.
    TZxObject& Record() override { return *ZxObject; }
    void RequestFocus() override { focusRequested_ = true; }
    // An action asked for the focus, and no page has shown it yet.
    bool FocusRequested() const { return focusRequested_; }
    QObject* WebFontObject() override;

    // The element of this control, inside the page's form; nothing when the
    // record is invisible. hasClick: the record's click list has actions.
    void Render(THtmlWriter& w) const;
    // The element id of this control, and the name its value is posted under
    // (the radio buttons of a page share one name, so one of them is chosen).
    QString FieldName() const {
        QString name;
        name.reserve(12);
        name += QLatin1Char('c');
        AppendNumber(name, Tag);
        return name;
    }
    virtual QString PostedName() const { return FieldName(); }
    // Takes the posted value of this control (present: the field was in the
    // form). Only called for visible, enabled controls the page rendered.
    virtual void ApplyPosted(const QString& value, bool present) {}
    // Every value posted under the control's name (none: absent); a kind
    // that takes one value gets the first.
    virtual void ApplyPostedValues(const QStringList& values) {
        ApplyPosted(values.isEmpty() ? QString() : values.first(), !values.isEmpty());
    }
    // What the user typed into this control with a post that did not run:
    // the next page shows it again. Kinds without typed text keep nothing.
    virtual void KeepTyped(const QStringList& values) {}
    // Forgets what a post that did not run left to show (the record it was
    // typed into was left without it).
    virtual void DropTyped() {}
    // The text of a control that keeps typing, by which a post that did not
    // run is told apart from what the page showed.
    struct TTyping {
        bool Keeps = false;      // the kind keeps typed text
        QString Text;            // what it shows now, as a posted value compares with it
        bool DataAware = false;  // the text is a field of a data set's current record
        const void* DataSet = nullptr;  // that data set while open (compared, never used)
        int64_t Record = -1;     // the mark of its current record
        bool Hidden = false;     // a password: the page never shows it again
    };
    virtual TTyping Typing() const { return {}; }
    // A value posted for this control, as it compares with Typing's text.
    virtual QString PostedText(const QString& value) const { return value; }
    // The memory this control keeps of text a browser posted beside its
    // kind's block (a data-aware field's typing, as it holds it); kinds that
    // keep none there give 0.
    virtual size_t PostedBytes() const { return 0; }
    // True when the browser may change this control's value.
    virtual bool Writable() const { return false; }
    // A posted value reaches this control: it is shown, enabled and writable.
    bool TakesPosts() const { return ZxObject->Visible && ZxObject->Enable && Writable(); }
    // A click on this control reaches the server (the kind has a click hook
    // and the record's click list has actions).
    bool HasClickHook() const;

    // Caption or text as the set-text command writes it; false for kinds without one.
    virtual bool SetText(const QString& text) { return false; }
    virtual QString Text() const { return {}; }
    // The checked state of check boxes and radio buttons.
    virtual bool SetChecked(bool checked) { return false; }
    virtual bool Checked(bool& checked) const { return false; }
    // The selected item of list and combo boxes; an index outside the items
    // (-1 among them) selects none. False for kinds without items.
    virtual bool SetItemIndex(int32_t index) { return false; }
    virtual bool SetFont(const TFont& font) { return false; }
    virtual bool SetColor(TColor color) { return false; }

    // The picture of an image, as the browser fetches it: an opaque id that
    // changes with the picture, and its PNG bytes; empty for other kinds.
    virtual QString PictureId() const { return {}; }
    virtual QByteArray PicturePng() const { return {}; }

    TZxObject* ZxObject;
    int Tag;  // index of the record in the page's objects

protected:
    // The font the control shows; null for a kind without one.
    virtual TFont* ShownFont() { return nullptr; }
    // Writes autofocus when an action asked for the focus (once).
    void FocusFlag(THtmlWriter& w) const;

    // The element with the common attributes (position, size, cursor, hint).
    virtual void RenderControl(THtmlWriter& w, const QString& box) const = 0;
    virtual bool KindHasClickHook() const { return false; }

private:
    mutable bool focusRequested_ = false;
    TIWFont webFont_;
    TWebFontReceiver* fontReceiver_ = nullptr;  // a child of this control
};

// How a span of text looks: a label, or the text of a data-aware text.
struct TWebTextLook {
    const TFont& Font;
    TAlignment Alignment;
    bool WordWrap;     // the text breaks at the span's width
    bool Transparent;  // no background
    TColor Color;
};

// A posted value of a one-line text box (a browser may keep line breaks a
// script put in), within maxLength characters when that is above 0.
QString OneLineText(QString text, int maxLength);
// A posted value of a text area with its line breaks as the page keeps them (CR LF).
QString LinesText(QString text);

// Writes the text of a text area, after its start tag: a line break there
// goes first, as the browser drops one line break at that place, so a text
// that begins with one keeps it.
void RenderTextAreaText(THtmlWriter& w, const QString& text);

// Writes a span of text with the given id at the control's box.
void RenderTextSpan(THtmlWriter& w, const QString& box, const QString& id, const TWebTextLook& look, const QString& text);

// The twin of a record of one of the plain kinds; null for a kind without one.
std::unique_ptr<TWebControl> CreateWebControl(TZxObject& record, int index);
// True for the kinds a web page shows.
bool HasWebTwin(TObjectType kind);
