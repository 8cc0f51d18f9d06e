// The grid and navigator twins: a grid shows one page of its data set's
// records as a table (the row limit), with its colours and roll-over; a row
// click or a link column moves the record. The navigator's buttons run the
// data-set operations. What the browser posts picks a rendered row or a shown
// button; nothing else from it reaches the data set.

#include "model/kinds/grid_navigator.h"
#include "platform/data_set.h"
#include "web/web_data.h"

#include <algorithm>

namespace {

// The most rows a grid shows at once, also when it has no row limit.
constexpr int kMaxGridRows = 1000;

class TWebDBGrid final : public TWebDataControl {
public:
    using TWebDataControl::TWebDataControl;
    void BindDataSources(const TDataSourceFinder& find) override { source_ = find(b().DataSetName); }
    bool SetFont(const TFont& font) override { return b().Font = font, true; }
    TFont* ShownFont() override { return &b().Font; }
    bool SetColor(TColor color) override { return b().Color = color, true; }

    void ApplyCommand(const QString& command) override {
        TDataSet* set = OpenDataSet();
        if (!set || command.size() < 2) return;
        const QStringList parts = command.mid(1).split(QLatin1Char(':'));
        bool ok = false;
        const int row = parts.value(parts.size() - 1).toInt(&ok);
        if (!ok || row < 0 || row >= int(rows_.size())) return;
        const int recNo = rows_[row];
        if (command[0] == QLatin1Char('r') && parts.size() == 1 && b().WebRowClick) {
            set->SetRecNo(recNo);
        } else if (command[0] == QLatin1Char('l') && parts.size() == 2) {
            const int col = parts[0].toInt(&ok);
            if (!ok || col < 0 || col >= int(b().Columns.size())) return;
            const QString link = b().Columns[col].PickList.value(0);
            TField* key = link.isEmpty() ? nullptr : set->FindField(link);
            TField* shown = set->FindField(b().Columns[col].FieldName);
            if (!key || !shown) return;
            // the clicked value is the column's text in the rendered row
            set->Locate(link, shown->ValueAt(recNo));
        }
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        const QString id = FieldName();
        rows_.clear();
        if (b().WebRollOverColor != kWebNoColor)
            w.Raw(QStringLiteral("<style>#%1 tbody tr:hover td{background:%2}</style>").arg(id, CssColor(b().WebRollOverColor)));
        // UseFrame: the rows scroll inside the grid's box; without it the whole table shows
        QString style = box + CssFont(b().Font) +
                        QStringLiteral("overflow:%1;background:%2;")
                            .arg(b().WebUseFrame ? QStringLiteral("auto") : QStringLiteral("visible"), CssColor(b().Color));
        if (b().WebGridLines) style += QStringLiteral("border:1px solid #808080;");
        // focusable from a script only, so that an action can give it the focus
        w.Open("div").Attr("id", id).Attr("style", style).Attr("tabindex", -1);
        FocusFlag(w);
        w.Close();
        TDataSet* set = OpenDataSet();
        if (!set) {
            w.End("div");
            return;
        }
        const QString cellBorder = b().WebGridLines ? QStringLiteral("border:1px solid #c0c0c0;") : QString();
        // UseSize: the table takes the grid's width; without it, its own
        w.Open("table")
            .Attr("style", QStringLiteral("border-collapse:collapse;") + (b().WebUseSize ? QStringLiteral("width:100%;") : QString()))
            .Close();
        // the columns: as designed, or one per field
        struct TCol {
            TField* Field;
            const TDBGridColumn* Design;
        };
        std::vector<TCol> cols;
        if (b().Columns.empty()) {
            for (const auto& f : set->Fields()) cols.push_back({f.get(), nullptr});
        } else {
            for (const TDBGridColumn& c : b().Columns) cols.push_back({set->FindField(c.FieldName), &c});
        }
        static const char* aligns[] = {"left", "right", "center"};
        w.Open("thead").Close().Open("tr").Close();
        for (const TCol& c : cols) {
            QString cs = cellBorder + QStringLiteral("background:%1;").arg(CssColor(c.Design ? c.Design->TitleColor : b().FixedColor));
            if (c.Design) cs += CssFont(c.Design->TitleFont) + QStringLiteral("text-align:%1;width:%2px;")
                                                                .arg(QLatin1String(aligns[c.Design->TitleAlignment % 3]))
                                                                .arg(c.Design->Width);
            w.Open("th").Attr("style", cs).Close();
            w.Text(c.Design && !c.Design->TitleCaption.isEmpty() ? c.Design->TitleCaption
                                                                 : (c.Field ? c.Field->FieldName() : QString()));
            w.End("th");
        }
        w.End("tr").End("thead").Open("tbody").Close();
        const int current = set->RecNo();
        const int first = b().WebFromStart ? 1 : std::max(1, current);
        const int limit = b().WebRowLimit > 0 ? std::min(b().WebRowLimit, kMaxGridRows) : kMaxGridRows;
        // read as far as the rows shown, never the whole table
        if (set->FetchedCount() < first + limit - 1) set->FetchMore(first + limit - 1 - set->FetchedCount());
        const int count = set->IsEmpty() ? 0 : set->FetchedCount();
        for (int recNo = first; recNo <= count && int(rows_.size()) < limit; ++recNo) {
            const int row = int(rows_.size());
            rows_.push_back(recNo);
            QString rowColor;
            if (recNo == current && b().WebRowCurrentColor != kWebNoColor) rowColor = CssColor(b().WebRowCurrentColor);
            else if (row % 2 == 1 && b().WebRowAlternateColor != kWebNoColor) rowColor = CssColor(b().WebRowAlternateColor);
            w.Open("tr").Close();
            for (size_t ci = 0; ci < cols.size(); ++ci) {
                const TCol& c = cols[ci];
                QString cs = cellBorder;
                if (!rowColor.isEmpty()) cs += QStringLiteral("background:%1;").arg(rowColor);
                else if (c.Design) cs += QStringLiteral("background:%1;").arg(CssColor(c.Design->Color));
                if (c.Design) cs += CssFont(c.Design->Font) + QStringLiteral("text-align:%1;").arg(QLatin1String(aligns[c.Design->Alignment % 3]));
                w.Open("td").Attr("style", cs).Close();
                const QString text = c.Field ? c.Field->DisplayTextAt(recNo) : QString();
                const bool link = c.Design && !c.Design->PickList.value(0).isEmpty() && ZxObject->Enable;
                if (link || (b().WebRowClick && ZxObject->Enable)) {
                    w.Open("button").Attr("type", QStringLiteral("submit")).Attr("name", QLatin1String(kCommandField));
                    w.Attr("value", CommandValue(link ? QStringLiteral("l%1:%2").arg(ci).arg(row) : QStringLiteral("r%1").arg(row)));
                    w.Attr("style", QStringLiteral("all:unset;cursor:pointer;display:block;width:100%;") +
                                        (link ? QStringLiteral("text-decoration:underline;") : QString()));
                    w.Close().Text(text).End("button");
                } else {
                    w.Text(text);
                }
                w.End("td");
            }
            w.End("tr");
        }
        w.End("tbody").End("table").End("div");
    }

private:
    TZxDBGridBlock& b() const { return static_cast<TZxDBGridBlock&>(*ZxObject->Properties); }
    // the record numbers of the rows rendered last, in row order
    mutable std::vector<int> rows_;
};

class TWebDBNavigator final : public TWebDataControl {
public:
    using TWebDataControl::TWebDataControl;
    void BindDataSources(const TDataSourceFinder& find) override { source_ = find(b().DataSetName); }

    TLeftRecord LeavesTypingBehind(const QString& command) const override {
        const int button = Button(command);
        if (button != nbCancel && button != nbRefresh && button != nbDelete) return {};
        return {OpenDataSet(), button == nbDelete};
    }

    void ApplyCommand(const QString& command) override {
        TDataSet* set = OpenDataSet();
        const int button = Button(command);
        if (!set || button < 0) return;
        switch (TNavigateBtn(button)) {
        case nbFirst: set->First(); break;
        case nbPrior: set->Prior(); break;
        case nbNext: set->Next(); break;
        case nbLast: set->Last(); break;
        case nbInsert: set->Insert(); break;
        case nbDelete:
            if (!set->IsEmpty()) set->Delete();
            break;
        case nbEdit:
            if (!set->IsEmpty()) set->Edit();
            break;
        case nbPost:
            if (set->State() == dsEdit || set->State() == dsInsert) set->Post();
            break;
        case nbCancel: set->Cancel(); break;
        case nbRefresh: set->Refresh(); break;
        }
    }

protected:
    void RenderControl(THtmlWriter& w, const QString& box) const override {
        // a sign on each button, as the desktop's draws one, so that ten of
        // them fit the navigator's width whole; the hint names the button
        static const char16_t* const captions[] = {u"|<", u"<", u">", u">|", u"+", u"-",
                                                   u"\u270E", u"\u2713", u"\u2715", u"\u21BB"};
        w.Open("div").Attr("id", FieldName()).Attr("style", box + QStringLiteral("display:flex;")).Close();
        const bool live = OpenDataSet() && ZxObject->Enable;
        for (int i = 0; i < kNavigateBtnCount; ++i) {
            if (!(b().VisibleButtons & (1u << i))) continue;
            w.Open("button").Attr("type", QStringLiteral("submit")).Attr("name", QLatin1String(kCommandField));
            w.Attr("value", CommandValue(QStringLiteral("n%1").arg(i))).Flag("disabled", !live);
            w.Attr("title", NavigatorHint(b(), TNavigateBtn(i)));
            // the buttons share the width; a caption wider than its button
            // is cut, never broken onto a second line
            w.Attr("style", QStringLiteral("flex:1;min-width:0;padding:0;white-space:nowrap;overflow:hidden;"))
                .Close()
                .Text(QString::fromUtf16(captions[i]))
                .End("button");
        }
        w.End("div");
    }

private:
    TZxDBNavigatorBlock& b() const { return static_cast<TZxDBNavigatorBlock&>(*ZxObject->Properties); }
    // The visible button a command names; -1 for none (a hidden button does nothing).
    int Button(const QString& command) const {
        bool ok = false;
        const int button = command.mid(1).toInt(&ok);
        if (!command.startsWith(QLatin1Char('n')) || !ok || button < 0 || button >= kNavigateBtnCount ||
            !(b().VisibleButtons & (1u << button)))
            return -1;
        return button;
    }
};

}  // namespace

std::unique_ptr<TWebControl> CreateWebGrid(TZxObject& record, int index) {
    return std::make_unique<TWebDBGrid>(record, index);
}
std::unique_ptr<TWebControl> CreateWebNavigator(TZxObject& record, int index) {
    return std::make_unique<TWebDBNavigator>(record, index);
}
