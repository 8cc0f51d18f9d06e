// Reading a project file beside a plain read of the same bytes. The read
// path is what the designer does to open a project and show every page:
// ReadProjectFile (settings, page headers and the pages' object-name trees),
// LoadPageData for each page (the page blob fetched from the file and its
// OBJECT records parsed), and then dropping it all again, as closing the
// project does. The plain read reads the file's bytes through a buffer of a
// megabyte (see timeRawRead).
//
// Projects of 1,000, 10,000 and 100,000 objects are written once, 100 objects
// to a page, each page a root panel whose children are objects of the kinds
// this build stores (their real class blocks, read and written by the
// data-only host) and two nested panels. Every object has its own name, most
// have a hint and a text of their own, and about one in five has an OnClick
// list of two to four actions with their own texts: nothing repeats, so no
// cache of recent strings can hide the cost of reading text. The mix comes
// from a fixed seed, so every run writes the same bytes.
//
// Each scale is read in turns with the plain read (read, plain read, read,
// ...) and the median of the pairs' ratios is reported, together with the
// cost per object; a sample of a scale below 10,000 objects is the mean of
// as many reads as make 10,000 objects (and as many plain reads). A first read in a fresh process (this program started
// again with --first-read=FILE) is measured too. So is, in turns with the
// plain read at 10,000 objects, making and dropping only the records and
// texts a read of that project must make: a floor under the read that no
// faster parsing can go below. The last lines give each ratio beside its
// target and "met" or "NOT MET".
//
// The allocator merges freed memory when it is freed (no fast bins): with
// them, the work that dropping a project leaves behind is done by the next
// large allocation, which is the plain read's buffer, and the plain read
// would be charged for the project read's teardown.
//
// Options: --runs=N (pairs per scale, default 9), --quick (1k and 10k only),
// --reads-only=N (only N reads of the 10,000-object project, nothing printed:
// for a profiler), --objects=K (with --reads-only: a project of K objects).

#include "bench/bench_support.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_host.h"
#include "model/object_records.h"
#include "model/page_form.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "model/read_pool.h"
#include "model/records.h"
#include "model/string_pool.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjectsPerPage = 100;  // the root panel included
constexpr double kReadTargetRatio = 4.0;
// The cost per object at 100,000 objects over the cost at 1,000: reading must
// not get slower per object as the project grows.
constexpr double kScalingTarget = 1.3;

// The kinds a page is made of; each has its real class block in this build.
constexpr std::array<TObjectType, 12> kLeafKinds = {
    otEdit, otStandardButton, otSimpleText, otCheckBox, otRadioButton, otComboBox,
    otListBox, otMemo, otSpinEdit, otBevel, otTrackBar, otProgressBar,
};

QString uniqueText(TMix& mix, const char* what, int page, int object) {
    return QStringLiteral("%1 %2 of page %3 (%4)").arg(QLatin1String(what)).arg(object).arg(page).arg(mix.Next() % 100000);
}

void fillAction(TMix& mix, int page, int object, TZxAction& a) {
    switch (mix.Below(4)) {
    case 0:
        a.Command = ctMessage;
        a.Param1 = uniqueText(mix, "Message", page, object);
        a.Param2 = QStringLiteral("Information");
        break;
    case 1:
        a.Command = ctShowPage;
        a.Param1 = QStringLiteral("Page%1").arg(mix.Below(100));
        a.OptionBool = true;
        break;
    case 2:
        a.Command = ctAssign;
        a.Param1 = QStringLiteral("~total%1").arg(object);
        a.Param2 = QStringLiteral("~value%1_%2").arg(page).arg(object);
        break;
    default:
        a.Command = ctAdd;
        a.Param1 = QStringLiteral("~sum%1").arg(object);
        a.Param2 = QStringLiteral("~sum%1").arg(object);
        a.Param3 = QString::number(mix.Below(1000));
        break;
    }
}

// Gives the block's visible text its own value where the kind has one.
void setBlockText(TKindBlock& block, const QString& text) {
    if (auto* b = dynamic_cast<TZxEditBlock*>(&block)) b->Text = text;
    else if (auto* b = dynamic_cast<TZxStandardButtonBlock*>(&block)) b->Caption = text;
    else if (auto* b = dynamic_cast<TZxSimpleTextBlock*>(&block)) b->Caption = text;
    else if (auto* b = dynamic_cast<TZxMemoBlock*>(&block)) b->Lines = text;
    else if (auto* b = dynamic_cast<TZxCheckBoxBlock*>(&block)) b->Caption = text;
    else if (auto* b = dynamic_cast<TZxRadioButtonBlock*>(&block)) b->Caption = text;
    else if (auto* b = dynamic_cast<TZxComboBoxBlock*>(&block)) b->Items = QStringList{text, text + u'!'};
    else if (auto* b = dynamic_cast<TZxListBoxBlock*>(&block)) b->Items = QStringList{text, text + u'?'};
}

// Builds the object tree of one page.
class TPageBuilder {
public:
    TPageBuilder(TMix& mix, int page) : mix_(mix), page_(page) {}

    std::unique_ptr<TZxObject> Build() {
        auto root = make(otPanel, "pnlPage");
        root->Align = alClient;
        root->Width = 800;
        root->Height = 600;
        TZxObject& order = add(*root, otPanel, "pnlOrder");
        addLeaves(order, 30);
        TZxObject& totals = add(order, otPanel, "pnlTotals");
        totals.Align = alBottom;
        addLeaves(totals, 20);
        addLeaves(*root, kObjectsPerPage - count_);
        return root;
    }

private:
    std::unique_ptr<TZxObject> make(TObjectType kind, const char* prefix) {
        ++count_;
        auto o = NewZxObject();
        o->ObjectType = kind;
        o->ObjectName = QStringLiteral("%1%2_%3").arg(QLatin1String(prefix)).arg(page_).arg(count_);
        o->Left = static_cast<int32_t>(8 + mix_.Below(600));
        o->Top = static_cast<int32_t>(8 + mix_.Below(400));
        o->Width = static_cast<int32_t>(40 + mix_.Below(200));
        o->Height = static_cast<int32_t>(20 + mix_.Below(60));
        o->Cursor = mix_.Below(8) == 0 ? -21 : 0;
        if (mix_.Below(4) != 0) o->Hint = uniqueText(mix_, "Hint", page_, count_);
        o->Properties = CreateKindBlock(kind);
        if (o->Properties) setBlockText(*o->Properties, uniqueText(mix_, "Text", page_, count_));
        if (kind == otStandardButton || mix_.Below(6) == 0) {
            const int n = 2 + static_cast<int>(mix_.Below(3));
            for (int i = 0; i < n; ++i) {
                TZxAction a;
                fillAction(mix_, page_, count_, a);
                o->OnClickActions.Edit().Actions.push_back(std::move(a));
            }
        }
        return o;
    }

    TZxObject& add(TZxObject& parent, TObjectType kind, const char* prefix) {
        parent.Objects.push_back(make(kind, prefix));
        return *parent.Objects.back();
    }

    void addLeaves(TZxObject& parent, int n) {
        for (int i = 0; i < n; ++i) add(parent, kLeafKinds[mix_.Below(kLeafKinds.size())], "obj");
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

// A page form that parses each page blob it is given into object records
// (kind blocks, no controls) and keeps them until the caller drops them.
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
    TDataObjectHost host_;
    int64_t consumed_ = 0;
};

// Reads the file as the designer opens a project and shows each page; the
// parsed pages are left in form.
bool readProjectAndPages(const QString& fileName, TParsingPageForm& form) {
    ProjectFileName = fileName;
    if (!ReadProjectFile(fileName)) return false;
    for (const auto& page : Project.Forms)
        if (!LoadPageData(page.get(), &form, false)) return false;
    return true;
}

// Drops what was read, as closing the project does.
void dropProject(TParsingPageForm& form) {
    form.Clear();
    NewProject(false, false, apstNone, 0);
}

struct TFixture {
    QString FileName;
    int64_t FileBytes = 0;
    int64_t BlobBytes = 0;
    int Objects = 0;
    QString Error;  // why the fixture cannot be used; empty when it can
};

// Writes a project of the given number of objects into dir and reads it back
// once, checking that every page parses to the bytes it was written from.
TFixture buildFixture(const QTemporaryDir& dir, int objects) {
    TFixture f;
    const int pages = objects / kObjectsPerPage;
    TMix mix(0x0b1ec75u + static_cast<uint32_t>(objects));
    TDataObjectHost host;
    NewProject(false, false, apstNone, 0);
    Project.AppTitle = QStringLiteral("Order Desk");
    std::vector<QByteArray> blobs;
    for (int i = 0; i < pages; ++i) {
        auto root = TPageBuilder(mix, i).Build();
        TMemoryStream blob;
        if (!WriteZxObject(blob, *root, true, &host)) {
            f.Error = QStringLiteral("WriteZxObject failed on page %1").arg(i);
            return f;
        }
        auto form = std::make_unique<TFormData>();
        form->FormName = QStringLiteral("Page%1").arg(i);
        form->WebFormCaption = form->FormName;
        form->WebFormObjectsPosition = WebFormObjectsPos;
        BuildObjectInfo(*root, form->ObjectInfo);
        blobs.push_back(blob.TakeBytes());
        form->FormInfoData = blobs.back();
        f.Objects += countObjects(*root);
        f.BlobBytes += blobs.back().size();
        FreeZxObjectTree(root);
        Project.Forms.push_back(std::move(form));
    }
    f.FileName = dir.filePath(QStringLiteral("orders%1.zqm").arg(objects));
    if (!WriteProjectFile(f.FileName, QString())) {
        f.Error = QStringLiteral("WriteProjectFile failed");
        return f;
    }
    NewProject(false, false, apstNone, 0);
    f.FileBytes = QFile(f.FileName).size();

    TParsingPageForm form;
    if (!readProjectAndPages(f.FileName, form)) {
        f.Error = QStringLiteral("reading the project file back failed");
        return f;
    }
    if (static_cast<int>(form.Pages.size()) != pages || form.Consumed() != f.BlobBytes) {
        f.Error = QStringLiteral("the pages read back differ in number or length");
        return f;
    }
    for (int i = 0; i < pages; ++i) {
        TMemoryStream again;
        if (!WriteZxObject(again, *form.Pages[i], false, &host) || again.Bytes() != blobs[i]) {
            f.Error = QStringLiteral("page %1 does not read back as written").arg(i);
            return f;
        }
    }
    dropProject(form);
    return f;
}

using TClock = std::chrono::steady_clock;

double secondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The plain read's buffer: the file is read through it a piece at a time.
constexpr int64_t kRawPieceBytes = 1 << 20;

// Reads the whole file, bytes bytes, through buffer with plain reads; false
// on a short read.
bool rawRead(const QString& fileName, int64_t bytes, std::vector<char>& buffer) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    int64_t done = 0;
    while (done < bytes) {
        const qint64 n = file.read(buffer.data(), std::min<int64_t>(bytes - done, kRawPieceBytes));
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Seconds of one plain read (negative on failure). The file goes through one
// buffer of a megabyte rather than into a buffer of its own size: how long a
// copy into a fresh buffer of tens of megabytes takes depends on the machine's
// handling of new memory far more than on reading (on a virtual machine that
// maps guest pages on demand, 67 MB read at once took eight times as long as
// read a megabyte at a time). With warm, the buffer's pages are touched
// before the clock starts, as the project read's memory is after its first
// read; a first read in a fresh process reads into fresh memory on both
// sides.
double timeRawRead(const QString& fileName, int64_t bytes, bool warm = true) {
    std::vector<char> buffer(static_cast<size_t>(std::min(bytes, kRawPieceBytes)));
    if (warm)
        for (size_t i = 0; i < buffer.size(); i += 4096) static_cast<volatile char&>(buffer[i]) = 1;
    const auto start = TClock::now();
    const bool ok = rawRead(fileName, bytes, buffer);
    const double t = secondsSince(start);
    return ok ? t : -1;
}

// Seconds of one read of the project and its pages, teardown included
// (negative on failure).
double timeRead(const TFixture& f) {
    TParsingPageForm form;
    const auto start = TClock::now();
    const bool ok = readProjectAndPages(f.FileName, form) && form.Consumed() == f.BlobBytes;
    dropProject(form);
    const double t = secondsSince(start);
    return ok ? t : -1;
}

// Seconds of making and dropping, for objects objects, only what a read
// must make: each object's record, its kind's class block and its texts as
// pooled strings (4.7 per object, as many as a read of this fixture makes: the
// names in the object-name tree and on the object, most hints and visible
// texts, the actions' texts). No byte is read and no field decoded, so this
// is a floor under any read that makes these records, whatever its parsing.
double timeRecordFloor(int objects) {
    static const std::u16string source(4096, u'x');
    constexpr int kTextUnits = 24;  // about the fixture's texts
    std::vector<std::unique_ptr<TZxObject>> made;
    std::vector<QString> texts;
    made.reserve(static_cast<size_t>(objects));
    texts.reserve(static_cast<size_t>(objects) * 3);  // those beyond the name and hint
    const auto start = TClock::now();
    {
        TReadPoolScope scope;
        size_t at = 0;
        for (int i = 0; i < objects; ++i) {
            auto o = NewZxObject();
            o->ObjectType = kLeafKinds[static_cast<size_t>(i) % kLeafKinds.size()];
            o->Properties = CreateKindBlock(o->ObjectType);
            for (int t = 0, n = i % 10 < 7 ? 5 : 4; t < n; ++t) {
                QString* text = t == 0 ? &o->ObjectName : t == 1 ? &o->Hint : &texts.emplace_back();
                std::destroy_at(text);  // empty: nothing to free
                if (!ConstructPooledString(text, source.data() + at, kTextUnits))
                    std::construct_at(text, reinterpret_cast<const QChar*>(source.data() + at), kTextUnits);
                at = (at + kTextUnits + 7) % (source.size() - kTextUnits);
            }
            made.push_back(std::move(o));
        }
    }
    for (auto& o : made) FreeZxObjectTree(o);
    made.clear();
    texts.clear();
    return secondsSince(start);
}

struct TScale {
    int Objects = 0;
    double ReadSeconds = 0;  // medians
    double RawSeconds = 0;
    double Ratio = 0;
    double NsPerObject = 0;
};

// The child run: one plain read of the file, then one read of the project
// in this fresh process; prints both times.
int firstRead(const QString& fileName) {
    TFixture f;
    f.FileName = fileName;
    f.FileBytes = QFile(fileName).size();
    const double raw = timeRawRead(fileName, f.FileBytes, false);
    TParsingPageForm form;
    const auto start = TClock::now();
    const bool ok = readProjectAndPages(fileName, form);
    dropProject(form);
    const double read = secondsSince(start);
    if (!ok || raw < 0) return 1;
    std::printf("%.9f %.9f\n", read, raw);
    return 0;
}

// Read and plain-read seconds of a first read in a fresh process; false when
// the child did not run.
bool firstReadInChild(const QString& fileName, double& read, double& raw) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-read=") + fileName});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2) return false;
    read = parts[0].toDouble();
    raw = parts[1].toDouble();
    return raw > 0;
}

void printVerdict(const char* what, double value, double target) {
    std::printf("%-44s %6.2fx (target: within %.1fx): %s\n", what, value, target,
                value <= target ? "met" : "NOT MET");
}
} // namespace

int main(int argc, char** argv) {
    // each side pays for its own memory work (see the top of this file)
    mallopt(M_MXFAST, 0);
    // the shared form renders SVG pictures: it needs a GUI application, and
    // no display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    GeneralForm = std::make_unique<TGeneralForm>();
    // the designer reads the pages' object-name trees with the project
    IsDesigner = true;

    int runs = 9;
    int readsOnly = 0;
    int readsOnlyObjects = 10000;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--first-read=", 13) == 0) {
            const int rc = firstRead(QString::fromLocal8Bit(argv[i] + 13));
            GeneralForm.reset();
            return rc;
        }
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--reads-only=", 13) == 0) readsOnly = std::max(1, std::atoi(argv[i] + 13));
        else if (std::strncmp(argv[i], "--objects=", 10) == 0)
            readsOnlyObjects = std::max(kObjectsPerPage, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    }

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("cannot create a temporary directory\n");
        return 1;
    }
    if (readsOnly > 0) {
        const TFixture f = buildFixture(dir, readsOnlyObjects);
        bool ok = f.Error.isEmpty();
        for (int r = 0; ok && r < readsOnly; ++r) ok = timeRead(f) >= 0;
        GeneralForm.reset();
        return ok ? 0 : 1;
    }
    std::vector<int> sizes = {1000, 10000};
    if (!quick) sizes.push_back(100000);

    std::printf("%-9s %11s %9s %9s %9s %10s %12s\n", "objects", "file bytes", "read ms", "raw ms", "x raw",
                "ns/object", "bytes/object");
    std::vector<TScale> scales;
    QString tenThousand;
    std::vector<double> floorRatios;
    for (const int objects : sizes) {
        const TFixture f = buildFixture(dir, objects);
        if (!f.Error.isEmpty()) {
            std::printf("%d objects: %s\n", objects, qPrintable(f.Error));
            return 1;
        }
        if (objects == 10000) tenThousand = f.FileName;
        timeRead(f);  // one read and one plain read first, so that neither pays for a cold cache
        timeRawRead(f.FileName, f.FileBytes);
        // a small project is read several times a sample, so that each
        // sample lasts as long as one read of 10,000 objects: a single read
        // of 1,000 objects is shorter than the swings of the clock and the
        // scheduler
        const int batch = std::max(1, 10000 / objects);
        std::vector<double> reads, raws, ratios;
        for (int r = 0; r < runs; ++r) {
            double read = 0, raw = 0;
            for (int b = 0; b < batch && read >= 0; ++b) {
                const double t = timeRead(f);
                read = t < 0 ? -1 : read + t / batch;
            }
            for (int b = 0; b < batch && raw >= 0; ++b) {
                const double t = timeRawRead(f.FileName, f.FileBytes);
                raw = t <= 0 ? -1 : raw + t / batch;
            }
            if (read < 0 || raw <= 0) {
                std::printf("%d objects: a read failed\n", objects);
                return 1;
            }
            reads.push_back(read);
            raws.push_back(raw);
            ratios.push_back(read / raw);
            if (objects == 10000) floorRatios.push_back(timeRecordFloor(f.Objects) / raw);
        }
        TScale s;
        s.Objects = f.Objects;
        s.ReadSeconds = MedianOf(reads);
        s.RawSeconds = MedianOf(raws);
        s.Ratio = MedianOf(ratios);
        s.NsPerObject = s.ReadSeconds * 1e9 / f.Objects;
        scales.push_back(s);
        std::printf("%-9d %11lld %9.2f %9.2f %9.2f %10.0f %12.0f\n", f.Objects, static_cast<long long>(f.FileBytes),
                    s.ReadSeconds * 1e3, s.RawSeconds * 1e3, s.Ratio, s.NsPerObject,
                    static_cast<double>(f.BlobBytes) / f.Objects);
    }

    // first reads, each in a fresh process
    std::vector<double> firstRatios, firstReads;
    for (int r = 0; r < std::max(3, runs / 2); ++r) {
        double read = 0, raw = 0;
        if (!firstReadInChild(tenThousand, read, raw)) {
            std::printf("the first read in a fresh process failed\n");
            return 1;
        }
        firstReads.push_back(read);
        firstRatios.push_back(read / raw);
    }
    std::printf("first read of 10000 objects in a fresh process: %.2f ms\n", MedianOf(firstReads) * 1e3);
    std::printf("making and dropping only the records and texts of 10000 objects: %.2fx the plain read\n",
                MedianOf(floorRatios));

    std::printf("\nmedian of %d paired runs, teardown included\n", runs);
    for (const TScale& s : scales) {
        if (s.Objects < 10000) continue;
        const std::string what = "read / plain read at " + std::to_string(s.Objects) + " objects";
        printVerdict(what.c_str(), s.Ratio, kReadTargetRatio);
    }
    printVerdict("first read / plain read at 10000 objects", MedianOf(firstRatios), kReadTargetRatio);
    const TScale& small = scales.front();
    const TScale& large = scales.back();
    const std::string growth = "cost per object, " + std::to_string(large.Objects) + " over " +
                               std::to_string(small.Objects) + " objects";
    printVerdict(growth.c_str(), large.NsPerObject / small.NsPerObject, kScalingTarget);

    GeneralForm.reset();
    return 0;
}
