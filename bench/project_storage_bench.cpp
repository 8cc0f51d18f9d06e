// Throughput of the project file: writing a whole project with
// WriteProjectFile, and reading it back the way the designer opens a project
// and then shows every page: ReadProjectFile (settings, page headers and the
// pages' object-name trees), then LoadPageData for each page, which fetches
// the page blob from the file and parses its OBJECT records. Next to them, a
// raw read of the same file's bytes is the reference the read path is measured
// against: read and parse should stay within 3x of it.
//
// The project has 100 pages of 100 objects each (10,000 in all, the page roots
// included). Each page blob is made as a page form makes it: a root panel
// written with WriteZxObject, whose children are plain controls and a few
// containers (a group box, a panel holding a nested panel, a tab notebook with
// two sheets). Every object carries a class block of a stand-in kind of
// realistic size (a version, three STRINGs, a FONT, five int32 fields and a
// flag); buttons and about one object in six have an OnClick list of two to
// four actions, and about one in four has a hint. The mix comes from a fixed
// seed, so every run writes the same bytes.
//
// The page form used by the read path parses each blob for real: it reads the
// root OBJECT with ReadZxObject through a host that builds the class blocks
// and no controls (the data-only reading of the web runtime and of the tests).

#include "bench/bench_support.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/object_host.h"
#include "model/object_records.h"
#include "model/page_form.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "model/records.h"
#include "model/stream_primitives.h"
#include "platform/font.h"
#include "platform/streams.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kObjectsPerPage = 100;  // the root panel included
constexpr double kReadTargetRatio = 3.0;

constexpr std::array<const char*, 10> kCaptions = {
    "Customer name", "Order date",   "Total",      "Save",      "Cancel",
    "Delivery",      "Phone number", "Quantity",   "Discount",  "Notes",
};
constexpr std::array<const char*, 8> kTexts = {
    "Please enter the customer name",  "Orders placed this week",
    "Amount due including taxes",      "Choose a delivery option",
    "Additional notes for the driver", "Select one of the categories",
    "Nothing selected",                "",
};
constexpr std::array<const char*, 5> kDataFields = {"", "", "CUSTOMER_NAME", "ORDER_DATE", "AMOUNT"};
constexpr std::array<const char*, 6> kHints = {
    "Click to save the order", "Required field", "Shown on the invoice",
    "Press F1 for help",       "Up to 40 characters", "Opens the search page",
};
constexpr std::array<const char*, 5> kFonts = {"Segoe UI", "Tahoma", "Arial", "Verdana", "Segoe UI"};

// The class block of a stand-in kind, sized like the blocks of the common
// controls: int32 version 0, Caption, Text and DataField STRINGs, a FONT, the
// colour, tab order, tag, maximum length and option bits, and a read-only flag.
class TBenchBlock final : public TKindBlock {
public:
    explicit TBenchBlock(TObjectType kind) : kind_(kind) {}
    TObjectType ObjectType() const override { return kind_; }
    bool SaveToStream(TStream& s) const override {
        return Guarded(4901, [&] {
            s.WriteInt32(0);
            if (!WriteStreamString(s, Caption) || !WriteStreamString(s, Text) || !WriteStreamString(s, DataField) ||
                !WriteStreamFont(s, Font))
                return false;
            for (int32_t v : {Color, TabOrder, Tag, MaxLength, Options}) s.WriteInt32(v);
            s.WriteBool(ReadOnly);
            return true;
        });
    }
    bool LoadFromStream(TStream& s) override {
        return Guarded(4902, [&] {
            if (s.ReadInt32() != 0) {
                ShowDataError();
                return false;
            }
            if (!ReadStreamString(s, Caption) || !ReadStreamString(s, Text) || !ReadStreamString(s, DataField) ||
                !ReadStreamFont(s, Font))
                return false;
            Color = s.ReadInt32();
            TabOrder = s.ReadInt32();
            Tag = s.ReadInt32();
            MaxLength = s.ReadInt32();
            Options = s.ReadInt32();
            ReadOnly = s.ReadBool();
            return true;
        });
    }
    std::unique_ptr<TKindBlock> Clone() const override { return std::make_unique<TBenchBlock>(*this); }

    QString Caption;
    QString Text;
    QString DataField;
    TFont Font;
    int32_t Color = clWindow;
    int32_t TabOrder = 0;
    int32_t Tag = 0;
    int32_t MaxLength = 0;
    int32_t Options = 0;
    bool ReadOnly = false;

private:
    TObjectType kind_;
};

// Builds and writes the stand-in blocks; creates no controls.
class TBenchHost final : public IObjectHost {
public:
    bool CreateObjectControl(TZxObject& object, QObject*, TStream& stream) override {
        auto block = std::make_unique<TBenchBlock>(object.ObjectType);
        const bool ok = block->LoadFromStream(stream);
        object.Properties = std::move(block);
        return ok;
    }
    bool SaveObjectBlock(TZxObject& object, TStream& stream) override {
        return object.Properties && object.Properties->SaveToStream(stream);
    }
};

void fillAction(TMix& mix, int page, TZxAction& a) {
    switch (mix.Below(5)) {
    case 0:
        a.Command = ctSetObjectText;
        a.Param1 = QStringLiteral("Page%1.edtField%2").arg(page).arg(mix.Below(40));
        a.Param2 = QString::fromLatin1(mix.Pick(kTexts));
        a.Param3 = QStringLiteral("Text");
        break;
    case 1:
        a.Command = ctShowPage;
        a.Param1 = QStringLiteral("Page%1").arg(mix.Below(kPages));
        a.OptionBool = true;
        break;
    case 2:
        a.Command = ctMessage;
        a.Param1 = QString::fromLatin1(mix.Pick(kHints));
        a.Param2 = QStringLiteral("Information");
        break;
    case 3:
        a.Command = ctAssign;
        a.Param1 = QStringLiteral("total");
        a.Param2 = QStringLiteral("~Page%1.edtField%2.Text").arg(page).arg(mix.Below(40));
        break;
    default:
        a.Command = ctExecuteSQL;
        a.Param1 = QStringLiteral("qryOrders");
        a.Param2 = QStringLiteral("UPDATE orders SET paid = 1 WHERE id = :id");
        a.OptionInt = static_cast<int32_t>(mix.Below(100));
        break;
    }
}

struct TLeafKind {
    TObjectType Kind;
    const char* Prefix;
};
constexpr std::array<TLeafKind, 10> kLeafKinds = {{
    {otLabel, "lbl"}, {otEdit, "edtField"}, {otStandardButton, "btn"}, {otCheckBox, "chk"},
    {otComboBox, "cbx"}, {otImage, "img"}, {otMemo, "mem"}, {otRadioButton, "rbt"},
    {otDBGrid, "grd"}, {otSpinEdit, "spn"},
}};

// Builds the object tree of one page.
class TPageBuilder {
public:
    TPageBuilder(TMix& mix, int page) : mix_(mix), page_(page) {}

    std::unique_ptr<TZxObject> Build() {
        auto root = make(otPanel, "pnlPage");
        root->Align = alClient;
        root->Width = 800;
        root->Height = 600;

        TZxObject& group = add(*root, otGroupBox, "grpCustomer");
        addLeaves(group, 12);

        TZxObject& order = add(*root, otPanel, "pnlOrder");
        addLeaves(order, 10);
        TZxObject& totals = add(order, otPanel, "pnlTotals");
        totals.Align = alBottom;
        addLeaves(totals, 6);

        TZxObject& tabs = add(*root, otTabNotebook, "tabDetails");
        for (int i = 0; i < 2; ++i) {
            TZxObject& sheet = add(tabs, otTabSheet, "tshPage");
            sheet.Align = alClient;
            addLeaves(sheet, 10);
        }

        addLeaves(*root, kObjectsPerPage - count_);
        return root;
    }

private:
    std::unique_ptr<TZxObject> make(TObjectType kind, const char* prefix) {
        ++count_;
        auto o = NewZxObject();
        o->ObjectType = kind;
        o->ObjectName = QString::fromLatin1(prefix) + QString::number(count_);
        o->Left = static_cast<int32_t>(8 + mix_.Below(600));
        o->Top = static_cast<int32_t>(8 + mix_.Below(400));
        o->Width = static_cast<int32_t>(40 + mix_.Below(200));
        o->Height = static_cast<int32_t>(20 + mix_.Below(60));
        o->Cursor = mix_.Below(8) == 0 ? -21 : 0;
        if (mix_.Below(4) == 0) o->Hint = QString::fromLatin1(mix_.Pick(kHints));

        auto block = std::make_unique<TBenchBlock>(kind);
        block->Caption = QString::fromLatin1(mix_.Pick(kCaptions));
        block->Text = QString::fromLatin1(mix_.Pick(kTexts));
        block->DataField = QString::fromLatin1(mix_.Pick(kDataFields));
        block->Font.Name = QString::fromLatin1(mix_.Pick(kFonts));
        block->Font.Size = static_cast<int32_t>(8 + mix_.Below(6));
        block->Font.Style = static_cast<TFontStyles>(mix_.Below(3) == 0 ? fsBold : 0);
        block->TabOrder = count_;
        block->MaxLength = kind == otEdit ? 40 : 0;
        block->Options = static_cast<int32_t>(mix_.Below(16));
        block->ReadOnly = mix_.Below(5) == 0;
        o->Properties = std::move(block);

        if (kind == otStandardButton || mix_.Below(6) == 0) {
            const int n = 2 + static_cast<int>(mix_.Below(3));
            for (int i = 0; i < n; ++i) {
                TZxAction a;
                fillAction(mix_, page_, a);
                o->OnClickActions.Actions.push_back(std::move(a));
            }
        }
        return o;
    }

    TZxObject& add(TZxObject& parent, TObjectType kind, const char* prefix) {
        parent.Objects.push_back(make(kind, prefix));
        return *parent.Objects.back();
    }

    void addLeaves(TZxObject& parent, int n) {
        for (int i = 0; i < n; ++i) {
            const TLeafKind& leaf = kLeafKinds[mix_.Below(kLeafKinds.size())];
            add(parent, leaf.Kind, leaf.Prefix);
        }
    }

    TMix& mix_;
    int page_;
    int count_ = 0;
};

int countObjects(const TZxObject& o) {
    int n = 1;
    for (const auto& child : o.Objects) n += countObjects(*child);
    return n;
}

// A page form that parses each page blob it is given into object records and
// keeps them until the caller drops them.
class TParsingPageForm final : public IPageForm {
public:
    bool LoadFromStream(TStream& stream, bool) override {
        const int64_t start = stream.Position();
        auto root = NewZxObject();
        if (!ReadZxObject(stream, *root, nullptr, &host_, false)) return false;
        consumed_ += stream.Position() - start;
        Pages.push_back(std::move(root));
        return true;
    }
    void Clear() {
        for (auto& page : Pages) FreeZxObjectTree(page);
        Pages.clear();
        consumed_ = 0;
    }
    int64_t Consumed() const { return consumed_; }

    std::vector<std::unique_ptr<TZxObject>> Pages;

private:
    TBenchHost host_;
    int64_t consumed_ = 0;
};

// One page as it stays in the designer's memory between saves.
struct TPageSource {
    QString Name;
    int32_t ObjectsPosition = 0;
    QByteArray Blob;
    TObjectInfo Info;
};

struct TFixture {
    QTemporaryDir Dir;
    std::vector<TPageSource> Pages;
    QString FileName;  // the project written once from the pages
    int64_t FileBytes = 0;
    int64_t BlobBytes = 0;
    int Objects = 0;
    QString Error;  // why the fixture cannot be used; empty when it can
};

std::unique_ptr<TFixture> theFixture;

// Fills Project with the pages, each blob held in memory, as the designer
// holds a project it has just built.
void loadInMemoryProject(const TFixture& f) {
    NewProject(false, false, apstNone, 0);
    Project.AppTitle = QStringLiteral("Order Desk");
    for (const TPageSource& page : f.Pages) {
        auto form = std::make_unique<TFormData>();
        form->FormName = page.Name;
        form->WebFormCaption = page.Name;
        form->WebFormObjectsPosition = page.ObjectsPosition;
        form->ObjectInfo = page.Info;
        form->FormInfoData = page.Blob;
        Project.Forms.push_back(std::move(form));
    }
}

QByteArray fileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the file as the designer opens a project and shows each page; the
// parsed pages are left in form.
bool readProjectAndPages(const QString& fileName, TParsingPageForm& form) {
    if (!ReadProjectFile(fileName)) return false;
    for (const auto& page : Project.Forms)
        if (!LoadPageData(page.get(), &form, false)) return false;
    return true;
}

// Builds the pages, writes the project file once and reads it back, checking
// that every page parses to the objects it was written from.
std::unique_ptr<TFixture> buildFixture() {
    auto f = std::make_unique<TFixture>();
    if (!f->Dir.isValid()) {
        f->Error = QStringLiteral("cannot create a temporary directory");
        return f;
    }
    TMix mix(0x0b1ec75u);
    TBenchHost host;
    for (int i = 0; i < kPages; ++i) {
        TPageBuilder builder(mix, i);
        auto root = builder.Build();
        TPageSource page;
        page.Name = QStringLiteral("Page%1").arg(i);
        TMemoryStream blob;
        if (!WriteZxObject(blob, *root, true, &host)) {
            f->Error = QStringLiteral("WriteZxObject failed on page %1").arg(i);
            return f;
        }
        page.ObjectsPosition = WebFormObjectsPos;
        page.Blob = blob.TakeBytes();
        BuildObjectInfo(*root, page.Info);
        f->Objects += countObjects(*root);
        f->BlobBytes += page.Blob.size();
        FreeZxObjectTree(root);
        f->Pages.push_back(std::move(page));
    }

    f->FileName = f->Dir.filePath(QStringLiteral("orders.zqm"));
    loadInMemoryProject(*f);
    if (!WriteProjectFile(f->FileName, QString())) {
        f->Error = QStringLiteral("WriteProjectFile failed");
        return f;
    }
    f->FileBytes = QFile(f->FileName).size();

    // the read path must give back exactly what was written
    ProjectFileName = f->FileName;
    TParsingPageForm form;
    if (!readProjectAndPages(f->FileName, form)) {
        f->Error = QStringLiteral("reading the project file back failed");
        return f;
    }
    if (static_cast<int>(form.Pages.size()) != kPages || form.Consumed() != f->BlobBytes) {
        f->Error = QStringLiteral("the pages read back differ in number or length");
        return f;
    }
    for (int i = 0; i < kPages; ++i) {
        TMemoryStream again;
        if (!WriteZxObject(again, *form.Pages[i], false, &host) || again.Bytes() != f->Pages[i].Blob) {
            f->Error = QStringLiteral("page %1 does not read back as written").arg(i);
            return f;
        }
        if (Project.Forms[i]->ObjectInfo.Objects.size() != f->Pages[i].Info.Objects.size()) {
            f->Error = QStringLiteral("the object-name tree of page %1 does not read back").arg(i);
            return f;
        }
    }
    form.Clear();
    NewProject(false, false, apstNone, 0);
    return f;
}

const TFixture& fixture() {
    if (!theFixture) theFixture = buildFixture();
    return *theFixture;
}

using TClock = std::chrono::steady_clock;

double secondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Reads the whole file into buffer with plain reads; false on a short read.
bool rawRead(const QString& fileName, std::vector<char>& buffer) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    int64_t done = 0;
    const int64_t size = static_cast<int64_t>(buffer.size());
    while (done < size) {
        const qint64 n = file.read(buffer.data() + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The last measured seconds per iteration of the read path and of the raw
// read, for the summary printed after the runs.
double lastReadSeconds = 0;
double lastRawSeconds = 0;

// A raw-read reference measured on the spot, for the ratio shown on the read
// path's own line (so it is there even when the raw benchmark is filtered out).
double rawReference(const TFixture& f) {
    std::vector<char> buffer(static_cast<size_t>(f.FileBytes));
    for (int i = 0; i < 3; ++i) rawRead(f.FileName, buffer);
    constexpr int kRuns = 20;
    const auto start = TClock::now();
    for (int i = 0; i < kRuns; ++i) rawRead(f.FileName, buffer);
    return secondsSince(start) / kRuns;
}

void setCounters(benchmark::State& state, const TFixture& f) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.FileBytes);
    state.counters["file_bytes"] = static_cast<double>(f.FileBytes);
    state.counters["objects"] = f.Objects;
    state.counters["bytes_per_object"] = static_cast<double>(f.BlobBytes) / f.Objects;
}

void BM_WriteProjectFile(benchmark::State& state) {
    const TFixture& f = fixture();
    if (!f.Error.isEmpty()) {
        state.SkipWithError(f.Error.toStdString().c_str());
        return;
    }
    loadInMemoryProject(f);
    const QString target = f.Dir.filePath(QStringLiteral("saved.zqm"));
    bool ok = true;
    for (auto _ : state) ok = WriteProjectFile(target, QString()) && ok;
    if (!ok) {
        state.SkipWithError("WriteProjectFile returned false");
        return;
    }
    if (fileBytes(target) != fileBytes(f.FileName)) {
        state.SkipWithError("WriteProjectFile wrote different bytes than the fixture");
        return;
    }
    setCounters(state, f);
    state.SetLabel("temp file + fsync + rename");
}
BENCHMARK(BM_WriteProjectFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadProjectFile(benchmark::State& state) {
    const TFixture& f = fixture();
    if (!f.Error.isEmpty()) {
        state.SkipWithError(f.Error.toStdString().c_str());
        return;
    }
    ProjectFileName = f.FileName;
    TParsingPageForm form;
    double timed = 0;
    bool ok = true;
    for (auto _ : state) {
        const auto start = TClock::now();
        ok = readProjectAndPages(f.FileName, form) && ok;
        benchmark::DoNotOptimize(form.Pages.data());
        benchmark::ClobberMemory();
        timed += secondsSince(start);

        // Dropping the records read is not part of reading.
        state.PauseTiming();
        if (form.Consumed() != f.BlobBytes) ok = false;
        form.Clear();
        NewProject(false, false, apstNone, 0);
        state.ResumeTiming();
    }
    if (!ok) {
        state.SkipWithError("reading the project file or a page failed");
        return;
    }
    setCounters(state, f);
    lastReadSeconds = timed / static_cast<double>(state.iterations());
    const double ratio = lastReadSeconds / rawReference(f);
    state.counters["x_raw"] = ratio;
    char label[96];
    std::snprintf(label, sizeof label, "read+parse = %.2fx raw read (target: within %.0fx)%s", ratio,
                  kReadTargetRatio, ratio > kReadTargetRatio ? " MISSED" : "");
    state.SetLabel(label);
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the file's bytes read into memory with nothing parsed.
void BM_RawRead(benchmark::State& state) {
    const TFixture& f = fixture();
    if (!f.Error.isEmpty()) {
        state.SkipWithError(f.Error.toStdString().c_str());
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(f.FileBytes));
    double timed = 0;
    bool ok = true;
    for (auto _ : state) {
        const auto start = TClock::now();
        ok = rawRead(f.FileName, buffer) && ok;
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        timed += secondsSince(start);
    }
    if (!ok) {
        state.SkipWithError("the raw read came up short");
        return;
    }
    setCounters(state, f);
    lastRawSeconds = timed / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The shared form renders SVG pictures: it needs a GUI application, and
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    GeneralForm = std::make_unique<TGeneralForm>();
    // the designer reads the pages' object-name trees with the project
    IsDesigner = true;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (lastReadSeconds > 0 && lastRawSeconds > 0) {
        const double ratio = lastReadSeconds / lastRawSeconds;
        std::printf("read+parse / raw read = %.2fx (target: within %.0fx): %s\n", ratio, kReadTargetRatio,
                    ratio <= kReadTargetRatio ? "met" : "missed");
    }

    NewProject(false, false, apstNone, 0);
    theFixture.reset();
    GeneralForm.reset();
    return 0;
}
