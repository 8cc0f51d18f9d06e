#include "web/web_controls.h"

#include "catalogue/arguments.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"

namespace {

QString WebCursorCss(TCursor cursor) {
    switch (CursorToWebCursor(cursor)) {
    case TWebCursor::crDefault: return QStringLiteral("default");
    case TWebCursor::crCrossHair: return QStringLiteral("crosshair");
    case TWebCursor::crPointer:
    case TWebCursor::crHandPoint: return QStringLiteral("pointer");
    case TWebCursor::crMove: return QStringLiteral("move");
    case TWebCursor::crText: return QStringLiteral("text");
    case TWebCursor::crWait: return QStringLiteral("wait");
    case TWebCursor::crHelp: return QStringLiteral("help");
    default: return QStringLiteral("auto");
    }
}

template <typename Block> Block& BlockOf(const TZxObject& record) { return static_cast<Block&>(*record.Properties); }

// Simple text: a label; a transparent one has no background.
class TWebLabel final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool SetText(const QString& text) override { return b().Caption = text, true; }
    QString Text() const override { return b().Caption; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    bool SetColor(TColor color) override {
        b().Color = color;
        b().Transparent = false;
        return true;
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        static const char* aligns[] = {"left", "right", "center"};
        QString style = box + CssFont(b().Font) + QStringLiteral("white-space:pre;overflow:hidden;text-align:") +
                        QLatin1String(aligns[b().Alignment % 3]) + QLatin1Char(';');
        if (!b().Transparent) style += QStringLiteral("background:%1;").arg(CssColor(b().Color));
        w.Open("span").Attr("id", FieldName()).Attr("style", style).Close().Text(b().Caption).End("span");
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

protected:
    bool KindHasClickHook() const override { return true; }
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("button").Attr("type", QStringLiteral("submit")).Attr("id", FieldName());
        if (HasClickHook()) w.Attr("name", QStringLiteral("_click")).Attr("value", Tag);
        w.Flag("disabled", !ZxObject->Enable).Attr("style", box + CssFont(b().Font)).Close();
        w.Text(b().Caption).End("button");
    }

private:
    TZxStandardButtonBlock& b() const { return BlockOf<TZxStandardButtonBlock>(*ZxObject); }
};

class TWebEdit final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool Writable() const override { return true; }
    void ApplyPosted(const QString& value, bool present) override {
        if (!present) return;
        QString text = value;
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (b().MaxLength > 0 && text.size() > b().MaxLength) text.truncate(b().MaxLength);
        b().Text = text;
    }
    bool SetText(const QString& text) override { return b().Text = text, true; }
    QString Text() const override { return b().Text; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("input").Attr("type", b().PasswordChar ? QStringLiteral("password") : QStringLiteral("text"));
        w.Attr("id", FieldName()).Attr("name", FieldName());
        // a password is never sent back to the browser
        w.Attr("value", b().PasswordChar ? QString() : b().Text);
        if (b().MaxLength > 0) w.Attr("maxlength", b().MaxLength);
        w.Flag("disabled", !ZxObject->Enable);
        w.Attr("style", box + CssFont(b().Font) + QStringLiteral("background:%1;").arg(CssColor(b().Color))).Close();
    }

private:
    TZxEditBlock& b() const { return BlockOf<TZxEditBlock>(*ZxObject); }
};

class TWebMemo final : public TWebControl {
public:
    using TWebControl::TWebControl;
    bool Writable() const override { return true; }
    void ApplyPosted(const QString& value, bool present) override {
        if (!present) return;
        QString text = value;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        b().Lines = text;
    }
    bool SetText(const QString& text) override { return b().Lines = text, true; }
    QString Text() const override { return b().Lines; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        static const char* overflow[] = {"hidden", "scroll hidden", "hidden scroll", "scroll"};
        QString style = box + CssFont(b().Font) + QStringLiteral("background:%1;overflow:%2;resize:none;")
                                                      .arg(CssColor(b().Color), QLatin1String(overflow[b().ScrollBars % 4]));
        if (b().BorderStyle == bsNone) style += QStringLiteral("border:none;");
        w.Open("textarea").Attr("id", FieldName()).Attr("name", FieldName()).Flag("disabled", !ZxObject->Enable);
        w.Attr("style", style).Close().Text(b().Lines).End("textarea");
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
        b().Checked = present && (!kRadio || value == QString::number(Tag));
    }
    QString PostedName() const override { return kRadio ? QStringLiteral("_radio") : FieldName(); }
    bool SetText(const QString& text) override { return b().Caption = text, true; }
    QString Text() const override { return b().Caption; }
    bool SetChecked(bool checked) override { return b().Checked = checked, true; }
    bool Checked(bool& checked) const override { return checked = b().Checked, true; }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    bool KindHasClickHook() const override { return true; }
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        w.Open("label").Attr("style", box + CssFont(b().Font) + QStringLiteral("white-space:nowrap;")).Close();
        w.Open("input").Attr("type", kRadio ? QStringLiteral("radio") : QStringLiteral("checkbox"));
        w.Attr("id", FieldName()).Attr("name", PostedName()).Attr("value", kRadio ? QString::number(Tag) : QStringLiteral("1"));
        w.Flag("checked", b().Checked).Flag("disabled", !ZxObject->Enable);
        if (HasClickHook()) w.Attr("data-click", Tag);
        w.Close().Text(b().Caption).End("label");
    }

private:
    static constexpr bool kRadio = Block::kKind == otRadioButton;
    Block& b() const { return BlockOf<Block>(*ZxObject); }
};

}  // namespace

void TWebControl::Render(THtmlWriter& w) const {
    if (!ZxObject->Visible) return;
    const QString box = QStringLiteral("position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;cursor:%5;")
                            .arg(ZxObject->Left)
                            .arg(ZxObject->Top)
                            .arg(ZxObject->Width)
                            .arg(ZxObject->Height)
                            .arg(WebCursorCss(ZxObject->Cursor));
    if (!ZxObject->Hint.isEmpty()) {
        w.Open("div").Attr("title", ZxObject->Hint).Close();
        RenderControl(w, box);
        w.End("div");
    } else {
        RenderControl(w, box);
    }
}

bool TWebControl::HasClickHook() const { return KindHasClickHook() && !ZxObject->OnClickActions->Actions.empty(); }

bool HasWebTwin(TObjectType kind) {
    switch (kind) {
    case otStandardButton:
    case otSimpleText:
    case otMemo:
    case otBevel:
    case otEdit:
    case otCheckBox:
    case otRadioButton: return true;
    default: return false;
    }
}

std::unique_ptr<TWebControl> CreateWebControl(TZxObject& record, int index) {
    if (!record.Properties || record.Properties->ObjectType() != record.ObjectType) return nullptr;
    switch (record.ObjectType) {
    case otStandardButton: return std::make_unique<TWebButton>(record, index);
    case otSimpleText: return std::make_unique<TWebLabel>(record, index);
    case otMemo: return std::make_unique<TWebMemo>(record, index);
    case otBevel: return std::make_unique<TWebBevel>(record, index);
    case otEdit: return std::make_unique<TWebEdit>(record, index);
    case otCheckBox: return std::make_unique<TWebChoice<TZxCheckBoxBlock>>(record, index);
    case otRadioButton: return std::make_unique<TWebChoice<TZxRadioButtonBlock>>(record, index);
    default: return nullptr;
    }
}
