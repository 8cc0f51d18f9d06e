/*
 * These tests check how a project is written to and read from its own file and from the tail of an
 * executable: the exact header bytes, every page blob landing at its header's position, and the
 * one message box shown for each failure. The ProjectStorage fixture starts and ends every test
 * with an empty project. It also makes open retries return at once and restores the global
 * ProjectFileName. MakeProject fills the global Project with non-default settings and pages whose
 * blobs are deterministic random bytes. Blobs snapshots those blobs before they are written, and
 * ExpectBlobsAt finds each one again in the written file. Tests set IsDesigner around the calls
 * whose reading depends on it.
 */
#include "model/action_records.h"
#include "model/file_access.h"
#include "model/general_form.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "model/stream_primitives.h"
#include "tests/model/fixtures.h"
#include "tests/support/test_files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {
// A page form that keeps the blob it is given.
struct BlobForm : IPageForm {
    // Reads exactly `expected` bytes, which the caller sets to the page's Length beforehand; the
    // flag is ignored and the load always reports success.
    bool LoadFromStream(TStream& s, bool) override {
        blob = s.ReadBytes(expected);
        return true;
    }
    // Left at zero, a load reads no bytes at all.
    int expected = 0;
    QByteArray blob;
};
} // namespace

class ProjectStorage : public ModelTest {
protected:
    // GeneralForm is created only if no earlier test made it. ProjectFileName is saved before any
    // test assigns it, so TearDown can put it back.
    void SetUp() override {
        ModelTest::SetUp();
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        // Open retries call this hook instead of waiting, so a test that exhausts them runs
        // instantly and can check how many pauses there would have been.
        OpenRetries().Sleep = [this](int) { ++sleeps; };
        savedFileName = ProjectFileName;
        NewProject(false, false, apstNone, 0);
    }
    // NewProject runs first because closing the project is what releases its held file (see the
    // descriptor test).
    void TearDown() override {
        NewProject(false, false, apstNone, 0);
        OpenRetries().Sleep = nullptr;
        ProjectFileName = savedFileName;
        ModelTest::TearDown();
    }

    // A project of `pages` pages, each held in memory as arbitrary bytes.
    void MakeProject(int pages) {
        // A script project with detail 1, whose defaults are then overwritten so a round trip
        // cannot pass by reloading defaults.
        NewProject(false, false, apstScript, 1);
        Project.AppTitle = QStringLiteral("My App");
        Project.Reserved1 = 2.5;
        Project.ApplicationTypeDetail = 30;
        Project.UserName = QStringLiteral("admin");
        // RandomBytes is seeded, so the same call later yields the same 40 bytes to compare
        // against.
        Project.AppIconFileStream = RandomBytes(40, 7);
        Project.Variables.push_back(IntVar(QStringLiteral("count"), 3));
        Project.CustomMethods.ActionsGroup.push_back(RichActions());
        Project.OnStartActions = RichActions();
        for (int i = 0; i < pages; ++i) {
            auto f = std::make_unique<TFormData>();
            f->FormName = QStringLiteral("Page%1").arg(i);
            f->WebFormCaption = QStringLiteral("Caption %1").arg(i);
            f->WebFormObjectsPosition = 12;
            f->ObjectInfo = {QStringLiteral("Root%1").arg(i), otPanel, {{QStringLiteral("E"), otEdit, {}}}};
            // Pages get distinct sizes and contents, for example 100, 137 and 174 bytes for three
            // pages, so a blob read from the wrong position or with the wrong length shows up.
            f->FormInfoData = RandomBytes(100 + 37 * i, i);
            Project.Forms.push_back(std::move(f));
        }
    }

    // Copies each page's in-memory blob; it dereferences FormInfoData, so it must be called while
    // every page still holds one, that is, before a read replaces the pages.
    std::vector<QByteArray> Blobs() const {
        std::vector<QByteArray> out;
        for (const auto& f : Project.Forms) out.push_back(*f->FormInfoData);
        return out;
    }

    // Every page's blob as found at its header's position in the file.
    void ExpectBlobsAt(const QString& file, const std::vector<QByteArray>& blobs) {
        // Uses the Position and Length the last write or read left in the page headers, not values
        // computed here.
        const QByteArray bytes = ReadFileBytes(file);
        ASSERT_EQ(Project.Forms.size(), blobs.size());
        for (size_t i = 0; i < blobs.size(); ++i) {
            const TFormData& f = *Project.Forms[i];
            EXPECT_EQ(f.Length, blobs[i].size());
            EXPECT_EQ(bytes.mid(f.Position, f.Length), blobs[i]) << "page " << i;
        }
    }

    // Each test writes into its own temporary folder, which some tests count files in.
    QTemporaryDir dir;
    QString savedFileName;
    int sleeps = 0;
};

// Pins the byte layout: integers are 4-byte little-endian, and a string is a 4-byte count followed
// by 2-byte little-endian characters. So "C" becomes 01000000 then 4300, clRed becomes ff000000,
// 0x1234 becomes 34120000, and 16 becomes 10000000.
TEST_F(ProjectStorage, FileHeaderAndFormHeaderGoldenBytes) {
    const QString path = dir.filePath("p.zqm");
    // An empty source name means no file to copy blobs from, so the blobs come from memory.
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    EXPECT_EQ(ReadFileBytes(path).left(24).toHex(),
              QByteArray("4aa12000" "00000000" "00000000" "00000000" "00000000" "02000000"));

    TFormData f;
    f.WebFormDataPosition = 4;
    f.WebFormCaption = QStringLiteral("C");
    f.WebFormColor = clRed;
    f.WebFormObjectsPosition = 9;
    f.FormName = QStringLiteral("F");
    f.Position = 0x1234;
    f.Length = 16;
    EXPECT_EQ(Written([&](TStream& s) { return WriteFormHeader(s, f); }).toHex(),
              QByteArray("02000000" "04000000" "010000004300" "ff000000" "09000000" "010000004600"
                         "34120000" "10000000"));
}

// Runs with no pages and with three, so an empty page list also round-trips.
TEST_F(ProjectStorage, ProjectFileRoundTripsWithEveryBlobAtItsPosition) {
    IsDesigner = true;
    for (int pages : {0, 3}) {
        SCOPED_TRACE(pages);
        MakeProject(pages);
        const auto blobs = Blobs();
        const QString path = dir.filePath(QStringLiteral("p%1.zqm").arg(pages));
        ASSERT_TRUE(WriteProjectFile(path, QString()));
        // A successful write clears the changed flag.
        EXPECT_FALSE(ProjectChanged);
        const QByteArray first = ReadFileBytes(path);

        // In designer mode the headers and object-name trees are read, as the check on page 2's
        // tree shows.
        ASSERT_TRUE(ReadProjectFile(path));
        EXPECT_EQ(Project.AppTitle, QStringLiteral("My App"));
        EXPECT_EQ(Project.AppScriptType, apstScript);
        EXPECT_EQ(Project.Reserved1, 2.5);
        EXPECT_EQ(Project.ApplicationTypeDetail, 30);
        EXPECT_EQ(Project.UserName, QStringLiteral("admin"));
        EXPECT_EQ(Project.AppIconFileStream, RandomBytes(40, 7));
        ASSERT_EQ(Project.Variables.size(), 1u);
        EXPECT_EQ(Project.Variables[0]->IntValue, 3);
        EXPECT_EQ(Project.OnStartActions.Actions.size(), 2u);
        if (pages) {
            EXPECT_EQ(Project.Forms[2]->ObjectInfo.Objects[0].ObjectName, QStringLiteral("E"));
        }
        ExpectBlobsAt(path, blobs);

        // written again from the file itself (no blob in memory): the same bytes
        ProjectFileName = path;
        // The source is the very file being replaced, so each blob is copied out of the old file
        // at its old position before the new file takes its name; the bytes must come out
        // identical.
        ASSERT_TRUE(WriteProjectFile(path, path));
        EXPECT_EQ(ReadFileBytes(path), first);
    }
    IsDesigner = false;
}

namespace {
// The descriptors of this process open on the file whose canonical path is
// target, or on a file once there and since removed or replaced.
int OpenDescriptorsOn(const QString& target) {
    // Each entry under /proc/self/fd is a link to what the descriptor has open. On Linux a removed
    // file's link target ends in " (deleted)", and such broken links are listed only with
    // QDir::System.
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == target || fd.symLinkTarget() == target + QStringLiteral(" (deleted)")) ++n;
    return n;
}
} // namespace

// The designer reads page after page through the file its project holds
// open: always what the file's name leads to now, and never beyond the
// project's life.
TEST_F(ProjectStorage, PagesReadThroughTheHeldFileFollowTheFileAndCloseWithTheProject) {
    // Reads pages out of order and twice over, then checks that one descriptor serves them all.
    IsDesigner = true;
    MakeProject(3);
    const auto blobs = Blobs();
    const QString path = dir.filePath("p.zqm");
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    ASSERT_TRUE(ReadProjectFile(path));
    ProjectFileName = path;
    // LoadPageData reads from the file named by ProjectFileName, set just above.
    auto readPage = [](int i) {
        BlobForm form;
        form.expected = Project.Forms[size_t(i)]->Length;
        EXPECT_TRUE(LoadPageData(Project.Forms[size_t(i)].get(), &form, false)) << i;
        return form.blob;
    };
    for (int i : {0, 2, 1, 1}) EXPECT_EQ(readPage(i), blobs[size_t(i)]) << i;
    EXPECT_EQ(OpenDescriptorsOn(canonical), 1);

    // another program replaces the file (same places, other page bytes), or
    // writes into it: the next read gets the new bytes
    QByteArray bytes = ReadFileBytes(path);
    const TFormData& page1 = *Project.Forms[1];
    // Inverts every byte of page 1 only, so positions and lengths stay valid while its contents
    // differ.
    for (int k = 0; k < page1.Length; ++k) bytes[page1.Position + k] = char(~bytes[page1.Position + k]);
    const QString other = dir.filePath("other.zqm");
    WriteFileBytes(other, bytes);
    ASSERT_TRUE(QFile::remove(path));
    // Remove then rename gives the name a new file, while the held descriptor still points at the
    // old one; the next read must notice and reopen.
    ASSERT_TRUE(QFile::rename(other, path));
    EXPECT_EQ(readPage(1), bytes.mid(page1.Position, page1.Length));
    EXPECT_EQ(OpenDescriptorsOn(canonical), 1);  // the new file, not the replaced one
    EXPECT_EQ(readPage(0), blobs[0]);
    {
        // This write goes into the same file the project holds, through another handle, and the
        // next read must see it.
        QFile inPlace(path);
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
        ASSERT_TRUE(inPlace.seek(page1.Position));
        ASSERT_EQ(inPlace.write(blobs[1]), blobs[1].size());
    }
    EXPECT_EQ(readPage(1), blobs[1]);

    // a file gone: the read fails with its box, as a fresh open would
    ASSERT_TRUE(QFile::remove(path));
    TestDialogs().AllowAny();
    BlobForm form;
    form.expected = page1.Length;
    // Fails like a fresh open of a missing file would, with exactly one box, and drops the held
    // descriptor rather than keeping the removed file open.
    EXPECT_FALSE(LoadPageData(&page1, &form, false));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(OpenDescriptorsOn(canonical), 0);

    // closing the project lets go of its file
    TestDialogs().Reset();
    // Page 2's bytes are unchanged in this copy, so its read still matches the original blob.
    WriteFileBytes(path, bytes);
    ASSERT_TRUE(ReadProjectFile(path));
    EXPECT_EQ(readPage(2), blobs[2]);
    EXPECT_EQ(OpenDescriptorsOn(canonical), 1);
    // Starting a new project closes the held file.
    NewProject(false, false, apstNone, 0);
    EXPECT_EQ(OpenDescriptorsOn(canonical), 0);
    IsDesigner = false;
}

// Builds a version-0 body by hand, in the order the reader expects: version, title, script type, a
// double, an int, five strings, four ints, connection and icon counts, three action lists, then
// the page count.
TEST_F(ProjectStorage, OlderBodiesGetDefaults) {
    // a version-0 body: no variables or groups, no web and login settings
    TMemoryStream body;
    body.WriteInt32(0);
    WriteStreamString(body, QStringLiteral("Old"));
    body.WriteByte(apstNone);
    body.WriteDouble(0);
    body.WriteInt32(0);
    for (int i = 0; i < 5; ++i) WriteStreamString(body, QString());
    for (int i = 0; i < 4; ++i) body.WriteInt32(1);
    body.WriteInt32(0);  // connections
    body.WriteInt32(0);  // icon
    for (int i = 0; i < 3; ++i) WriteActions(body, TZxActions{});
    body.WriteInt32(0);  // pages
    // Rewound so the reader starts at the version field.
    body.SetPosition(0);
    // Non-default values set beforehand show that reading an old body resets them, rather than
    // leaving what was there.
    Project.ApplicationType = atWebStandAlone;
    Project.UserLabel = QStringLiteral("x");
    Project.Variables.push_back(IntVar(QStringLiteral("gone"), 1));
    ASSERT_TRUE(ReadProjectBody(body));
    EXPECT_EQ(Project.ApplicationType, atNormal);
    EXPECT_EQ(Project.WebSessionTimeout, 10);
    EXPECT_EQ(Project.WebPort, 8888u);
    EXPECT_EQ(Project.UserLabel, QStringLiteral("User name:"));
    EXPECT_EQ(Project.LoginErrorMessage, QStringLiteral("Invalid user name or password."));
    EXPECT_EQ(Project.CancelButtonCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(Project.Variables.empty());
}

// The program bytes must stay untouched and the project follows them. The last four bytes hold the
// offset where the project starts, 5000 = 0x1388, stored as 88130000.
TEST_F(ProjectStorage, BuiltExecutableLoadsAndAForgedTrailerIsRefused) {
    MakeProject(3);
    const auto blobs = Blobs();
    const QString exe = dir.filePath("app.exe");
    const QByteArray program = RandomBytes(5000, 1);
    WriteFileBytes(exe, program);
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));
    const QByteArray built = ReadFileBytes(exe);
    EXPECT_EQ(built.left(5000), program);
    EXPECT_EQ(built.right(4).toHex(), QByteArray("88130000"));  // 5000
    EXPECT_EQ(built.mid(5000, 4).toHex(), QByteArray("21990800"));

    // Forms come back with their blobs still in the executable, at the positions checked below.
    ASSERT_TRUE(LoadProjectFromExe(exe));
    EXPECT_EQ(Project.AppTitle, QStringLiteral("My App"));
    // the player reads headers only, never the object-name trees
    EXPECT_TRUE(Project.Forms[0]->ObjectInfo.Objects.empty());
    ExpectBlobsAt(exe, blobs);

    BlobForm form;
    // Page data is read through ProjectFileName, so it must name the executable.
    ProjectFileName = exe;
    form.expected = Project.Forms[1]->Length;
    ASSERT_TRUE(LoadPageData(Project.Forms[1].get(), &form, false));
    EXPECT_EQ(form.blob, blobs[1]);

    // Trailers one byte off either way, negative, far past the end, and equal to the file size
    // must each be refused with the format box and leave no pages behind.
    for (int32_t trailer : {4999, 5001, -5, 0x7FFFFFF0, int32_t(built.size())}) {
        QByteArray forged = built;
        // Overwrites only the trailer, little-endian, leaving the rest of the built file intact.
        qToLittleEndian<int32_t>(trailer, forged.data() + forged.size() - 4);
        WriteFileBytes(exe, forged);
        TestDialogs().Expect(QStringLiteral("File Format"), QStringLiteral("Invalid file format."));
        EXPECT_FALSE(LoadProjectFromExe(exe)) << trailer;
        EXPECT_TRUE(Project.Forms.empty());
    }
}

// Cuts the project file at every length before its first blob, in designer mode, and the
// executable at every length. Each cut must fail with exactly one box, never zero or several.
TEST_F(ProjectStorage, TruncatedFilesFailWithOneBoxAtEveryOffset) {
    IsDesigner = true;
    MakeProject(2);
    const QString path = dir.filePath("p.zqm");
    const QString exe = dir.filePath("app.exe");
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    WriteFileBytes(exe, RandomBytes(64, 3));
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));
    const QByteArray file = ReadFileBytes(path);
    const QByteArray built = ReadFileBytes(exe);

    const QString cut = dir.filePath("cut");
    // Everything up to the page blobs is read at load time; a cut inside the
    // blobs only shows when a page is read, so the loop stops at the first blob.
    ASSERT_TRUE(ReadProjectFile(path));
    // Page 0's blob comes first, so its position marks where load-time reading ends.
    const int blobsAt = Project.Forms[0]->Position;
    for (int n = 0; n < blobsAt; ++n) {
        WriteFileBytes(cut, file.left(n));
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        ASSERT_FALSE(ReadProjectFile(cut)) << n;
        ASSERT_EQ(TestDialogs().Shown().size(), 1u) << n;
    }
    IsDesigner = false;
    // In player mode; any cut of the executable loses its trailer, so every length must fail.
    for (int n = 0; n < built.size(); ++n) {
        WriteFileBytes(cut, built.left(n));
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        ASSERT_FALSE(LoadProjectFromExe(cut)) << n;
        ASSERT_EQ(TestDialogs().Shown().size(), 1u) << n;
    }
}

// One changed byte anywhere before the page blobs (settings, connections,
// variables, page headers, object-name trees): the file is read or refused
// with one box.
TEST_F(ProjectStorage, ACorruptByteBeforeTheBlobsIsReadOrRefusedWithOneBox) {
    IsDesigner = true;
    MakeProject(2);
    const QString path = dir.filePath("p.zqm");
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    const QByteArray file = ReadFileBytes(path);
    ASSERT_TRUE(ReadProjectFile(path));
    const int blobsAt = Project.Forms[0]->Position;
    const QString corruptPath = dir.filePath("corrupt");
    for (int at = 0; at < blobsAt; ++at) {
        for (const char value : {'\xFF', '\x7F', '\x80'}) {
            // Setting a byte to its own value would change nothing, so that case is skipped.
            if (file[at] == value) continue;
            SCOPED_TRACE(testing::Message() << at << " set to " << int(static_cast<unsigned char>(value)));
            QByteArray corrupt = file;
            corrupt[at] = value;
            WriteFileBytes(corruptPath, corrupt);
            TestDialogs().Reset();
            TestDialogs().AllowAny();
            if (!ReadProjectFile(corruptPath)) { EXPECT_EQ(TestDialogs().Shown().size(), 1u); }
        }
    }
    IsDesigner = false;
}

// Page 0 is given a blob of a different size, so an overwritten position would show; page 1 has
// neither a blob nor a source file, so the save must fail.
TEST_F(ProjectStorage, FailedWritesKeepPositionsAndOldFiles) {
    MakeProject(2);
    const QString path = dir.filePath("p.zqm");
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    const QByteArray good = ReadFileBytes(path);
    const int32_t pos0 = Project.Forms[0]->Position;

    // the second page's blob is in no memory and no source: the save fails
    Project.Forms[1]->FormInfoData.reset();
    Project.Forms[0]->FormInfoData = QByteArray("changed");
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("System Error, \"OrgStream\" Error!"));
    EXPECT_FALSE(WriteProjectFile(path, QString()));
    EXPECT_EQ(ReadFileBytes(path), good);                 // the old file is whole
    EXPECT_EQ(Project.Forms[0]->Position, pos0);     // positions still point into it
    // Only p.zqm remains, so whatever the failed write produced was removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

    // a failed append leaves the executable as it was
    const QString exe = dir.filePath("app.exe");
    const QByteArray program = RandomBytes(300, 2);
    WriteFileBytes(exe, program);
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("System Error, \"OrgStream\" Error!"));
    EXPECT_FALSE(AppendProjectToExe(exe, QString()));
    EXPECT_EQ(ReadFileBytes(exe), program);

    // the whole project is written but cannot reach the disk: one box naming
    // the executable, which is left as it was, and the pages keep their places
    Project.Forms[1]->FormInfoData = QByteArray("second");
    ProjectChanged = true;
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    // The file-size limit equals the executable's current size, so the first appended byte is
    // refused. The failure must leave the program bytes, the page positions and the changed flag
    // as they were.
    EXPECT_FALSE(WithFileSizeLimit(program.size(), [&] { return AppendProjectToExe(exe, QString()); }));
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    // the write is refused where the body writer goes back to its headers
    // (its own box) or at the flush (the executable's box)
    const int site = SiteOf(TestDialogs().Shown()[0]);
    // SiteOf gives the place a box came from; either of the two places named above is accepted.
    EXPECT_TRUE(site == 100 || site == 5522) << TestDialogs().Shown()[0].Text.toStdString();
    EXPECT_EQ(ReadFileBytes(exe), program);
    EXPECT_EQ(Project.Forms[0]->Position, pos0);
    EXPECT_TRUE(ProjectChanged);
}

// In designer mode the blobs stay in the file, so a failed save must not move the positions.
// Otherwise the next save would copy blobs from the wrong place.
TEST_F(ProjectStorage, SaveThatCannotReachItsFileKeepsPositionsAndTheNextSaveIsRight) {
    IsDesigner = true;
    MakeProject(3);
    const auto blobs = Blobs();
    const QString path = dir.filePath("p.zqm");
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    // as the designer holds a project: headers read, blobs left in the file
    ASSERT_TRUE(ReadProjectFile(path));
    ProjectFileName = path;
    const QByteArray old = ReadFileBytes(path);
    // a longer title moves every blob of the next file further on
    Project.AppTitle = QStringLiteral("A much longer title than before");
    ProjectChanged = true;
    // Snapshots every page's Position and Length for comparison after each failure.
    auto placement = [] {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (const auto& f : Project.Forms) v.emplace_back(f->Position, f->Length);
        return v;
    };
    const auto before = placement();

    // A folder at the target name is one failure; a 64-byte size limit on the real file is the
    // other.
    const QString folder = dir.filePath("folder.zqm");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.zqm"));
    const struct {
        const char* what;
        QString target;
        rlim_t sizeLimit;
    } failures[] = {
        {"a folder in place of the file", folder, RLIM_INFINITY},
        {"a disk that is full", path, 64},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        // The old file is the blob source in both cases.
        EXPECT_FALSE(WithFileSizeLimit(f.sizeLimit, [&] { return WriteProjectFile(f.target, path); }));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        const int site = SiteOf(TestDialogs().Shown()[0]);
        EXPECT_TRUE(site == 104 || site == 5522) << site;  // the flush, or the body writer's seek back
        EXPECT_EQ(placement(), before);  // still pointing into the old file
        EXPECT_TRUE(ProjectChanged);
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // The folder is not counted as a file, so the count of one is p.zqm alone.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
    }

    // the next save copies every blob from the right place: the same bytes as
    // a save of the same project that never failed
    TestDialogs().Reset();
    // Source and target are the same file, and its positions are still those of the old file, so
    // blobs are copied from where they really are.
    ASSERT_TRUE(WriteProjectFile(path, path));
    EXPECT_FALSE(ProjectChanged);
    ExpectBlobsAt(path, blobs);
    // The blobs are put back into memory to write a fresh file with no source; both saves must
    // match byte for byte.
    for (size_t i = 0; i < blobs.size(); ++i) Project.Forms[i]->FormInfoData = blobs[i];
    const QString fresh = dir.filePath("fresh.zqm");
    ASSERT_TRUE(WriteProjectFile(fresh, QString()));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(fresh));
    IsDesigner = false;
}

// Saves through a relative link, a link to a link, a link whose ".." follows the linked folder,
// and a dangling link. Each save must write the real file and keep its permissions. The links must
// stay links.
TEST_F(ProjectStorage, SavingThroughALinkWritesTheLinkedFile) {
    MakeProject(1);
    QDir(dir.path()).mkdir("real");
    const QString real = dir.filePath("real/p.zqm");
    const QString link = dir.filePath("link.zqm");
    const QString linkToLink = dir.filePath("again.zqm");
    const QString dangling = dir.filePath("new.zqm");
    ASSERT_TRUE(WriteProjectFile(real, QString()));
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto permissions = QFile::permissions(real);
    ASSERT_TRUE(QFile::link("real/p.zqm", link));  // relative to the link's folder
    ASSERT_TRUE(QFile::link(link, linkToLink));
    ASSERT_TRUE(QFile::link("real/q.zqm", dangling));
    // ".." after a linked folder leads where the system takes it: out of the folder linked to
    QDir(dir.path()).mkpath("real/sub");
    ASSERT_TRUE(QFile::link(dir.filePath("real/sub"), dir.filePath("deep")));
    const QString twisted = dir.filePath("twisted.zqm");
    ASSERT_TRUE(QFile::link("deep/../p.zqm", twisted));

    Project.AppTitle = QStringLiteral("Saved through a link");
    for (const QString& name : {link, linkToLink, twisted}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(WriteProjectFile(name, QString()));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(linkToLink).isSymLink());
        EXPECT_TRUE(QFileInfo(twisted).isSymLink());
        EXPECT_EQ(QFile::permissions(real), permissions);
        ASSERT_TRUE(ReadProjectFile(real));
        EXPECT_EQ(Project.AppTitle, QStringLiteral("Saved through a link"));
        // The read does not keep blobs in memory, so page 0's blob is reloaded from the file,
        // letting the next sourceless write succeed.
        Project.Forms[0]->FormInfoData = ReadFileBytes(real).mid(Project.Forms[0]->Position, Project.Forms[0]->Length);
    }
    // a link to a file not made yet makes it
    ASSERT_TRUE(WriteProjectFile(dangling, QString()));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(ReadFileBytes(dir.filePath("real/q.zqm")), ReadFileBytes(real));
    // The links link.zqm, again.zqm, twisted.zqm and new.zqm count as files here; deep leads to a
    // folder and is not counted. So four shows that no temporary or replacing file was left beside
    // them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);  // the links only
    // real holds p.zqm and the q.zqm the dangling link created.
    EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The same first four bytes as a written file, but a 1 where a written file has 0 in the next
// four, is refused as too new. Text that lacks those first bytes is refused as not a project, and
// no pages remain.
TEST_F(ProjectStorage, FileThatIsNotAProjectAndAFileTooNew) {
    const QString path = dir.filePath("x.zqm");
    WriteFileBytes(path, QByteArray::fromHex("4aa1200001000000"));
    TestDialogs().Expect(QStringLiteral("Information"),
                         QStringLiteral("The file is too new to read, maybe you need install newest version of the software."));
    EXPECT_FALSE(ReadProjectFile(path));
    WriteFileBytes(path, QByteArray("not a project"));
    TestDialogs().Expect(QStringLiteral("File Format"), QStringLiteral("Invalid file format."));
    EXPECT_FALSE(ReadProjectFile(path));
    EXPECT_TRUE(Project.Forms.empty());
}

// A missing executable is retried, with each pause counted by the fixture's hook, before one box
// with the system's message naming the path.
TEST_F(ProjectStorage, OwnFileThatCannotBeOpenedIsRetriedThenReported) {
    const QString missing = dir.filePath("gone.exe");
    TestDialogs().Expect(QStringLiteral("Error"),
                         QStringLiteral("No such file or directory \"%1\" ").arg(missing));
    EXPECT_FALSE(LoadProjectFromExe(missing));
    EXPECT_EQ(sleeps, 27);
}

// Details 0 and 1 share a title, 2 and 7 get their own, and a web project takes the web title and
// type. The first argument adds one page, Form1, and marks the project changed.
TEST_F(ProjectStorage, NewProjectTitlesAndMovingPages) {
    const struct {
        bool web;
        TAppScriptType script;
        int detail;
        const char* title;
        TApplicationType type;
    } cases[] = {
        {false, apstScript, 0, "Desktop Application", atNormal},
        {false, apstNone, 1, "Desktop Application", atNormal},
        {false, apstScript, 2, "Zentrix CD Menu", atNormal},
        {false, apstNone, 7, "Application", atNormal},
        {true, apstScript, 0, "Web Application", atWebStandAlone},
    };
    for (const auto& c : cases) {
        NewProject(false, c.web, c.script, c.detail);
        EXPECT_EQ(Project.AppTitle, QString::fromLatin1(c.title));
        EXPECT_EQ(Project.ApplicationType, c.type);
        EXPECT_EQ(Project.AppScriptType, c.script);
        EXPECT_EQ(Project.TerminateMessage, QStringLiteral("Good bye."));
    }
    NewProject(true, false, apstScript, 0);
    ASSERT_EQ(Project.Forms.size(), 1u);
    EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Form1"));
    EXPECT_TRUE(ProjectChanged);

    auto names = [] {
        QString s;
        for (const auto& f : Project.Forms) s += f->FormName;
        return s;
    };
    const struct {
        int from, to;
        const char* result;
    } moves[] = {{3, 0, "DABC"}, {0, 3, "BCDA"}, {1, 1, "ABCD"}, {-1, 2, "ABCD"}, {0, 4, "ABCD"}};
    for (const auto& m : moves) {
        // The four pages are rebuilt before each move, so every case starts from ABCD.
        Project.Forms.clear();
        for (const char* n : {"A", "B", "C", "D"}) {
            Project.Forms.push_back(std::make_unique<TFormData>());
            Project.Forms.back()->FormName = QString::fromLatin1(n);
        }
        MoveFormData(m.from, m.to);
        EXPECT_EQ(names(), QString::fromLatin1(m.result));
    }
}

TEST_F(ProjectStorage, RunningExecutableIsReadThroughProcSelfExe) {
    // The running program is opened as /proc/self/exe rather than by its path; a missing path
    // yields nothing.
    auto s = TryOpenExeForRead(RunningExecutablePath());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->FileName(), QStringLiteral("/proc/self/exe"));
    auto other = TryOpenExeForRead(dir.path() + QStringLiteral("/none"));
    EXPECT_FALSE(other);
}

// Lays out a page blob after 10 filler bytes: a version, then the page data with one variable, one
// method group and an empty group, then 8 bytes of objects.
TEST_F(ProjectStorage, WebPageFormGetsPageVariablesMethodsAndObjects) {
    // a blob: version, then the page's variables and groups, then objects
    TMemoryStream blob;
    blob.WriteInt32(0);
    const int64_t dataAt = blob.Position();
    blob.WriteInt32(1);
    WriteVariable(blob, *IntVar(QStringLiteral("n"), 5));
    TZxActionsGroup methods;
    methods.ActionsGroup.push_back(RichActions());
    WriteActionsGroup(blob, methods);
    WriteActionsGroup(blob, TZxActionsGroup{});
    const int64_t objectsAt = blob.Position();
    blob.WriteBytes("objects!");
    const QString path = dir.filePath("app.exe");
    WriteFileBytes(path, QByteArray(10, 'x') + blob.Bytes());
    ProjectFileName = path;

    struct WebForm : IWebPageForm {
        bool LoadFromStream(TStream& s) override {
            objects = s.ReadBytes(8);
            return true;
        }
        QByteArray objects;
    } web;
    // Both positions are absolute in the file, hence the added 10. The objects position points the
    // form at its own data, and the last argument points at the variables and groups.
    ASSERT_TRUE(ReadPageBlob(nullptr, &web, 10 + objectsAt, false, 10 + dataAt));
    ASSERT_EQ(web.Variables.size(), 1u);
    EXPECT_EQ(web.Variables[0]->IntValue, 5);
    EXPECT_EQ(web.CustomMethods.ActionsGroup.size(), 1u);
    EXPECT_EQ(web.objects, QByteArray("objects!"));

    // positions outside the file are refused, not followed
    TestDialogs().AllowAny();
    // A position past the end of the file fails with one box from its own place, 102; with no form
    // at all the call just returns false.
    EXPECT_FALSE(ReadPageBlob(nullptr, &web, 1 << 30, false, 0));
    EXPECT_EQ(SiteOf(TestDialogs().Shown().back()), 102);
    EXPECT_FALSE(ReadPageBlob(nullptr, nullptr, 0, false, 0));
}
