#include "report/report_generator.h"

#include "model/kinds/report_elements.h"
#include "report/page_geometry.h"
#include "report/report_format.h"
#include "report/report_text_lines.h"
#include "platform/format.h"
#include "platform/graphics.h"
#include "platform/picture_bounds.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <coroutine>
#include <map>
#include <optional>

namespace {
// A lazily run sequence: the band walk yields one printed band at a time, so
// a page is laid out only when it is asked for.
template <typename T> class TGenerator {
public:
    struct promise_type {
        std::optional<T> Value;
        TGenerator get_return_object() { return TGenerator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T v) {
            Value = std::move(v);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TGenerator() = default;
    explicit TGenerator(Handle h) : h_(h) {}
    TGenerator(TGenerator&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    TGenerator& operator=(TGenerator&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~TGenerator() {
        if (h_) h_.destroy();
    }
    bool Next(T& out) {
        if (!h_ || h_.done()) return false;
        h_.resume();
        if (h_.done()) return false;
        out = std::move(*h_.promise().Value);
        return true;
    }

private:
    Handle h_;
};

template <typename B> const B* blockOf(const TZxObject& o) { return dynamic_cast<const B*>(o.Properties.get()); }

struct TBandDef {
    const TZxObject* Object = nullptr;
    uint8_t Type = rbTitle;
    bool SubDetail = false;
    QString DataSetName;     // sub-detail bands
    QString MasterBandName;  // sub-detail bands
    bool PrintBefore = false;
    bool ForceNewPage = false;
    bool ForceNewColumn = false;
    bool AlignToBottom = false;
    TColor Color = clWhite;
    TReportFrame Frame;
    double Height = 0;  // points
    bool NoHeight = false;  // designed 0 high: as tall as what it prints
    bool HasChild = false;
    bool HasHeader = false;  // sub-detail bands
    bool HasFooter = false;  // sub-detail bands
    TBandDef* Master = nullptr;        // sub-detail bands: null for the report
    std::vector<TBandDef*> Children;  // sub-detail bands this one is the master of
    const TBandDef* Child = nullptr;   // the child band printed right after this one
    const TBandDef* Header = nullptr;  // sub-detail bands: printed before the records
    const TBandDef* Footer = nullptr;  // sub-detail bands: printed after the records
    bool Columns = false;              // laid out in columns; else spanning the page

    // The band types laid out in columns; the others span the page.
    bool TypeInColumns() const {
        return SubDetail || Type == rbDetail || Type == rbColumnHeader || Type == rbGroupHeader ||
               Type == rbGroupFooter;
    }
    bool InColumns() const { return Columns; }
    // The band and the child printed after it.
    double ChainHeight() const { return Height + (Child ? Child->Height : 0); }
};

struct TBandPrint {
    const TBandDef* Def = nullptr;
    double Height = 0;  // the band's, grown by elements that stretch
    std::vector<TReportItem> Items;  // relative to the band's top-left corner
    std::vector<std::pair<size_t, QString>> PageNumbers;  // items showing the page number, with their prefix
};

TReportItem frameLine(double x1, double y1, double x2, double y2, const TReportFrame& f, double px) {
    TReportItem i;
    i.Kind = TReportItemKind::Line;
    i.Rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    i.PenColor = f.Color;
    i.PenWidth = std::max(1, f.Width) * px;
    i.PenStyle = f.Style;
    return i;
}

void addFrame(std::vector<TReportItem>& items, const QRectF& r, const TReportFrame& f, double px) {
    if (f.Style == rpsClear) return;
    if (f.DrawTop) items.push_back(frameLine(r.left(), r.top(), r.right(), r.top(), f, px));
    if (f.DrawBottom) items.push_back(frameLine(r.left(), r.bottom(), r.right(), r.bottom(), f, px));
    if (f.DrawLeft) items.push_back(frameLine(r.left(), r.top(), r.left(), r.bottom(), f, px));
    if (f.DrawRight) items.push_back(frameLine(r.right(), r.top(), r.right(), r.bottom(), f, px));
}
} // namespace

struct TReportGenerator::TImpl {
    const TZxObject& Report;
    const TZxReportBlock& Block;
    TReportContext Context;
    TPageGeometry Geometry;
    std::vector<std::unique_ptr<TBandDef>> Bands;  // in child order
    std::vector<TBandDef*> TopSubDetails;         // sub-detail bands whose master is the report
    TGenerator<TBandPrint> Walk;
    TBandDef PlayerTitle;  // the empty title band of a player

    // the page being filled
    std::optional<TReportPage> Page;
    double Y = 0;
    double ColumnTop = 0;
    // the lowest any column reaches below ColumnTop: a band that spans the
    // page goes below it
    double ColumnsBottom = 0;
    int Column = 0;
    int BandCount = 0;
    bool BodyUsed = false;  // a band other than the headers is on this page or column
    bool PageFull = false;  // a band aligned to the bottom closed the page
    int PageNumber = 0;
    std::vector<TReportPage> Ready;
    bool Cancelled = false;
    bool Done = false;
    bool Checked = false;        // whether an empty report is printed at all
    bool TitlesPending = true;   // column headers wait for the title bands
    bool AskedForData = false;   // whether the containers were painted yet
    int Given = 0;
    int Records = 0;
    int RecordTotal = 0;

    // running sums of the sum elements, by element
    std::map<const TZxObject*, TReportSum> Sums;
    // the pictures painted into the containers when the report asked for data
    std::map<const TZxObject*, QImage> Containers;

    TImpl(const TZxObject& report, const TZxReportBlock& block, TReportContext context)
        : Report(report), Block(block), Context(std::move(context)), Geometry(PageGeometryOf(block)) {
        if (Context.Now == 0) Context.Now = DateTimeNow();
        for (const auto& child : report.Objects) {
            auto def = std::make_unique<TBandDef>();
            def->Object = child.get();
            def->Height = std::max(0, child->Height) * Geometry.PixelPoints;
            def->NoHeight = def->Height <= 0;
            // a band of no height is as tall as its elements reach, so that
            // they print (a band shorter than an element cuts it)
            if (def->Height <= 0)
                for (const auto& element : child->Objects)
                    def->Height = std::max(def->Height, std::max(0, element->Top + std::max(0, element->Height)) *
                                                            Geometry.PixelPoints);
            if (const auto* b = blockOf<TZxRepBandBlock>(*child)) {
                def->Type = b->BandType;
                def->ForceNewPage = b->ForceNewPage;
                def->ForceNewColumn = b->ForceNewColumn;
                def->AlignToBottom = b->AlignToBottom;
                def->Color = b->Color;
                def->Frame = b->Frame;
                def->HasChild = b->HasChild;
            } else if (const auto* s = blockOf<TZxRepSubDetailBandBlock>(*child)) {
                def->SubDetail = true;
                def->Type = rbSubDetail;
                def->DataSetName = s->DataSetName;
                def->MasterBandName = s->MasterBandName;
                def->PrintBefore = s->PrintBefore;
                def->ForceNewPage = s->ForceNewPage;
                def->ForceNewColumn = s->ForceNewColumn;
                def->AlignToBottom = s->AlignToBottom;
                def->Color = s->Color;
                def->Frame = s->Frame;
                def->HasChild = s->HasChild;
                def->HasHeader = s->HasHeader;
                def->HasFooter = s->HasFooter;
            } else {
                continue;  // elements placed on the report itself are not printed
            }
            Bands.push_back(std::move(def));
        }
        LinkSubDetails();
        LinkBands();
        PlayerTitle.Height = std::max(0, Context.TitleBandPixels) * Geometry.PixelPoints;
        Walk = WalkBands();
    }

    // Each sub-detail band under its master: the first sub-detail band of
    // that name, else the report. A band whose chain of masters comes back
    // to itself would never be reached: it goes under the report as well.
    void LinkSubDetails() {
        for (const auto& def : Bands) {
            if (!def->SubDetail) continue;
            for (const auto& other : Bands)
                if (other->SubDetail && other->Object->ObjectName == def->MasterBandName) {
                    def->Master = other.get();
                    break;
                }
        }
        std::vector<TBandDef*> cyclic;
        for (const auto& def : Bands) {
            const TBandDef* p = def->Master;
            for (size_t steps = 0; p && p != def.get() && steps < Bands.size(); ++steps) p = p->Master;
            if (p == def.get()) cyclic.push_back(def.get());
        }
        for (TBandDef* def : cyclic) def->Master = nullptr;
        for (const auto& def : Bands)
            if (def->SubDetail) (def->Master ? def->Master->Children : TopSubDetails).push_back(def.get());
    }

    // Links that the stored bands leave implicit (nothing stored names the
    // other band): a band with HasChild takes the report's child band, and a
    // sub-detail band with HasHeader (HasFooter) takes the report's group
    // header (footer) band, each only where exactly one band asks and
    // exactly one band answers. A band left unlinked prints nothing.
    void LinkBands() {
        const auto only = [&](auto&& pick) -> TBandDef* {
            TBandDef* found = nullptr;
            for (const auto& b : Bands)
                if (pick(*b)) {
                    if (found) return nullptr;
                    found = b.get();
                }
            return found;
        };
        TBandDef* parent = only([](const TBandDef& b) { return b.HasChild; });
        TBandDef* child = only([](const TBandDef& b) { return !b.SubDetail && b.Type == rbChild; });
        if (parent && child && parent != child) parent->Child = child;
        if (TBandDef* sub = only([](const TBandDef& b) { return b.SubDetail && b.HasHeader; }))
            sub->Header = only([](const TBandDef& b) { return !b.SubDetail && b.Type == rbGroupHeader; });
        if (TBandDef* sub = only([](const TBandDef& b) { return b.SubDetail && b.HasFooter; }))
            sub->Footer = only([](const TBandDef& b) { return !b.SubDetail && b.Type == rbGroupFooter; });
        for (const auto& b : Bands) b->Columns = b->TypeInColumns();
        // a child band lies where its parent does
        if (parent && parent->Child) child->Columns = parent->Columns;
    }

    std::vector<const TBandDef*> BandsOfType(uint8_t type) const {
        std::vector<const TBandDef*> out;
        for (const auto& b : Bands)
            if (!b->SubDetail && b->Type == type) out.push_back(b.get());
        return out;
    }

    IReportRecords* DataSet(const QString& name) const {
        return Context.DataSet && !name.isEmpty() ? Context.DataSet(name) : nullptr;
    }

    // Before each detail record (once without records): the containers take
    // the look of the objects they name. Only the report's children and their
    // children are visited.
    void NeedData() {
        AskedForData = true;
        if (!Context.PaintContainer) return;
        const auto paint = [&](const TZxObject& o) {
            const auto* c = blockOf<TZxRepContainerBlock>(o);
            if (!c) return;
            QImage image = Context.PaintContainer(c->ContainedObject, QSize(std::max(1, o.Width), std::max(1, o.Height)));
            if (!image.isNull()) Containers[&o] = std::move(image);
        };
        for (const auto& child : Report.Objects) {
            for (const auto& grandChild : child->Objects) paint(*grandChild);
            paint(*child);
        }
    }

    // Adds each printed record of a data set to the sums over it.
    void AddToSums(IReportRecords* records) {
        for (const auto& band : Bands)
            for (const auto& element : band->Object->Objects) {
                const auto* e = blockOf<TZxRepExprBlock>(*element);
                if (!e || DataSet(e->DataSetName) != records) continue;
                Sums[element.get()].Add(records->FieldValue(e->DataFieldName));
            }
    }

    TBandPrint MakeBand(const TBandDef& def) {
        TBandPrint p;
        p.Def = &def;
        const double px = Geometry.PixelPoints;
        const double width = def.InColumns() ? Geometry.ColumnWidth : Geometry.Body.width();
        p.Height = def.Height;
        TReportItem fill;
        fill.Kind = TReportItemKind::Fill;
        fill.Color = def.Color;
        p.Items.push_back(fill);
        for (const auto& element : def.Object->Objects) AddElement(p, *element, width, px);
        // the elements' items are cut at the band's edges where placed
        for (size_t k = 1; k < p.Items.size(); ++k) p.Items[k].Clipped = true;
        // the band takes the height its stretched elements need
        const QRectF bandRect(0, 0, width, p.Height);
        p.Items.front().Rect = bandRect;
        // a white band on the white paper needs no fill
        if ((def.Color & 0xFFFFFF) == clWhite && def.Color >= 0) {
            p.Items.erase(p.Items.begin());
            for (auto& number : p.PageNumbers) --number.first;
        }
        addFrame(p.Items, bandRect, def.Frame, px);
        return p;
    }

    void AddText(TBandPrint& p, const TReportTextFields& f, QRectF r, double bandWidth, const QString& text,
                 double px, const QString& measured = QString()) {
        const QFont font = ReportTextFont(f.Font);
        if (f.AlignToBand) r = QRectF(0, r.top(), bandWidth, r.height());
        if (f.AutoSize) {
            // as wide as the longest line, kept at the side the text is aligned to
            const QFontMetricsF metrics(font);
            double width = 0;
            for (const QString& line : ReportLineBreaks(measured.isNull() ? text : measured).split(u'\n'))
                width = std::max(width, metrics.horizontalAdvance(line));
            width = std::ceil(width);
            const double right = r.right(), center = r.center().x();
            r.setWidth(width);
            if (f.Alignment == raRightJustify) r.moveRight(right);
            else if (f.Alignment == raCenter) r.moveLeft(center - width / 2);
        }
        // in a band of no height, a text of no height is as tall as its
        // lines (at least one), so that each record has a line of its own
        const bool unsized = p.Def && p.Def->NoHeight && r.height() <= 0;
        if (f.AutoStretch || unsized) {
            // as tall as the text needs, never shorter than placed
            const QFontMetricsF metrics(font);
            const QString lines = ReportTextLines(text, font, r.width(), f.WordWrap && !f.AutoSize).join(u'\n');
            double need = metrics.boundingRect(QRectF(0, 0, r.width(), 1e6), Qt::AlignTop, lines).height();
            if (unsized) need = std::max(need, metrics.height());
            if (need > r.height()) r.setHeight(need);
            p.Height = std::max(p.Height, r.bottom());
        }
        if (!f.Transparent) {
            TReportItem fill;
            fill.Kind = TReportItemKind::Fill;
            fill.Rect = r;
            fill.Color = f.Color;
            p.Items.push_back(fill);
        }
        TReportItem t;
        t.Kind = TReportItemKind::Text;
        t.Rect = r;
        t.Text = text;
        t.Font = f.Font;
        t.Alignment = f.Alignment;
        // a text sized to its lines breaks only where they do
        t.WordWrap = f.WordWrap && !f.AutoSize;
        p.Items.push_back(t);
        addFrame(p.Items, r, f.Frame, px);
    }

    QString SysDataText(const TZxRepSysDataBlock& s, TBandPrint& p) {
        const auto safe = [](auto f) {
            try {
                return f();
            } catch (...) {
                return QString();
            }
        };
        switch (s.Data) {
        case rsTime: return s.Text + safe([&] { return TimeToStr(Context.Now); });
        case rsDate: return s.Text + safe([&] { return DateToStr(Context.Now); });
        case rsDateTime: return s.Text + safe([&] { return DateTimeToStr(Context.Now); });
        case rsPageNumber: p.PageNumbers.emplace_back(p.Items.size() + (s.Transparent ? 0 : 1), s.Text); return s.Text;
        case rsReportTitle: return s.Text + Block.ReportTitle;
        case rsDetailCount: return s.Text + IntToStr(RecordTotal);
        case rsDetailNo: return s.Text + IntToStr(Records);
        default: return s.Text;
        }
    }

    void AddElement(TBandPrint& p, const TZxObject& e, double bandWidth, double px) {
        const QRectF r(e.Left * px, e.Top * px, std::max(0, e.Width) * px, std::max(0, e.Height) * px);
        if (const auto* b = blockOf<TZxRepLabelBlock>(e)) {
            AddText(p, *b, r, bandWidth, b->Caption, px);
        } else if (const auto* b = blockOf<TZxRepDBTextBlock>(e)) {
            IReportRecords* records = DataSet(b->DataSetName);
            AddText(p, *b, r, bandWidth, records ? ReportValueText(records->FieldValue(b->DataField), b->Mask) : QString(), px);
        } else if (const auto* b = blockOf<TZxRepSysDataBlock>(e)) {
            const QString text = SysDataText(*b, p);
            TReportTextFields f = *b;
            f.WordWrap = false;
            // a page number is sized for the page the band is made on
            AddText(p, f, r, bandWidth, text, px,
                    b->Data == rsPageNumber ? text + IntToStr(std::max(1, PageNumber)) : QString());
        } else if (const auto* b = blockOf<TZxRepExprBlock>(e)) {
            // a sum over a field of a table or query; nothing without one
            QString text;
            if (DataSet(b->DataSetName)) {
                const auto it = Sums.find(&e);
                text = it == Sums.end() ? TReportSum().Text(b->Mask) : it->second.Text(b->Mask);
            }
            AddText(p, *b, r, bandWidth, text, px);
        } else if (const auto* b = blockOf<TZxRepMemoBlock>(e)) {
            AddText(p, *b, r, bandWidth, b->Lines.join(u'\n'), px);
        } else if (const auto* b = blockOf<TZxRepShapeBlock>(e)) {
            AddShape(p, *b, r, px);
        } else if (const auto* b = blockOf<TZxRepRichTextBlock>(e)) {
            AddRichText(p, r, b->Color, b->Rtf, b->Font, b->Frame, px);
        } else if (const auto* b = blockOf<TZxRepDBRichTextBlock>(e)) {
            IReportRecords* records = DataSet(b->DataSetName);
            const QVariant v = records ? records->FieldValue(b->DataField) : QVariant();
            AddRichText(p, r, b->Color, ReportValueBytes(v), b->Font, b->Frame, px);
        } else if (const auto* b = blockOf<TZxRepDBImageBlock>(e)) {
            IReportRecords* records = DataSet(b->DataSetName);
            QImage image;
            if (records) image = ReadBoundedImage(records->FieldValue(b->DataField).toByteArray());
            AddPicture(p, r, image, b->Center, b->Stretch);
            addFrame(p.Items, r, b->Frame, px);
        } else if (const auto* b = blockOf<TZxRepImageBlock>(e)) {
            const QImage image = b->Picture.Graphic() ? b->Picture.Graphic()->Image() : QImage();
            // sized to its picture, whose pixels are 96 to the inch
            const QRectF placed = b->AutoSize && !image.isNull() ? QRectF(r.topLeft(), QSizeF(image.size()) * 0.75) : r;
            AddPicture(p, placed, image, b->Center && !b->AutoSize, b->Stretch && !b->AutoSize);
        } else if (blockOf<TZxRepContainerBlock>(e)) {
            // a report that has not asked for data yet (its title, a report
            // without records) asks now
            if (!AskedForData) NeedData();
            const auto it = Containers.find(&e);
            AddPicture(p, r, it == Containers.end() ? QImage() : it->second, false, false);
        }
    }

    void AddShape(TBandPrint& p, const TZxRepShapeBlock& s, const QRectF& r, double px) {
        TReportItem i;
        i.Rect = r;
        i.Color = s.BrushColor;
        i.Brush = s.BrushStyle != rbsClear;
        i.PenColor = s.PenColor;
        i.PenWidth = std::max(0, s.PenWidth) * px;
        i.PenStyle = s.PenStyle;
        i.BrushStyle = s.BrushStyle;
        i.PenMode = s.PenMode;
        const auto line = [&](QPointF a, QPointF b) {
            TReportItem l = i;
            l.Kind = TReportItemKind::Line;
            l.Rect = QRectF(a, b);
            p.Items.push_back(l);
        };
        switch (s.Shape) {
        case rsRectangle: i.Kind = TReportItemKind::Rect; p.Items.push_back(i); break;
        case rsCircle: i.Kind = TReportItemKind::Ellipse; p.Items.push_back(i); break;
        case rsVertLine: line({r.center().x(), r.top()}, {r.center().x(), r.bottom()}); break;
        case rsHorLine: line({r.left(), r.center().y()}, {r.right(), r.center().y()}); break;
        case rsTopAndBottom: line(r.topLeft(), r.topRight()); line(r.bottomLeft(), r.bottomRight()); break;
        case rsRightAndLeft: line(r.topLeft(), r.bottomLeft()); line(r.topRight(), r.bottomRight()); break;
        default: break;
        }
        addFrame(p.Items, r, s.Frame, px);
    }

    void AddRichText(TBandPrint& p, const QRectF& r, TColor color, const QByteArray& rtf, const TFont& font,
                     const TReportFrame& frame, double px) {
        TReportItem fill;
        fill.Kind = TReportItemKind::Fill;
        fill.Rect = r;
        fill.Color = color;
        p.Items.push_back(fill);
        TReportItem t;
        t.Kind = TReportItemKind::RichText;
        t.Rect = r;
        t.Rtf = rtf;
        t.Font = font;
        p.Items.push_back(t);
        addFrame(p.Items, r, frame, px);
    }

    void AddPicture(TBandPrint& p, const QRectF& r, const QImage& image, bool center, bool stretch) {
        TReportItem i;
        i.Kind = TReportItemKind::Picture;
        i.Rect = r;
        i.Picture = image;
        i.Center = center;
        i.Stretch = stretch;
        p.Items.push_back(i);
    }

    // The band walk, in print order -------------------------------------
    TGenerator<TBandPrint> WalkBands() {
        if (Context.TitleBandPixels > 0) {
            TBandPrint empty;
            empty.Def = &PlayerTitle;
            empty.Height = PlayerTitle.Height;
            co_yield std::move(empty);
        }
        for (const TBandDef* t : BandsOfType(rbTitle))
            for (TBandPrint& b : WithChild(*t)) co_yield std::move(b);
        // the column headers of the first page come under the title
        TitlesPending = false;
        if (Page) PlaceColumnHeaders();
        const auto details = BandsOfType(rbDetail);
        // the report's records drive it only when it has a detail band
        IReportRecords* records = details.empty() ? nullptr : DataSet(Block.DataSetName);
        if (records) {
            records->First();
            RecordTotal = records->RecordCount();
            for (; !records->Eof() && !Cancelled; records->Next()) {
                ++Records;
                NeedData();
                AddToSums(records);
                TBandPrint b;
                for (auto g = RecordBands(details, TopSubDetails, 0); g.Next(b);) co_yield std::move(b);
            }
        } else if (!details.empty() || !TopSubDetails.empty()) {
            NeedData();
            TBandPrint b;
            for (auto g = RecordBands(details, TopSubDetails, 0); g.Next(b);) co_yield std::move(b);
        }
        if (Cancelled) co_return;
        for (const TBandDef* s : BandsOfType(rbSummary))
            for (TBandPrint& b : WithChild(*s)) co_yield std::move(b);
    }

    // A band and the child band printed right after it.
    std::vector<TBandPrint> WithChild(const TBandDef& def) {
        std::vector<TBandPrint> out;
        out.push_back(MakeBand(def));
        if (def.Child) out.push_back(MakeBand(*def.Child));
        return out;
    }

    // One record of a master: the sub-detail bands printed before, its own
    // bands, then the other sub-detail bands, each over all its records.
    TGenerator<TBandPrint> RecordBands(std::vector<const TBandDef*> own, std::vector<TBandDef*> subs, int depth) {
        TBandPrint b;
        for (TBandDef* s : subs)
            if (s->PrintBefore)
                for (auto g = SubDetail(*s, depth + 1); g.Next(b);) co_yield std::move(b);
        for (const TBandDef* d : own)
            for (TBandPrint& p : WithChild(*d)) co_yield std::move(p);
        for (TBandDef* s : subs)
            if (!s->PrintBefore)
                for (auto g = SubDetail(*s, depth + 1); g.Next(b);) co_yield std::move(b);
    }

    // A sub-detail band over its records, between its header and footer.
    TGenerator<TBandPrint> SubDetail(const TBandDef& band, int depth) {
        IReportRecords* records = DataSet(band.DataSetName);
        if (!records || depth > 32) co_return;
        records->First();
        if (band.Header)
            for (TBandPrint& p : WithChild(*band.Header)) co_yield std::move(p);
        TBandPrint b;
        for (; !records->Eof() && !Cancelled; records->Next()) {
            AddToSums(records);
            for (auto g = RecordBands({&band}, band.Children, depth); g.Next(b);) co_yield std::move(b);
        }
        if (band.Footer && !Cancelled)
            for (TBandPrint& p : WithChild(*band.Footer)) co_yield std::move(p);
    }

    // Pages -------------------------------------------------------------
    double BodyBottom() const {
        double bottom = Geometry.Body.bottom();
        for (const TBandDef* f : BandsOfType(rbPageFooter)) bottom -= f->ChainHeight();
        return bottom;
    }

    void Place(const TBandPrint& b, double x, double y) {
        ++BandCount;
        // the band's stretch of the page, across its whole width
        const QRectF band(0, y, Page->Size.width(), b.Height);
        for (size_t i = 0; i < b.Items.size(); ++i) {
            TReportItem item = b.Items[i];
            item.Rect.translate(x, y);
            if (item.Clipped) {
                const QRectF r = item.Rect.normalized();
                item.Clipped = r.top() < band.top() || r.bottom() > band.bottom();
                if (item.Clipped) item.Clip = band;
            }
            item.Band = BandCount;
            for (const auto& [index, prefix] : b.PageNumbers)
                if (index == i) item.Text = prefix + IntToStr(PageNumber);
            Page->Items.push_back(std::move(item));
        }
    }

    // Places a band and its child one under the other from y; the y below them.
    double PlaceWithChild(const TBandDef& def, double x, double y) {
        for (const TBandPrint& b : WithChild(def)) {
            Place(b, x, y);
            y += b.Height;
        }
        return y;
    }

    void StartPage() {
        Page.emplace();
        Page->Size = Geometry.Size;
        ++PageNumber;
        BandCount = 0;
        Y = Geometry.Body.top();
        Column = 0;
        BodyUsed = false;
        PageFull = false;
        if (PageNumber > 1 || (Block.Options & roFirstPageHeader))
            for (const TBandDef* h : BandsOfType(rbPageHeader)) Y = PlaceWithChild(*h, Geometry.Body.left(), Y);
        ColumnTop = Y;
        ColumnsBottom = Y;
        if (!TitlesPending) PlaceColumnHeaders();
    }

    void PlaceColumnHeaders() {
        for (const TBandDef* h : BandsOfType(rbColumnHeader)) Y = PlaceWithChild(*h, Geometry.ColumnLeft(Column), Y);
        ColumnsBottom = std::max(ColumnsBottom, Y);
    }

    void FinishPage(bool last) {
        if (!Page) return;
        if (!last || (Block.Options & roLastPageFooter)) {
            double y = BodyBottom();
            for (const TBandDef* f : BandsOfType(rbPageFooter)) y = PlaceWithChild(*f, Geometry.Body.left(), y);
        }
        // overlay bands lie over everything else on the page, from the top
        // of its printable area
        double y = Geometry.Body.top();
        for (const TBandDef* o : BandsOfType(rbOverlay)) y = PlaceWithChild(*o, Geometry.Body.left(), y);
        Ready.push_back(std::move(*Page));
        Page.reset();
    }

    void NewPage() {
        FinishPage(false);
        StartPage();
    }

    void NextColumn(bool inColumns) {
        if (inColumns && Column + 1 < Geometry.Columns) {
            ++Column;
            Y = ColumnTop;
            BodyUsed = false;
            PlaceColumnHeaders();
        } else {
            NewPage();
        }
    }

    // Lays out a band of the flow: what the walk gives, in print order.
    void Lay(const TBandPrint& b) {
        const TBandDef& d = *b.Def;
        if (!Page) StartPage();
        const bool columns = d.InColumns();
        if (d.ForceNewPage && BodyUsed) NewPage();
        else if (d.ForceNewColumn && BodyUsed) NextColumn(columns);
        // a band that spans the page starts below every column
        const auto top = [&] { return columns ? Y : std::max(Y, ColumnsBottom); };
        if (PageFull || (BodyUsed && top() + b.Height > BodyBottom())) NextColumn(columns && !PageFull);
        double y = top();
        if (d.AlignToBottom) y = std::max(y, BodyBottom() - b.Height);
        Place(b, columns ? Geometry.ColumnLeft(Column) : Geometry.Body.left(), y);
        Y = y + b.Height;
        BodyUsed = true;
        if (columns) {
            ColumnsBottom = std::max(ColumnsBottom, Y);
        } else {
            // columns start again from the first, below what spans the page
            Column = 0;
            ColumnTop = ColumnsBottom = Y;
        }
        if (d.AlignToBottom) PageFull = true;
    }

    // A report that is not printed when empty, over a table or query without
    // records, gives no page at all.
    bool EmptyAndNotPrinted() {
        if (Block.PrintIfEmpty) return false;
        IReportRecords* records = DataSet(Block.DataSetName);
        if (!records) return false;
        records->First();
        return records->Eof();
    }

    // Lays out bands until a page is complete or the walk ends.
    void Fill() {
        if (!Checked) {
            Checked = true;
            if (EmptyAndNotPrinted()) Done = true;
        }
        if (Done) return;
        if (!Geometry.Fault().isEmpty()) {
            // no paper, or margins that leave no room: one empty page
            if (!Done) {
                TReportPage empty;
                empty.Size = Geometry.Size;
                Ready.push_back(std::move(empty));
                Done = true;
            }
            return;
        }
        TBandPrint b;
        while (Ready.empty() && !Done) {
            if (!Cancelled && Walk.Next(b)) {
                Lay(b);
            } else {
                if (!Cancelled) {
                    if (!Page) StartPage();
                    FinishPage(true);
                }
                Done = true;
            }
        }
    }
};

TReportGenerator::TReportGenerator(const TZxObject& report, TReportContext context) {
    static const TZxReportBlock defaults;
    const auto* block = blockOf<TZxReportBlock>(report);
    impl_ = std::make_unique<TImpl>(report, block ? *block : defaults, std::move(context));
}

TReportGenerator::~TReportGenerator() = default;

bool TReportGenerator::NextPage(TReportPage& page) {
    if (impl_->Cancelled) return false;
    impl_->Fill();
    if (impl_->Ready.empty()) return false;
    page = std::move(impl_->Ready.front());
    impl_->Ready.erase(impl_->Ready.begin());
    ++impl_->Given;
    return true;
}

QString TReportGenerator::PageFault() const { return impl_->Geometry.Fault(); }

void TReportGenerator::Cancel() { impl_->Cancelled = true; }
bool TReportGenerator::Finished() const { return impl_->Cancelled || (impl_->Done && impl_->Ready.empty()); }
int TReportGenerator::PagesGenerated() const { return impl_->Given; }

int TReportGenerator::Progress() const {
    if (impl_->Done) return 100;
    if (impl_->RecordTotal <= 0) return 0;
    return std::clamp(impl_->Records * 100 / impl_->RecordTotal, 0, 99);
}

std::vector<TReportPage> GenerateReport(const TZxObject& report, const TReportContext& context) {
    TReportGenerator generator(report, context);
    std::vector<TReportPage> pages;
    TReportPage page;
    while (generator.NextPage(page)) pages.push_back(std::move(page));
    return pages;
}
