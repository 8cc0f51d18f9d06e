// The data-aware twins that offer a choice of values for one field: list
// box, combo box, radio group, lookup list box and lookup combo box; and the
// DB image, which shows the picture stored in its field. A choice posts the
// index of a rendered option; the value written to the field is the one the
// server rendered for it, so the browser only picks among them.

#include "catalogue/string_list.h"
#include "catalogue/web_control.h"
#include "model/kinds/data_controls.h"
#include "platform/data_set.h"
#include "platform/picture_bounds.h"
#include "web/web_data.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtGui/QImage>

namespace {

template <typename Block> Block& BlockOf(const TZxObject& record) { return static_cast<Block&>(*record.Properties); }

struct TOption {
    QString Text;   // what the browser shows
    QString Value;  // what the field receives
};

// The first of the ";"-separated field names.
QString FirstName(const QString& names) { return names.section(QLatin1Char(';'), 0, 0).trimmed(); }

template <typename Block> class TWebDBChoice final : public TWebDataControl {
public:
    using TWebDataControl::TWebDataControl;
    void BindDataSources(const TDataSourceFinder& find) override {
        source_ = find(b().DataSetName);
        if constexpr (kLookup) list_ = find(b().ListDataSetName);
    }
    bool Writable() const override { return true; }
    QString PostedName() const override { return FieldName(); }
    void ApplyPosted(const QString& value, bool present) override {
        TField* f = BoundField(b().DataField);
        if (!present || !f || f->ReadOnly || b().ReadOnly) return;
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= int(options_.size()) || index == shown_) return;
        TDataSet& set = *f->DataSet();
        if (!set.CanModify()) return;
        if (set.State() == dsBrowse) {
            if (set.IsEmpty()) return;
            set.Edit();
        }
        f->SetText(options_[index].Value);
    }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    // The background of a list or combo box; a radio group keeps it unshown.
    bool SetColor(TColor color) override { return b().Color = color, true; }
    // The list, combo box and radio group keep their choices in the block's
    // items; a lookup control takes its choices from its list data set.
    TStrings* ItemStrings() override {
        if constexpr (kLookup) {
            return nullptr;
        } else {
            if (!items_) items_ = new TStringsView(b().Items, this);
            return items_;
        }
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        Options();
        TField* f = BoundField(b().DataField);
        shown_ = -1;
        if (f && !(f->DataSet()->IsEmpty() && f->DataSet()->State() == dsBrowse)) {
            const QString current = f->AsString();
            for (size_t i = 0; i < options_.size() && shown_ < 0; ++i)
                if (options_[i].Value == current) shown_ = int(i);
        }
        const bool disabled = !ZxObject->Enable || !f;
        if constexpr (kRadioGroup) {
            w.Open("div").Attr("id", FieldName()).Attr("style", box + CssFont(b().Font)).Close();
            // the focus goes to the checked button, or the first
            const int focused = shown_ >= 0 ? shown_ : 0;
            for (size_t i = 0; i < options_.size(); ++i) {
                w.Open("label").Attr("style", QStringLiteral("display:block;white-space:nowrap;")).Close();
                w.Open("input").Attr("type", QStringLiteral("radio")).Attr("name", FieldName()).Attr("value", int(i));
                w.Flag("checked", int(i) == shown_).Flag("disabled", disabled);
                if (int(i) == focused) FocusFlag(w);
                w.Close();
                w.Text(options_[i].Text).End("label");
            }
            w.End("div");
        } else {
            w.Open("select").Attr("id", FieldName()).Attr("name", FieldName());
            if (!kCombo) w.Attr("size", std::max<int>(2, int(options_.size())));
            w.Flag("disabled", disabled);
            FocusFlag(w);
            w.Attr("style", box + CssFont(b().Font) + QStringLiteral("background:%1;").arg(CssColor(b().Color))).Close();
            if (kCombo && shown_ < 0) w.Open("option").Attr("value", -1).Flag("selected", true).Close().End("option");
            for (size_t i = 0; i < options_.size(); ++i) {
                w.Open("option").Attr("value", int(i)).Flag("selected", int(i) == shown_).Close();
                w.Text(options_[i].Text).End("option");
            }
            w.End("select");
        }
    }

private:
    static constexpr TObjectType kKind = Block::kKind;
    static constexpr bool kLookup = kKind == otDBLookupListBox || kKind == otDBLookupComboBox;
    static constexpr bool kCombo = kKind == otDBComboBox || kKind == otDBLookupComboBox;
    static constexpr bool kRadioGroup = kKind == otDBRadioGroup;

    void Options() const {
        options_.clear();
        if constexpr (kLookup) {
            TDataSet* set = list_ ? list_->DataSet() : nullptr;
            if (!set || !set->Active()) return;
            TField* key = set->FindField(b().KeyField);
            TField* shown = set->FindField(FirstName(b().ListField));
            if (!key || !shown) return;
            const int count = set->IsEmpty() ? 0 : set->RecordCount();
            for (int r = 1; r <= count && r <= 1000; ++r)
                options_.push_back({shown->DisplayTextAt(r), key->ValueAt(r).toString()});
        } else {
            const QStringList& items = b().Items;
            for (qsizetype i = 0; i < items.size(); ++i) {
                QString value = items[i];
                if constexpr (kRadioGroup)
                    if (i < b().Values.size()) value = b().Values[i];
                options_.push_back({items[i], value});
            }
        }
    }
    Block& b() const { return BlockOf<Block>(*ZxObject); }
    QPointer<TDataSource> list_;
    TStrings* items_ = nullptr;  // a child of this twin
    mutable std::vector<TOption> options_;
    mutable int shown_ = -1;
};

// The picture in a blob field, drawn into the control's size; fetched by an
// opaque id that changes with the picture.
class TWebDBImage final : public TWebDataControl {
public:
    using TWebDataControl::TWebDataControl;
    void BindDataSources(const TDataSourceFinder& find) override { source_ = find(b().DataSetName); }
    QString PictureId() const override { return id_; }
    QByteArray PicturePng() const override { return png_; }
    // the control's colour, around the picture
    bool SetColor(TColor color) override {
        b().Color = color;
        colorSet_ = true;
        return true;
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        Refresh();
        QString style = box + QStringLiteral("overflow:hidden;");
        if (colorSet_) style += QStringLiteral("background:%1;").arg(CssColor(b().Color));
        if (b().BorderStyle != bsNone) style += QStringLiteral("border:1px solid #808080;box-sizing:border-box;");
        w.Open("div").Attr("id", FieldName()).Attr("style", style).Close();
        if (!id_.isEmpty()) w.Open("img").Attr("src", QStringLiteral("/img/") + id_).Attr("alt", QString()).Close();
        w.End("div");
    }

private:
    void Refresh() const {
        TField* f = BoundField(b().DataField);
        const QByteArray bytes = f && !f->IsNull() ? f->AsBytes() : QByteArray();
        const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        if (hash == hash_) return;
        hash_ = hash;
        png_.clear();
        id_.clear();
        const QImage picture = ReadBoundedImage(bytes);  // none over the picture bounds
        if (picture.isNull()) return;
        const QImage drawn = DrawWebPicture(picture, ZxObject->Width, ZxObject->Height, false, false);
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        drawn.save(&buffer, "PNG");
        // an id per picture and control; the hash is not sent, so nothing of the data shows in it
        id_ = QString::fromLatin1(QCryptographicHash::hash(QByteArray(hash + QByteArray::number(Tag) + salt_), QCryptographicHash::Sha256)
                                      .toHex()
                                      .left(16));
    }
    TZxDBImageBlock& b() const { return BlockOf<TZxDBImageBlock>(*ZxObject); }
    bool colorSet_ = false;  // the stored colour is not shown; one an action sets is
    mutable QByteArray hash_{"-"};
    mutable QByteArray png_;
    mutable QString id_;
    const QByteArray salt_ = QByteArray::number(quintptr(this));
};

}  // namespace

std::unique_ptr<TWebControl> CreateWebDataChoice(TZxObject& record, int index) {
    switch (record.ObjectType) {
    case otDBListBox: return std::make_unique<TWebDBChoice<TZxDBListBoxBlock>>(record, index);
    case otDBComboBox: return std::make_unique<TWebDBChoice<TZxDBComboBoxBlock>>(record, index);
    case otDBRadioGroup: return std::make_unique<TWebDBChoice<TZxDBRadioGroupBlock>>(record, index);
    case otDBLookupListBox: return std::make_unique<TWebDBChoice<TZxDBLookupListBoxBlock>>(record, index);
    case otDBLookupComboBox: return std::make_unique<TWebDBChoice<TZxDBLookupComboBoxBlock>>(record, index);
    case otDBImage: return std::make_unique<TWebDBImage>(record, index);
    default: return nullptr;
    }
}
