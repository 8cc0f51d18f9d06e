/*
 * Builds small report trees for tests: a root report object that owns its bands, each band owning
 * its elements, all with fixed geometry, plus a context that looks up data sets by name in the
 * builder's Sources. A test adds bands and elements, fills Sources, then calls Context or Pages,
 * which runs GenerateReport on Root. PageTexts and Numbers read generated pages and make simple
 * records.
 */
#pragma once
// Small report record trees for the report engine's tests.

#include "model/kinds/report_elements.h"
#include "model/records.h"
#include "report/report_generator.h"

#include <map>
#include <memory>

class TReportBuilder {
public:
    // Report() relies on Root's properties being this report block; giving Root other properties
    // breaks its cast.
    TReportBuilder() : Root(std::make_unique<TZxObject>()) {
        Root->ObjectType = otReport;
        Root->ObjectName = QStringLiteral("Report1");
        Root->Properties = std::make_unique<TZxReportBlock>();
    }
    TZxReportBlock& Report() { return static_cast<TZxReportBlock&>(*Root->Properties); }

    TZxObject& Band(uint8_t type, int height, const QString& name = QString()) {
        // Every band starts at 0,0 and is 718 wide; bands join Root in the order they are added.
        TZxObject& o = add(*Root, otRepBand, name, 0, 0, 718, height);
        auto block = std::make_unique<TZxRepBandBlock>();
        block->BandType = type;
        o.Properties = std::move(block);
        return o;
    }
    TZxRepBandBlock& BandBlock(TZxObject& band) { return static_cast<TZxRepBandBlock&>(*band.Properties); }

    TZxObject& SubDetail(const QString& name, const QString& dataSet, int height, const QString& master = QString()) {
        TZxObject& o = add(*Root, otRepSubDetailBand, name, 0, 0, 718, height);
        auto block = std::make_unique<TZxRepSubDetailBandBlock>();
        block->DataSetName = dataSet;
        block->MasterBandName = master;
        o.Properties = std::move(block);
        return o;
    }

    // The returned reference points into the new object's properties, so a caller's later edits
    // reach the report; B must supply its kKind.
    template <typename B> B& Element(TZxObject& parent, int left, int top, int width = 97, int height = 17) {
        B block;
        TZxObject& o = add(parent, B::kKind, QString(), left, top, width, height);
        o.Properties = std::make_unique<B>(block);
        return static_cast<B&>(*o.Properties);
    }
    TZxRepLabelBlock& Label(TZxObject& band, const QString& caption, int left = 0, int top = 0) {
        auto& l = Element<TZxRepLabelBlock>(band, left, top);
        l.Caption = caption;
        return l;
    }
    TZxRepDBTextBlock& Field(TZxObject& band, const QString& dataSet, const QString& field, int left = 0) {
        auto& t = Element<TZxRepDBTextBlock>(band, left, 0);
        t.DataSetName = dataSet;
        t.DataField = field;
        return t;
    }

    TReportContext Context() {
        TReportContext c;
        // The lambda captures this, so the context must not outlive the builder; a name missing
        // from Sources gives nullptr.
        c.DataSet = [this](const QString& name) -> IReportRecords* {
            const auto it = Sources.find(name);
            return it == Sources.end() ? nullptr : it->second.get();
        };
        // A fixed Now keeps any printed date or time the same from run to run.
        c.Now = 46000.5;
        return c;
    }
    std::vector<TReportPage> Pages() { return GenerateReport(*Root, Context()); }

    std::unique_ptr<TZxObject> Root;
    std::map<QString, std::unique_ptr<TMemoryRecords>> Sources;

private:
    TZxObject& add(TZxObject& parent, TObjectType kind, const QString& name, int l, int t, int w, int h) {
        auto o = std::make_unique<TZxObject>();
        o->ObjectType = kind;
        o->ObjectName = name;
        o->Left = l;
        o->Top = t;
        o->Width = w;
        o->Height = h;
        parent.Objects.push_back(std::move(o));
        // The vector holds unique_ptrs, so this reference stays valid when later objects are
        // appended.
        return *parent.Objects.back();
    }
};

// The texts of a page in order, as "text@x,y" in whole points.
inline QStringList PageTexts(const TReportPage& page, bool positions = false) {
    QStringList out;
    for (const TReportItem& i : page.Items)
        if (i.Kind == TReportItemKind::Text)
            out << (positions ? QStringLiteral("%1@%2,%3").arg(i.Text).arg(qRound(i.Rect.x())).arg(qRound(i.Rect.y()))
                              : i.Text);
    return out;
}

// n records of one field "N" holding 1 to n, and a name "Name" of "r1".."rn".
inline std::unique_ptr<TMemoryRecords> Numbers(int n) {
    std::vector<QVariantList> rows;
    // For n of 2 the rows are {1,"r1"} and {2,"r2"}; n of 0 or less gives no records.
    for (int i = 1; i <= n; ++i) rows.push_back({i, QStringLiteral("r%1").arg(i)});
    return std::make_unique<TMemoryRecords>(QStringList{QStringLiteral("N"), QStringLiteral("Name")}, rows);
}
