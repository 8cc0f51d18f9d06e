// Storage under failure: streams that cannot seek or write at any step of a
// save and a build, failure boxes that never call a failure a success, the
// picture bounds, and the stored values that once came back wrong.

#include "model/file_access.h"
#include "model/general_form.h"
#include "model/kind_block.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "platform/picture_bounds.h"
#include "platform/picture_file.h"
#include "platform/rtf.h"
#include "tests/model/fixtures.h"
#include "tests/support/test_files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
// A stream in memory that refuses its n-th seek, or every write past a
// byte count, as a pipe or a failing device does.
class TFaultyStream final : public TStream {
public:
    int SeeksBeforeFailure = -1;     // -1: every seek works
    int64_t BytesBeforeFailure = -1;  // -1: every write works

    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override {
        const int64_t pos = Position();
        if (BytesBeforeFailure >= 0 && pos + count > BytesBeforeFailure) return 0;
        if (pos + count > bytes_.size()) bytes_.resize(pos + count, '\0');
        std::memcpy(bytes_.data() + pos, buffer, static_cast<size_t>(count));
        clearWindow(pos + count);
        return count;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? Position() : bytes_.size();
        if (origin == soCurrent && offset == 0) return Position();
        if (SeeksBeforeFailure == 0) return Position();  // stays where it is
        if (SeeksBeforeFailure > 0) --SeeksBeforeFailure;
        clearWindow(std::max<int64_t>(0, base + offset));
        return Position();
    }
    int64_t Size() const override { return bytes_.size(); }
    void SetSize(int64_t n) override { bytes_.resize(n); }

private:
    QByteArray bytes_;
};
} // namespace

class StorageFaults : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        OpenRetries().Sleep = [](int) {};
        NewProject(false, false, apstNone, 0);
    }
    void TearDown() override {
        NewProject(false, false, apstNone, 0);
        OpenRetries().Sleep = nullptr;
        ModelTest::TearDown();
    }
    // A project whose pages are held in memory, large enough that a file's
    // buffer is written out several times along the way.
    void MakeProject(int pages, int blobBytes) {
        NewProject(false, false, apstScript, 1);
        Project.AppTitle = QStringLiteral("Faults");
        Project.OnStartActions = RichActions();
        for (int i = 0; i < pages; ++i) {
            auto f = std::make_unique<TFormData>();
            f->FormName = QStringLiteral("Page%1").arg(i);
            f->ObjectInfo = {QStringLiteral("Root%1").arg(i), otPanel, {}};
            f->FormInfoData = RandomBytes(blobBytes, i + 1);
            Project.Forms.push_back(std::move(f));
        }
    }
    std::vector<std::pair<int32_t, int32_t>> Placement() const {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (const auto& f : Project.Forms) v.emplace_back(f->Position, f->Length);
        return v;
    }
    // Exactly one box was shown, and it does not call the failure a success.
    void ExpectOneFailureBox() {
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_FALSE(TestDialogs().Shown()[0].Text.contains(QStringLiteral("Success")))
            << TestDialogs().Shown()[0].Text.toStdString();
        TestDialogs().Reset();
        TestDialogs().AllowAny();
    }
    QTemporaryDir dir;
};

TEST_F(StorageFaults, ABodyWriterThatCannotSeekOrWriteFailsWithOneBoxAndKeepsThePages) {
    MakeProject(3, 300);
    ProjectChanged = true;
    TFaultyStream whole;
    ASSERT_TRUE(WriteProjectBody(whole, nullptr, QString()));
    const int64_t size = whole.Size();
    ProjectChanged = true;
    for (auto& f : Project.Forms) f->Position = f->Length = 0;
    const auto placed = Placement();
    TestDialogs().AllowAny();

    // the writer goes back twice: to the page headers and to the end
    for (int seek = 0; seek < 2; ++seek) {
        SCOPED_TRACE(testing::Message() << "seek " << seek);
        TFaultyStream s;
        s.SeeksBeforeFailure = seek;
        EXPECT_FALSE(WriteProjectBody(s, nullptr, QString()));
        ExpectOneFailureBox();
        EXPECT_EQ(Placement(), placed);
        EXPECT_TRUE(ProjectChanged);
    }
    for (int64_t at = 0; at < size; at += 13) {
        SCOPED_TRACE(testing::Message() << "write at " << at);
        TFaultyStream s;
        s.BytesBeforeFailure = at;
        EXPECT_FALSE(WriteProjectBody(s, nullptr, QString()));
        ExpectOneFailureBox();
        EXPECT_EQ(Placement(), placed);
        EXPECT_TRUE(ProjectChanged);
    }
}

TEST_F(StorageFaults, AFileThatCannotSeekRaisesTheStreamError) {
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TFileStream s(fifo, fmOpenReadWrite);  // read and write: opening does not wait for a peer
    s.WriteInt32(1);
    try {
        s.SetPosition(0);
        ADD_FAILURE() << "a pipe cannot seek";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.SystemError, ESPIPE);
    }
    // a memory stream cannot go before its start either
    TMemoryStream m;
    EXPECT_THROW(m.SetPosition(-1), EStreamError);
}

TEST_F(StorageFaults, AFailedBuildAtEveryStepLeavesTheExecutableByteForByte) {
    MakeProject(3, 20000);  // beyond the file buffer: writes fail on the way and at the flush
    const QString exe = dir.filePath("app.exe");
    const QByteArray program = RandomBytes(3000, 99);
    // the size of a whole build, from a copy
    const QString copy = dir.filePath("copy.exe");
    WriteFileBytes(copy, program);
    ASSERT_TRUE(AppendProjectToExe(copy, QString()));
    const qint64 built = QFileInfo(copy).size();
    QFile::remove(copy);
    for (auto& f : Project.Forms) f->Position = f->Length = 0;
    ProjectChanged = true;
    const auto before = Placement();
    WriteFileBytes(exe, program);
    TestDialogs().AllowAny();
    for (rlim_t limit = program.size(); limit < rlim_t(built); limit += 4099) {
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        EXPECT_FALSE(WithFileSizeLimit(limit, [&] { return AppendProjectToExe(exe, QString()); }));
        ExpectOneFailureBox();
        EXPECT_EQ(ReadFileBytes(exe), program);
        EXPECT_EQ(Placement(), before);
        EXPECT_TRUE(ProjectChanged);
    }
    // without the limit the same build works
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));
    EXPECT_TRUE(ReadFileBytes(exe).startsWith(program));
    EXPECT_EQ(ReadFileBytes(exe).size(), built);
}

TEST_F(StorageFaults, AFailedSaveAtEveryStepLeavesTheOldFileWhole) {
    MakeProject(3, 20000);
    const QString path = dir.filePath("p.zqm");
    ASSERT_TRUE(WriteProjectFile(path, QString()));
    const QByteArray good = ReadFileBytes(path);
    Project.AppTitle = QStringLiteral("Changed");
    ProjectChanged = true;
    const auto before = Placement();
    TestDialogs().AllowAny();
    for (rlim_t limit = 0; limit < rlim_t(good.size()); limit += 4099) {
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        EXPECT_FALSE(WithFileSizeLimit(limit, [&] { return WriteProjectFile(path, QString()); }));
        ExpectOneFailureBox();
        EXPECT_EQ(ReadFileBytes(path), good);
        EXPECT_EQ(Placement(), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
    }
}

TEST_F(StorageFaults, AFailureWithoutASystemErrorIsNeverCalledASuccess) {
    // a damaged object record: cut short
    TZxObject o;
    o.ObjectName = QStringLiteral("Obj");
    o.ObjectType = otPanel;
    o.Properties = CreateKindBlock(otPanel);
    TMemoryStream s;
    ASSERT_TRUE(WriteZxObject(s, o, false));
    QByteArray bytes = s.Bytes();
    bytes.truncate(bytes.size() / 2);  // cut short
    TMemoryStream in(bytes);
    TZxObject back;
    TestDialogs().AllowAny();
    EXPECT_FALSE(ReadZxObject(in, back, nullptr, nullptr, false));
    ASSERT_FALSE(TestDialogs().Shown().empty());
    const QString text = TestDialogs().Shown()[0].Text;
    EXPECT_FALSE(text.contains(QStringLiteral("Success"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(Error Code: 0/"))) << text.toStdString();  // the stored code stays

    // the text of a code 0: the exception's message, or a plain word of failure
    try {
        throw EInvalidData(QStringLiteral("Invalid enumeration value."));
    } catch (...) {
        EXPECT_EQ(CodedErrorText(0, 5514), QStringLiteral("Invalid enumeration value (Error Code: 0/5514)."));
    }
    EXPECT_EQ(FailureText(0), QStringLiteral("The operation failed"));
    EXPECT_EQ(FailureText(ENOSPC), SystemErrorMessage(ENOSPC));
}

TEST_F(StorageFaults, ValuesThatOnceCameBackWrong) {
    // the image button's cursor is a signed number
    TZxImageButtonBlock button;
    button.Cursor = -21;
    TMemoryStream s;
    ASSERT_TRUE(button.SaveToStream(s));
    s.SetPosition(0);
    TZxImageButtonBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.Cursor, -21);

    // a new rich text stored at once holds an empty RTF document
    TZxRichTextBlock rich;
    QTextDocument empty;
    EXPECT_EQ(rich.Content, DocumentToRtf(empty));
    TMemoryStream r;
    ASSERT_TRUE(rich.SaveToStream(r));
    r.SetPosition(0);
    TZxRichTextBlock richBack;
    richBack.Content.clear();
    ASSERT_TRUE(richBack.LoadFromStream(r));
    EXPECT_TRUE(richBack.Content.startsWith("{\\rtf1"));
}

namespace {
uint32_t crc32Of(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A small real PNG whose header is changed to declare width x height (with
// its checksum right): only the header is believable.
QByteArray pngDeclaring(quint32 width, quint32 height) {
    QByteArray b = PngBytes(2, 2);
    char wh[8];
    qToBigEndian(width, wh);
    qToBigEndian(height, wh + 4);
    b.replace(16, 8, QByteArray(wh, 8));
    char crc[4];
    qToBigEndian(crc32Of(b.mid(12, 17)), crc);  // chunk type and data
    b.replace(29, 4, QByteArray(crc, 4));
    return b;
}
} // namespace

TEST_F(StorageFaults, PicturesOverTheBoundsAreRefusedBeforeTheyAreReadWhole) {
    // the size a header declares
    EXPECT_TRUE(PictureBoundsError(PngBytes(20, 10)).isEmpty());
    const QString huge = PictureBoundsError(pngDeclaring(100000, 100000));
    EXPECT_TRUE(huge.contains(QStringLiteral("100000 x 100000 pixels"))) << huge.toStdString();
    EXPECT_TRUE(ReadBoundedImage(pngDeclaring(100000, 100000)).isNull());
    EXPECT_FALSE(ReadBoundedImage(PngBytes(20, 10)).isNull());
    // a stored picture over the bounds shows as none
    auto g = CreateGraphic(TGraphicClass::PngImage);
    ASSERT_TRUE(g->LoadFromBytes(pngDeclaring(60000, 60000)));
    EXPECT_TRUE(g->Image().isNull());
    // the bytes
    EXPECT_TRUE(PictureBytesError(kMaxPictureBytes).isEmpty());
    EXPECT_FALSE(PictureBytesError(kMaxPictureBytes + 1).isEmpty());

    // files: a huge one is refused by its size, never read
    TestDialogs().AllowAny();
    const QString sparse = dir.filePath("huge.bmp");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
        ASSERT_TRUE(f.resize(kMaxPictureBytes + 1));  // sparse: no disk used
    }
    QString error;
    EXPECT_FALSE(LoadPictureFile(sparse, error));
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
    const QString declared = dir.filePath("declared.png");
    WriteFileBytes(declared, pngDeclaring(100000, 100000));
    EXPECT_FALSE(LoadPictureFile(declared, error));
    EXPECT_TRUE(error.contains(QStringLiteral("declared.png"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
    const QString fine = dir.filePath("fine.png");
    WriteFileBytes(fine, PngBytes(3, 3));
    EXPECT_TRUE(LoadPictureFile(fine, error));
    EXPECT_TRUE(TestDialogs().Shown().empty());
}
