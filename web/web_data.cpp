/*
 * Builds the web twins of the data-aware kinds. Table and query records get a twin that renders
 * nothing. Text, edit, memo and check box records get a twin that shows one field of the current
 * record of the data set their block names. After BindDataSources, OpenDataSet and BoundField
 * resolve the field again at each use, so a closed set or a missing field yields no field.
 * Rendering notes what the page showed (shown_, shownChecked_), and ApplyPosted writes the field
 * only when the posted value differs from that, so a value posted back unchanged puts no data set
 * into edit state.
 */
#include "web/web_data.h"

#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "platform/data_set.h"

#include <algorithm>
#include <optional>

namespace {

// Casts the record's kind block to the named type with no check; CreateWebDataControl only makes
// twins for records whose block matches their kind.
template <typename Block> Block& BlockOf(const TZxObject& record) { return static_cast<Block&>(*record.Properties); }

// The table and query objects: never shown; their data sets live with the page.
class TWebDataSetTwin final : public TWebControl {
public:
    using TWebControl::TWebControl;

protected:
    // The page holds no element for a data set.
    void RenderControl(THtmlWriter&, const QString&) const override {}
};

// Puts the data set into edit state (auto-editable) and gives the field the
// text the browser posted, when it differs from what the page showed.
void WriteFieldText(TField& field, const QString& text) {
    // An unchanged text returns before any state change, so the data set stays in browse state.
    if (field.Text() == text) return;
    TDataSet& set = *field.DataSet();
    // A data set that cannot be modified, or an empty one in browse state, takes no text, since
    // there is no record to edit.
    if (!set.CanModify()) return;
    if (set.State() == dsBrowse) {
        if (set.IsEmpty()) return;
        set.Edit();
    }
    // A set already editing or inserting is written as it stands; only browse state is switched to
    // edit.
    field.SetText(text);
}

// A data-aware control showing one field of the current record.
template <typename Block> class TWebDBField : public TWebDataControl {
public:
    using TWebDataControl::TWebDataControl;
    // The data source is found by the block's data set name; Field later reaches the data set
    // through it.
    void BindDataSources(const TDataSourceFinder& find) override { source_ = find(b().DataSetName); }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }

protected:
    TField* Field() const { return BoundField(b().DataField); }
    QString FieldText() const {
        TField* f = Field();
        if (!f) return {};
        const TDataSet* set = f->DataSet();
        // No field, or an empty data set in browse state, gives empty text.
        if (set->IsEmpty() && set->State() == dsBrowse) return {};
        // Browsing shows DisplayText; editing or inserting shows Text, the value being edited.
        return set->State() == dsBrowse ? f->DisplayText() : f->Text();
    }
    Block& b() const { return BlockOf<Block>(*ZxObject); }
    // A text typed with a post that did not run is shown until the next post
    // runs, not written. The form keeps it only while the data set is on
    // the record the user typed it into; posted again, it differs from the
    // field and is written.
    void KeepText(const QStringList& values) {
        // Only the first posted value is kept, and only while a field is bound; an empty list
        // leaves earlier kept text in place.
        if (!values.isEmpty() && Field()) kept_ = values.first();
    }
    // The field's text as shown, of the data set's current record.
    TTyping FieldTyping(const QString& text) const {
        // Keeps is true only with a bound field; DataSet and Record keep their defaults when the
        // set is closed.
        TTyping typing{Field() != nullptr, text, true};
        if (const TDataSet* set = OpenDataSet()) {
            typing.DataSet = set;
            typing.Record = set->GetBookmark().Id;
        }
        return typing;
    }
    // Kept typing is shown instead of the field's text until DropKeptText.
    QString TextToShow(const QString& field) const { return kept_.value_or(field); }
    void DropKeptText() { kept_.reset(); }
    void DropTyped() override { DropKeptText(); }
    // the text kept (what a post wrote into the record being edited counts
    // with its data set)
    size_t PostedBytes() const override { return kept_ ? size_t(kept_->size()) * sizeof(QChar) : 0; }

private:
    std::optional<QString> kept_;
};

class TWebDBText final : public TWebDBField<TZxDBTextBlock> {
public:
    using TWebDBField::TWebDBField;
    bool SetColor(TColor color) override {
        b().Color = color;
        // Clearing Transparent lets the span show the new background.
        b().Transparent = false;
        return true;
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        RenderTextSpan(w, box, FieldName(), {b().Font, b().Alignment, b().WordWrap, b().Transparent, b().Color}, FieldText());
    }
};

class TWebDBEdit final : public TWebDBField<TZxDBEditBlock> {
public:
    using TWebDBField::TWebDBField;
    bool Writable() const override { return !b().ReadOnly; }
    void ApplyPosted(const QString& value, bool present) override {
        // Every post that runs drops the kept typing first, even when nothing is written below.
        DropKeptText();
        TField* f = Field();
        if (!present || !f || f->ReadOnly) return;
        const QString text = PostedText(value);
        // The comparison is with shown_, the text of the last render. A value posted back
        // unchanged is not written, even if the field changed since that render.
        if (text != shown_) WriteFieldText(*f, text);
    }
    void KeepTyped(const QStringList& values) override { KeepText(values); }
    TTyping Typing() const override { return FieldTyping(FieldText()); }
    QString PostedText(const QString& value) const override { return OneLineText(value, b().MaxLength); }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        // shown_ is mutable so the const render can note what the page showed, for ApplyPosted to
        // compare with.
        shown_ = FieldText();
        w.Open("input").Attr("type", QStringLiteral("text")).Attr("id", FieldName()).Attr("name", FieldName());
        w.Attr("value", TextToShow(shown_));
        if (b().MaxLength > 0) w.Attr("maxlength", b().MaxLength);
        // Browsers post no value for a disabled input, so a control with no bound field never
        // reaches ApplyPosted with a value.
        w.Flag("disabled", !ZxObject->Enable || !Field()).Flag("readonly", b().ReadOnly);
        FocusFlag(w);
        // The background comes from the block's colour; the style also carries the box and the
        // font.
        w.Attr("style", box + CssFont(b().Font) + QStringLiteral("background:%1;").arg(CssColor(b().Color))).Close();
    }

private:
    mutable QString shown_;
};

class TWebDBMemo final : public TWebDBField<TZxDBMemoBlock> {
public:
    using TWebDBField::TWebDBField;
    bool Writable() const override { return true; }
    void ApplyPosted(const QString& value, bool present) override {
        DropKeptText();
        TField* f = Field();
        if (!present || !f || f->ReadOnly) return;
        const QString text = PostedText(value);
        // shown_ goes through LinesText, so both sides have the line breaks the page keeps before
        // they are compared.
        if (text != LinesText(shown_)) WriteFieldText(*f, text);
    }
    void KeepTyped(const QStringList& values) override { KeepText(values); }
    TTyping Typing() const override { return FieldTyping(LinesText(FieldText())); }
    QString PostedText(const QString& value) const override { return LinesText(value); }
    bool SetColor(TColor color) override { return b().Color = color, true; }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        shown_ = FieldText();
        QString style = box + CssFont(b().Font) +
                        QStringLiteral("background:%1;overflow-y:scroll;resize:none;").arg(CssColor(b().Color));
        if (b().BorderStyle == bsNone) style += QStringLiteral("border:none;");
        w.Open("textarea").Attr("id", FieldName()).Attr("name", FieldName()).Flag("disabled", !ZxObject->Enable || !Field());
        FocusFlag(w);
        w.Attr("style", style).Close();
        // A text the user typed in a post that did not run is shown again in place of the field's
        // text.
        RenderTextAreaText(w, TextToShow(shown_));
        w.End("textarea");
    }

private:
    mutable QString shown_;
};

class TWebDBCheckBox final : public TWebDBField<TZxDBCheckBoxBlock> {
public:
    using TWebDBField::TWebDBField;
    bool Writable() const override { return true; }
    // the stored colour is not shown; one an action sets is
    bool SetColor(TColor color) override {
        b().Color = color;
        colorSet_ = true;
        return true;
    }
    void ApplyPosted(const QString&, bool present) override {
        TField* f = Field();
        // rendered_ is false when the last render had no field, so a missing value then is not
        // taken as unchecked.
        if (!f || f->ReadOnly || !rendered_) return;
        // A browser posts a check box only when it is checked, so presence is the checked state.
        // The field is written only when this differs from what the page showed.
        if (present == shownChecked_) return;
        // Only the first of the semicolon-separated values is written; for example, ValueChecked
        // "Y;Yes" writes "Y".
        WriteFieldText(*f, present ? CheckedText() : UncheckedText());
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        rendered_ = Field() != nullptr;
        shownChecked_ = IsChecked();
        // The stored colour is ignored; only a colour set by an action gives the label a
        // background.
        const QString back = colorSet_ ? QStringLiteral("background:%1;").arg(CssColor(b().Color)) : QString();
        w.Open("label").Attr("style", box + CssFont(b().Font) + QStringLiteral("white-space:nowrap;") + back).Close();
        w.Open("input").Attr("type", QStringLiteral("checkbox")).Attr("id", FieldName()).Attr("name", FieldName());
        w.Attr("value", QStringLiteral("1")).Flag("checked", shownChecked_).Flag("disabled", !ZxObject->Enable || !rendered_);
        FocusFlag(w);
        // The caption sits inside the label, so a click on it toggles the box.
        w.Close().Text(b().Caption).End("label");
    }

private:
    QString CheckedText() const { return b().ValueChecked.split(QLatin1Char(';')).value(0); }
    QString UncheckedText() const { return b().ValueUnchecked.split(QLatin1Char(';')).value(0); }
    bool IsChecked() const {
        TField* f = Field();
        if (!f || f->IsNull()) return false;
        // A boolean field is read as is. Any other field is checked when its text matches any
        // value in ValueChecked, ignoring case; for example, "yes" matches "Y;Yes".
        if (f->DataType() == ftBoolean) return f->AsBoolean();
        const QString text = f->AsString();
        for (const QString& v : b().ValueChecked.split(QLatin1Char(';')))
            if (text.compare(v, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    mutable bool rendered_ = false;
    mutable bool shownChecked_ = false;
    bool colorSet_ = false;
};

}  // namespace

TDataSet* TWebDataControl::OpenDataSet() const {
    // Gives null when no source is bound, the source has no data set, or the set is closed.
    TDataSet* set = source_ ? source_->DataSet() : nullptr;
    return set && set->Active() ? set : nullptr;
}

TField* TWebDataControl::BoundField(const QString& name) const {
    TDataSet* set = OpenDataSet();
    // An empty field name binds no field, even when the set is open.
    return set && !name.isEmpty() ? set->FindField(name) : nullptr;
}

std::unique_ptr<TWebControl> CreateWebGrid(TZxObject& record, int index);
std::unique_ptr<TWebControl> CreateWebNavigator(TZxObject& record, int index);
std::unique_ptr<TWebControl> CreateWebDataChoice(TZxObject& record, int index);
std::unique_ptr<TWebControl> CreateWebChart(TZxObject& record, int index);

QString TWebDataControl::CommandValue(const QString& command) const {
    // A Tag of 4 and the command "next" give "4:next", which names the control and the command in
    // one value.
    return QString::number(Tag) + QLatin1Char(':') + command;
}

bool HasWebDataTwin(TObjectType kind) {
    switch (kind) {
    case otDBQuery:
    case otDBTable:
    case otDBNavigator:
    case otDBGrid:
    case otDBText:
    case otDBEdit:
    case otDBMemo:
    case otDBCheckBox:
    case otDBListBox:
    case otDBComboBox:
    case otDBRadioGroup:
    case otDBLookupListBox:
    case otDBLookupComboBox:
    case otDBImage:
    case otDBChart: return true;
    default: return false;
    }
}

std::unique_ptr<TWebControl> CreateWebDataControl(TZxObject& record, int index) {
    // A record without a block, or whose block is of another kind, gets no twin; this check is
    // what BlockOf's cast relies on.
    if (!record.Properties || record.Properties->ObjectType() != record.ObjectType) return nullptr;
    switch (record.ObjectType) {
    case otDBQuery:
    case otDBTable: return std::make_unique<TWebDataSetTwin>(record, index);
    case otDBNavigator: return CreateWebNavigator(record, index);
    case otDBGrid: return CreateWebGrid(record, index);
    case otDBText: return std::make_unique<TWebDBText>(record, index);
    case otDBEdit: return std::make_unique<TWebDBEdit>(record, index);
    case otDBMemo: return std::make_unique<TWebDBMemo>(record, index);
    case otDBCheckBox: return std::make_unique<TWebDBCheckBox>(record, index);
    case otDBChart: return CreateWebChart(record, index);
    // Lists, combo boxes, radio groups, lookups, images and any unlisted kind go to the choice
    // factory.
    default: return CreateWebDataChoice(record, index);
    }
}
