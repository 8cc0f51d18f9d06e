/*
 * Turns the stored records of a page's controls into HTML twins and carries browser posts back
 * into them. CreateWebControl picks the twin class by object kind, but only when the record's
 * property block has that kind. Each twin reads and writes that block directly, so both actions
 * and posted values change what the next render writes. Render builds an absolutely placed box
 * from the record's position, size and cursor. It wraps the control in a titled element when there
 * is a hint, and then calls the twin's RenderControl. Shared helpers normalise posted text and
 * write text spans and text areas.
 */
#include "web/web_controls.h"

#include "catalogue/arguments.h"
#include "catalogue/string_list.h"
#include "model/kinds/choice.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <algorithm>
#include <vector>

namespace {

// Cursor kinds not listed fall back to auto. The pointer and hand-point cursors both become
// pointer.
QLatin1String WebCursorCss(TCursor cursor) {
    switch (CursorToWebCursor(cursor)) {
    case TWebCursor::crDefault: return QLatin1String("default");
    case TWebCursor::crCrossHair: return QLatin1String("crosshair");
    case TWebCursor::crPointer:
    case TWebCursor::crHandPoint: return QLatin1String("pointer");
    case TWebCursor::crMove: return QLatin1String("move");
    case TWebCursor::crText: return QLatin1String("text");
    case TWebCursor::crWait: return QLatin1String("wait");
    case TWebCursor::crHelp: return QLatin1String("help");
    default: return QLatin1String("auto");
    }
}

// The cast is unchecked. CreateWebControl only builds a twin when the block's kind matches the
// record's kind.
template <typename Block> Block& BlockOf(const TZxObject& record) { return static_cast<Block&>(*record.Properties); }

// Simple text: a label; a transparent one has no background.
class TWebLabel final : public TWebControl {
public:
    using TWebControl::TWebControl;
    // The comma operator stores the caption and reports success in one expression. The other
    // one-line setters follow the same pattern.
    bool SetText(const QString& text) override { return b().Caption = text, true; }
    QString Text() const override { return b().Caption; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    // Setting a colour turns transparency off. Otherwise RenderTextSpan would skip the background
    // and the new colour would not show.
    bool SetColor(TColor color) override {
        b().Color = color;
        b().Transparent = false;
        return true;
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        // Labels never word wrap: the third field of the look is false.
        RenderTextSpan(w, box, FieldName(), {b().Font, b().Alignment, false, b().Transparent, b().Color}, b().Caption);
    }

private:
    TZxSimpleTextBlock& b() const { return BlockOf<TZxSimpleTextBlock>(*ZxObject); }
};

// A button: a real submit button, so a click works without scripts.
class TWebButton final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool SetText(const QString& text) override { return b().Caption = text, true; }
    QString Text() const override { return b().Caption; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }

protected:
    bool KindHasClickHook() const override { return true; }
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("button").Attr("type", QStringLiteral("submit")).Attr("id", FieldName());
        // Only with click actions does the submit carry _click with the control's Tag. Without
        // them, the button only submits the form.
        if (HasClickHook()) w.Attr("name", QStringLiteral("_click")).Attr("value", Tag);
        w.Flag("disabled", !ZxObject->Enable).Attr("style", box + CssFont(b().Font));
        // Writes a pending focus request and consumes it.
        FocusFlag(w);
        w.Close().Text(b().Caption).End("button");
    }

private:
    TZxStandardButtonBlock& b() const { return BlockOf<TZxStandardButtonBlock>(*ZxObject); }
};

class TWebEdit final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool Writable() const override { return true; }
    // the text is the control's own: what was typed simply becomes it
    void KeepTyped(const QStringList& values) override { ApplyPostedValues(values); }
    void ApplyPosted(const QString& value, bool present) override {
        // A field absent from the post leaves the stored text as it is. Browsers do not post
        // disabled inputs.
        if (!present) return;
        // PostedText removes line breaks and cuts the text to MaxLength.
        b().Text = PostedText(value);
    }
    // a password is never shown: the page has an empty box
    TTyping Typing() const override {
        // With a password character set, the typing text is empty and Hidden marks it.
        TTyping typing{true, b().PasswordChar ? QString() : b().Text};
        typing.Hidden = b().PasswordChar != 0;
        return typing;
    }
    QString PostedText(const QString& value) const override { return OneLineText(value, b().MaxLength); }
    bool SetText(const QString& text) override { return b().Text = text, true; }
    QString Text() const override { return b().Text; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("input").Attr("type", b().PasswordChar ? QStringLiteral("password") : QStringLiteral("text"));
        w.Attr("id", FieldName()).Attr("name", FieldName());
        // a password is never sent back to the browser
        w.Attr("value", b().PasswordChar ? QString() : b().Text);
        // A MaxLength of zero or less means no limit, as in OneLineText.
        if (b().MaxLength > 0) w.Attr("maxlength", b().MaxLength);
        w.Flag("disabled", !ZxObject->Enable);
        FocusFlag(w);
        w.Attr("style", box + CssFont(b().Font) + QLatin1String("background:") + CssColor(b().Color) + QLatin1Char(';')).Close();
    }

private:
    TZxEditBlock& b() const { return BlockOf<TZxEditBlock>(*ZxObject); }
};

class TWebMemo final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool Writable() const override { return true; }
    void KeepTyped(const QStringList& values) override { ApplyPostedValues(values); }
    void ApplyPosted(const QString& value, bool present) override {
        if (!present) return;
        // The posted lines are stored with CRLF line ends (see LinesText).
        b().Lines = PostedText(value);
    }
    TTyping Typing() const override { return {true, LinesText(b().Lines)}; }
    QString PostedText(const QString& value) const override { return LinesText(value); }
    bool SetText(const QString& text) override { return b().Lines = text, true; }
    QString Text() const override { return b().Lines; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        // ScrollBars picks from none, horizontal, vertical and both. The modulo keeps stored
        // values beyond the table inside it, so 5 acts as 1.
        static const char* overflow[] = {"hidden", "scroll hidden", "hidden scroll", "scroll"};
        QString style = box + CssFont(b().Font) + QStringLiteral("background:%1;overflow:%2;resize:none;")
                                                      .arg(CssColor(b().Color), QLatin1String(overflow[b().ScrollBars % 4]));
        if (b().BorderStyle == bsNone) style += QStringLiteral("border:none;");
        w.Open("textarea").Attr("id", FieldName()).Attr("name", FieldName()).Flag("disabled", !ZxObject->Enable);
        FocusFlag(w);
        w.Attr("style", style).Close();
        // The helper writes a newline first, because HTML parsers drop one leading newline inside
        // a textarea. Text that starts with a blank line therefore keeps it.
        RenderTextAreaText(w, b().Lines);
        w.End("textarea");
    }

private:
    TZxMemoBlock& b() const { return BlockOf<TZxMemoBlock>(*ZxObject); }
};

// A bevel is the same horizontal rule whatever its stored shape.
class TWebBevel final : public TWebControl {
public:
    using TWebControl::TWebControl;

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("hr").Attr("id", FieldName()).Attr("style", box + QStringLiteral("margin:0;")).Close();
    }
};

// Check box and radio button; the hidden marker tells an unchecked box
// (absent from the form) from a box that was not on the rendered page.
template <typename Block> class TWebChoice final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool Writable() const override { return true; }
    void ApplyPosted(const QString& value, bool present) override {
        // A check box is checked exactly when its field was posted. Every radio posts under one
        // name with its Tag as the value. With radios tagged 4 and 7 and _radio=7 posted, 7
        // becomes checked and 4 unchecked.
        b().Checked = present && (!kRadio || value == QString::number(Tag));
    }
    // All radio buttons of a page share the name _radio, so they form one group.
    QString PostedName() const override { return kRadio ? QStringLiteral("_radio") : FieldName(); }
    bool SetText(const QString& text) override { return b().Caption = text, true; }
    QString Text() const override { return b().Caption; }
    bool SetChecked(bool checked) override { return b().Checked = checked, true; }
    bool Checked(bool& checked) const override { return checked = b().Checked, true; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    // the stored colour is not shown; one an action sets is
    bool SetColor(TColor color) override {
        b().Color = color;
        colorSet_ = true;
        return true;
    }

protected:
    bool KindHasClickHook() const override { return true; }
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        QString style = box + CssFont(b().Font);
        // A background is written only after SetColor was called on this twin.
        if (colorSet_) style += QLatin1String("background:") + CssColor(b().Color) + QLatin1Char(';');
        w.Open("label").Attr("style", style + QStringLiteral("white-space:nowrap;")).Close();
        w.Open("input").Attr("type", kRadio ? QStringLiteral("radio") : QStringLiteral("checkbox"));
        w.Attr("id", FieldName()).Attr("name", PostedName()).Attr("value", kRadio ? QString::number(Tag) : QStringLiteral("1"));
        w.Flag("checked", b().Checked).Flag("disabled", !ZxObject->Enable);
        // A check box or radio carries its Tag in data-click, not a submit name.
        if (HasClickHook()) w.Attr("data-click", Tag);
        FocusFlag(w);
        w.Close().Text(b().Caption).End("label");
    }

private:
    // Whether the twin is a radio is fixed at compile time from the block's kind.
    static constexpr bool kRadio = Block::kKind == otRadioButton;
    Block& b() const { return BlockOf<Block>(*ZxObject); }
    bool colorSet_ = false;
};

// An image: the bitmap of the record's size the stored picture is drawn
// into; the browser fetches it by an opaque id that changes with it. With a
// click list it is a submit button showing the picture.
class TWebImage final : public TWebControl {
public:
    TWebImage(TZxObject& record, int index) : TWebControl(record, index) {
        const auto& block = b();
        // The picture is drawn once, into the record's size, with its Stretch and Center settings.
        // A record without a graphic gets no picture and no id.
        if (block.Picture.HasGraphic())
            SetWebPicture(DrawWebPicture(block.Picture.Image(), record.Width, record.Height, block.Stretch, block.Center));
    }
    QImage WebPicture() const override { return picture_; }
    void SetWebPicture(const QImage& picture) override {
        picture_ = picture;
        // The cached PNG is dropped and encoded again when it is next asked for.
        png_.clear();
        id_ = picture.isNull() ? QString() : NewPictureId();
    }
    QString PictureId() const override { return id_; }
    QByteArray PicturePng() const override {
        // The PNG is encoded only when first asked for, once per picture. That is why png_ is
        // mutable in this const method.
        if (png_.isEmpty() && !picture_.isNull()) {
            QBuffer buffer(&png_);
            buffer.open(QIODevice::WriteOnly);
            picture_.save(&buffer, "PNG");
        }
        return png_;
    }

protected:
    bool KindHasClickHook() const override { return true; }
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        const bool click = HasClickHook();
        // A clickable image posts _click with its Tag, like a button.
        if (click) {
            w.Open("button").Attr("type", QStringLiteral("submit")).Attr("id", FieldName());
            w.Attr("name", QStringLiteral("_click")).Attr("value", Tag).Flag("disabled", !ZxObject->Enable);
            w.Attr("style", box + QStringLiteral("padding:0;border:none;background:none;")).Close();
        } else {
            w.Open("div").Attr("id", FieldName()).Attr("style", box + QStringLiteral("overflow:hidden;")).Close();
        }
        if (!id_.isEmpty()) {
            w.Open("img").Attr("src", QStringLiteral("/img/") + id_).Attr("alt", QString());
            // The img element gets the picture's own pixel size, which came from the record's
            // size.
            w.Attr("style", QStringLiteral("display:block;width:%1px;height:%2px;").arg(picture_.width()).arg(picture_.height()));
            w.Close();
        }
        w.End(click ? "button" : "div");
    }

private:
    static QString NewPictureId() {
        quint32 words[2];
        // Makes 64 random bits from the system generator and writes them as 16 hex digits, each
        // word zero-padded to 8. For example, words 0x1a and 0xff give 0000001a000000ff.
        QRandomGenerator::system()->fillRange(words);
        return QStringLiteral("%1%2").arg(words[0], 8, 16, QLatin1Char('0')).arg(words[1], 8, 16, QLatin1Char('0'));
    }
    TZxImageBlock& b() const { return BlockOf<TZxImageBlock>(*ZxObject); }
    QImage picture_;
    QString id_;
    mutable QByteArray png_;
};

// List box and combo box: a select element whose posted value is the item
// index; only the stored items are shown (no data set fills them on the web).
template <typename Block> class TWebList final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool Writable() const override { return true; }
    void ApplyPosted(const QString& value, bool present) override {
        if (!present) {
            // a list box with nothing selected posts nothing
            if (!kCombo) b().ItemIndex = -1;
            return;
        }
        bool ok = false;
        const int index = value.toInt(&ok);
        // A value that is not a number, or is out of range, leaves the index as it was.
        if (ok && index >= 0 && index < b().Items.size()) b().ItemIndex = index;
    }
    // A list box with multiple selection posts each selected item; the
    // first of them becomes the item index.
    void ApplyPostedValues(const QStringList& values) override {
        // Combos and single-selection lists take the base class's path.
        if (kCombo || !MultiSelect()) return TWebControl::ApplyPostedValues(values);
        selected_.clear();
        for (const QString& value : values) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (ok && index >= 0 && index < b().Items.size()) selected_.push_back(index);
        }
        // Sorting lets the render use a binary search and makes the smallest index the first.
        // Posted 3, 1, 3 and x give [1,3] and item index 1.
        std::sort(selected_.begin(), selected_.end());
        selected_.erase(std::unique(selected_.begin(), selected_.end()), selected_.end());
        b().ItemIndex = selected_.empty() ? -1 : selected_.front();
        // Records the index these selections gave, so the render can tell whether an action
        // changed it since.
        selectionIndex_ = b().ItemIndex;
    }
    // the set-text command leaves lists and combos alone: no SetText here
    bool SetItemIndex(int32_t index) override {
        // An out-of-range index clears the selection to -1.
        b().ItemIndex = index >= 0 && index < b().Items.size() ? index : -1;
        return true;
    }
    QString Text() const override {
        const int i = b().ItemIndex;
        return i >= 0 && i < b().Items.size() ? b().Items[i] : QString();
    }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    bool SetColor(TColor color) override { return b().Color = color, true; }
    TStrings* ItemStrings() override {
        // The view is made once and parented to this control, so Qt deletes it along with the
        // control.
        if (!items_) items_ = new TStringsView(b().Items, this);
        return items_;
    }
    // The selected item is the one at the index (the condition "item selected").
    int ItemIndex() const { return b().ItemIndex; }
    int ItemCount() const { return int(b().Items.size()); }

protected:
    bool KindHasClickHook() const override { return true; }
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("select").Attr("id", FieldName()).Attr("name", FieldName());
        if (!kCombo) {
            // A size of at least two rows keeps the list box a list. With a size of 1, browsers
            // show a dropdown.
            w.Attr("size", std::max<int>(2, int(b().Items.size())));
            w.Flag("multiple", MultiSelect());
        }
        w.Flag("disabled", !ZxObject->Enable);
        if (HasClickHook()) w.Attr("data-click", Tag);
        FocusFlag(w);
        w.Attr("style", box + CssFont(b().Font) + QLatin1String("background:") + CssColor(b().Color) + QLatin1Char(';')).Close();
        // the items the browser selected, while no action changed the index since
        const bool multiple = MultiSelect() && selectionIndex_ == b().ItemIndex;
        for (qsizetype i = 0; i < b().Items.size(); ++i) {
            // With selectionIndex_ and ItemIndex both 1 and posted [1,3], options 1 and 3 are
            // selected. After SetItemIndex(2), only option 2 is.
            const bool selected = multiple ? std::binary_search(selected_.begin(), selected_.end(), int(i))
                                           : i == b().ItemIndex;
            w.Open("option").Attr("value", int(i)).Flag("selected", selected).Close();
            w.Text(b().Items[i]).End("option");
        }
        w.End("select");
    }

private:
    static constexpr bool kCombo = Block::kKind == otComboBox;
    Block& b() const { return BlockOf<Block>(*ZxObject); }
    bool MultiSelect() const {
        if constexpr (kCombo) return false;
        else return b().MultiSelect;
    }
    TStrings* items_ = nullptr;  // a child of this control
    // The items posted selected, ascending, and the item index they gave.
    std::vector<int> selected_;
    // -2 is never an item index. Until a multiple post arrives, the render follows ItemIndex.
    int selectionIndex_ = -2;
};

}  // namespace

QObject* TWebControl::WebFontObject() {
    TFont* font = ShownFont();
    // A control with no shown font has no font object.
    if (!font) return nullptr;
    if (!fontReceiver_) {
        // The receiver is made once and parented to the control. OnChange copies the receiver's
        // font fields onto the shown font.
        fontReceiver_ = new TWebFontReceiver(webFont_);
        fontReceiver_->setParent(this);
        fontReceiver_->OnChange = [this] {
            if (TFont* shown = ShownFont()) {
                shown->Name = webFont_.Name;
                shown->Color = webFont_.Color;
                shown->Size = webFont_.Size;
                shown->Style = webFont_.Style;
            }
        };
    }
    // the object shows the font as it is now
    webFont_ = {font->Name, font->Color, font->Size, font->Style};
    return fontReceiver_;
}

void TWebControl::FocusFlag(THtmlWriter& w) const {
    w.Focus(focusRequested_);
    // A focus request is consumed once it is written, so the control gets focus on one rendered
    // page only. focusRequested_ must be mutable for this const method.
    focusRequested_ = false;
}

QString OneLineText(QString text, int maxLength) {
    // Line breaks are removed, not turned into spaces, so a CRLF b becomes ab. The cut to
    // maxLength happens after the removal, and zero or less means no limit.
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (maxLength > 0 && text.size() > maxLength) text.truncate(maxLength);
    return text;
}

QString LinesText(QString text) {
    // CRLF is folded to LF before every LF is expanded, so mixed a LF b CRLF c becomes a CRLF b
    // CRLF c without doubled CRs.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void RenderTextAreaText(THtmlWriter& w, const QString& text) { w.Raw(QStringLiteral("\n")).Text(text); }

void RenderTextSpan(THtmlWriter& w, const QString& box, const QString& id, const TWebTextLook& look, const QString& text) {
    // Alignment modulo 3 keeps the index inside the table.
    static const char* aligns[] = {"left", "right", "center"};
    QString style;
    style.reserve(box.size() + 160);
    style += box;
    AppendCssFont(style, look.Font);
    style += QLatin1String("overflow:hidden;text-align:");
    style += QLatin1String(aligns[look.Alignment % 3]);
    style += QLatin1Char(';');
    // pre keeps spaces and line breaks without wrapping, and pre-wrap keeps them but wraps.
    style += look.WordWrap ? QLatin1String("white-space:pre-wrap;") : QLatin1String("white-space:pre;");
    if (!look.Transparent) {
        style += QLatin1String("background:");
        AppendCssColor(style, look.Color);
        style += QLatin1Char(';');
    }
    w.Open("span").Attr("id", id).Attr("style", style).Close().Text(text).End("span");
}

void TWebControl::Render(THtmlWriter& w) const {
    // An invisible record writes nothing at all.
    if (!ZxObject->Visible) return;
    QString box;
    box.reserve(96);
    // Left 10, Top 20, Width 100, Height 24 and the default cursor give
    // position:absolute;left:10px;top:20px;width:100px;height:24px;cursor:default;
    box += QLatin1String("position:absolute;left:");
    AppendNumber(box, ZxObject->Left);
    box += QLatin1String("px;top:");
    AppendNumber(box, ZxObject->Top);
    box += QLatin1String("px;width:");
    AppendNumber(box, ZxObject->Width);
    box += QLatin1String("px;height:");
    AppendNumber(box, ZxObject->Height);
    box += QLatin1String("px;cursor:");
    box += WebCursorCss(ZxObject->Cursor);
    box += QLatin1Char(';');
    if (!ZxObject->Hint.isEmpty()) {
        // The wrapper carries only the title, so the control's own absolute box still places it.
        w.Open("div").Attr("title", ZxObject->Hint).Close();
        RenderControl(w, box);
        w.End("div");
    } else {
        RenderControl(w, box);
    }
}

// Click actions count only for kinds that can carry a click.
bool TWebControl::HasClickHook() const { return KindHasClickHook() && !ZxObject->OnClickActions->Actions.empty(); }

bool HasWebTwin(TObjectType kind) {
    // Lists the same ten kinds that CreateWebControl builds.
    switch (kind) {
    case otStandardButton:
    case otSimpleText:
    case otMemo:
    case otBevel:
    case otEdit:
    case otCheckBox:
    case otRadioButton:
    case otImage:
    case otListBox:
    case otComboBox: return true;
    default: return false;
    }
}

std::unique_ptr<TWebControl> CreateWebControl(TZxObject& record, int index) {
    // BlockOf casts without checking, so a record whose block has another kind, or no block, gets
    // no twin.
    if (!record.Properties || record.Properties->ObjectType() != record.ObjectType) return nullptr;
    switch (record.ObjectType) {
    case otStandardButton: return std::make_unique<TWebButton>(record, index);
    case otSimpleText: return std::make_unique<TWebLabel>(record, index);
    case otMemo: return std::make_unique<TWebMemo>(record, index);
    case otBevel: return std::make_unique<TWebBevel>(record, index);
    case otEdit: return std::make_unique<TWebEdit>(record, index);
    case otCheckBox: return std::make_unique<TWebChoice<TZxCheckBoxBlock>>(record, index);
    case otRadioButton: return std::make_unique<TWebChoice<TZxRadioButtonBlock>>(record, index);
    case otImage: return std::make_unique<TWebImage>(record, index);
    case otListBox: return std::make_unique<TWebList<TZxListBoxBlock>>(record, index);
    case otComboBox: return std::make_unique<TWebList<TZxComboBoxBlock>>(record, index);
    default: return nullptr;
    }
}
