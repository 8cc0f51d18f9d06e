// The pages of the report, its bands and its sub-detail bands.

#include "designer/main_form.h"
#include "property_grid/pages/pages.h"
#include "property_grid/pages/report_element_rows.h"
#include "property_grid/pages/report_wizard.h"
#include "model/kinds/report.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "player/page_window.h"

#include <cmath>

namespace {
using R = TZxReportBlock;

// Each value is the word's position in the names array, from 0 for Default to 26 for ESheet, with
// Custom added under rpCustom. Reordering the names would therefore change the stored values.
const TWords<uint8_t>& paperWords() {
    static const TWords<uint8_t> words = [] {
        const char* names[] = {"Default", "Letter",  "LetterSmall", "Tabloid", "Ledger",  "Legal", "Statement",
                               "Executive", "A3",    "A4",          "A4Small", "A5",      "B4",    "B5",
                               "Folio",   "Quarto",  "qr10X14",     "qr11X17", "Note",    "Env9",  "Env10",
                               "Env11",   "Env12",   "Env14",       "CSheet",  "DSheet",  "ESheet"};
        TWords<uint8_t> w;
        for (uint8_t i = 0; i < std::size(names); ++i) w.emplace_back(QString::fromLatin1(names[i]), i);
        w.emplace_back(QStringLiteral("Custom"), rpCustom);
        return w;
    }();
    return words;
}

// The words of a list that the row offers, with their values from all words.
TWords<uint8_t> offered(const TWords<uint8_t>& all, const QStringList& names) {
    TWords<uint8_t> w;
    for (const QString& name : names)
        for (const auto& word : all)
            if (word.first == name) w.push_back(word);
    return w;
}
// Compares whole word and value pairs, so a word with the same text but a different value counts
// as not offered.
TWords<uint8_t> notOffered(const TWords<uint8_t>& all, const TWords<uint8_t>& shown) {
    TWords<uint8_t> w;
    for (const auto& word : all)
        if (std::find(shown.begin(), shown.end(), word) == shown.end()) w.push_back(word);
    return w;
}

// The stored band types by word; 10 has none, and the child band is 11.
const TWords<uint8_t>& bandWords() {
    static const TWords<uint8_t> words = {
        {QStringLiteral("Title"), rbTitle},           {QStringLiteral("PageHeader"), rbPageHeader},
        {QStringLiteral("Detail"), rbDetail},         {QStringLiteral("PageFooter"), rbPageFooter},
        {QStringLiteral("Summary"), rbSummary},       {QStringLiteral("GroupHeader"), rbGroupHeader},
        {QStringLiteral("GroupFooter"), rbGroupFooter}, {QStringLiteral("SubDetail"), rbSubDetail},
        {QStringLiteral("ColumnHeader"), rbColumnHeader}, {QStringLiteral("Overlay"), rbOverlay},
        {QStringLiteral("Child"), rbChild}};
    return words;
}

// A pick row of the offered words over all words: a stored value of none
// shows an empty cell and is kept.
TPropertyRow pickOf(TKindPage& page, const QString& key, const TWords<uint8_t>& all, const QStringList& names,
                    uint8_t& (*field)(TKindBlock&)) {
    // The words not offered go to the row as its extra known words. For PaperSize the row offers
    // A3 to B5, while Letter, Custom and the rest go in that second list.
    const TWords<uint8_t> shown = offered(all, names);
    return page.Pick<TKindBlock>(key, shown, field, TRepaint::Yes, notOffered(all, shown));
}

// A margin typed in millimetres: a floating-point number in the stored
// notation, clamped to its bounds; other text gives the float message and
// the current margin again.
TPropertyRow marginRow(TKindPage& page, const QString& key, TExtended TReportPageSetup::*margin, double bound) {
    // The getter reads the stored margin through Value() each time, so the cell is rebuilt from
    // the block and not from the typed text.
    auto get = [&page, margin] { return (page.Block<R>().Page.*margin).Value(); };
    TPropertyRow row = TypedRow(key, FloatToStr(get()), {});
    row.Validate = [&page, margin, bound, get](QString& text) {
        double value = 0;
        // Rejects text that does not parse, or that parses to infinity or NaN. The cell is
        // restored to the stored margin in stored notation, and false is returned.
        if (!TryStrToFloat(text, value) || !std::isfinite(value)) {
            MessageDlg(QStringLiteral("Information"), QStringLiteral("\"%1\" is not a float value.").arg(text),
                       mtInformation);
            text = FloatToStr(get());
            return false;
        }
        // Clamps to the symmetric bound: with bound 1000, a typed 1500 is stored and shown as
        // 1000. A value equal to the stored one skips Edit and Changed but still rewrites the cell
        // in stored notation.
        value = std::clamp(value, -bound, bound);
        if (value != get()) {
            page.Edit<R>([&](R& b) { (b.Page.*margin).SetValue(value); });
            page.Changed(TRepaint::Yes);
        }
        text = FloatToStr(get());
        return true;
    };
    return row;
}

TPropertyRow listOrTyped(TPropertyRow row, const QStringList& list) {
    row.EditStyle = TEditStyle::PickList;
    row.PickList = list;
    return row;
}

TPropertyRow wizardRow(TKindPage& page, const QString& key, bool (*wizard)(TKindPage&)) {
    return ButtonRow(key, QStringLiteral("[Select fields...]"), [&page, wizard](QString&) { return wizard(page); });
}

// The object whose child object is, searched from root down.
const TZxObject* parentOf(const TZxObject* root, const TZxObject& object) {
    // Depth-first search from root that returns the first object holding the given object as a
    // direct child; a null root or no match gives null.
    if (!root) return nullptr;
    for (const auto& child : root->Objects) {
        if (child.get() == &object) return root;
        if (const TZxObject* parent = parentOf(child.get(), object)) return parent;
    }
    return nullptr;
}

// The static_cast relies on the page showing a block of that Band type.
template <typename Band> TReportFrame& frameOf(TKindBlock& b) { return static_cast<Band&>(b).Frame; }
} // namespace

void ShowReportProperties(TKindPage& page) {
    QStringList dataSets;
    page.Main().ZentrixForm().GetDataSetObjectNames(dataSets);
    page.Add(listOrTyped(page.Text<R>(QStringLiteral("DetailDataSet"), &R::DataSetName), dataSets));
    // The button only runs the wizard on the page; its result is the row's result.
    page.Add(wizardRow(page, QStringLiteral("AddDetailColumns"), &RunReportWizard));
    page.Add(pickOf(page, QStringLiteral("PaperSize"), paperWords(),
                    {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A4Small"), QStringLiteral("A5"),
                     QStringLiteral("B4"), QStringLiteral("B5")},
                    [](TKindBlock& b) -> uint8_t& { return static_cast<R&>(b).Page.PaperSize; }));
    // LeftMargin is bounded at 1000 mm, the other three margins at 10000 mm.
    page.Add(marginRow(page, QStringLiteral("LeftMargin (mm)"), &TReportPageSetup::LeftMargin, 1000));
    page.Add(marginRow(page, QStringLiteral("RightMargin (mm)"), &TReportPageSetup::RightMargin, 10000));
    page.Add(marginRow(page, QStringLiteral("TopMargin (mm)"), &TReportPageSetup::TopMargin, 10000));
    page.Add(marginRow(page, QStringLiteral("BottomMargin (mm)"), &TReportPageSetup::BottomMargin, 10000));
    page.Add(ReportFrameRow(page, &frameOf<R>));
}

void ShowRepBandProperties(TKindPage& page) {
    using Band = TZxRepBandBlock;
    // The band page offers six of the eleven band words; a band stored as another type shows in
    // the row without being offered.
    page.Add(pickOf(page, QStringLiteral("BandType"), bandWords(),
                    {QStringLiteral("PageHeader"), QStringLiteral("Title"), QStringLiteral("ColumnHeader"),
                     QStringLiteral("Detail"), QStringLiteral("Summary"), QStringLiteral("PageFooter")},
                    [](TKindBlock& b) -> uint8_t& { return static_cast<Band&>(b).BandType; }));
    page.Add(page.Color<Band>(QStringLiteral("BackColor"), &Band::Color));
    page.Add(ReportFrameRow(page, &frameOf<Band>));
}

void ShowRepSubDetailBandProperties(TKindPage& page) {
    using Band = TZxRepSubDetailBandBlock;
    QStringList dataSets;
    page.Main().ZentrixForm().GetDataSetObjectNames(dataSets);
    page.Add(listOrTyped(page.Text<Band>(QStringLiteral("DataSet"), &Band::DataSetName), dataSets));
    page.Add(wizardRow(page, QStringLiteral("AddColumns"), &RunSubDetailWizard));
    // the other sub-detail bands of the report the band is on
    QStringList masters;
    // Masters are collected only when the band's direct parent is a report, so a band placed
    // anywhere else gets an empty list. The band's own name is passed along to the lookup.
    if (const TZxObject* report = parentOf(page.Main().ZentrixForm().PanelObject.get(), page.Object);
        report && report->ObjectType == otReport)
        GetSubDetailBandNames(*report, masters, page.Object.ObjectName);
    page.Add(listOrTyped(page.Text<Band>(QStringLiteral("Master"), &Band::MasterBandName), masters));
    page.Add(page.Color<Band>(QStringLiteral("BackColor"), &Band::Color));
    page.Add(ReportFrameRow(page, &frameOf<Band>));
}
