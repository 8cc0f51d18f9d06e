// A program built by the designer travels as one file. Copied alone into an
// empty folder and started with the folder the build wrote the modules to
// hidden from it (an empty file system mounted over it in a private mount
// namespace), it prints through a private print server, shows a PDF and a web
// page (run as root, as these tests are, the web engine starts without its
// sandbox) and serves a web application, its modules loaded from its own
// file. It holds no folder of the build and no debug information, and a
// module of another build is refused.

#include "designer/build_run.h"
#include "model/kinds/chart.h"
#include "model/kinds/media.h"
#include "model/kinds/text_button.h"
#include "platform/elf_sections.h"
#include "platform/module_loader.h"
#include "platform/printing.h"
#include "player/password_hash.h"
#include "tests/app/x_display.h"
#include "tests/designer/designer_fixture.h"
#include "tests/player/action_builders.h"
#include "tests/support/cups_server.h"
#include "tests/support/test_paths.h"
#include "tests/web/raw_http.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Letters only: the print server names the job's file after its title.
QString Token() {
    QString t;
    for (int i = 0; i < 10; ++i) t += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return t;
}

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::unique_ptr<TZxObject> PageObject(TObjectType kind, const QString& name, QRect bounds) {
    auto o = NewZxObject();
    o->ObjectType = kind;
    o->ObjectName = name;
    o->Left = bounds.x();
    o->Top = bounds.y();
    o->Width = bounds.width();
    o->Height = bounds.height();
    o->Properties = CreateKindBlock(kind);
    return o;
}

// The whole screen of the X display named.
QImage GrabScreen(const QString& display) {
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    QImage image;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const int w = screen->width_in_pixels, h = screen->height_in_pixels;
        auto* reply = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, uint16_t(w), uint16_t(h), ~0u), nullptr);
        if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= w * h * 4)
            image = QImage(xcb_get_image_data(reply), w, h, w * 4, QImage::Format_RGB32).copy();
        std::free(reply);
    }
    xcb_disconnect(c);
    return image;
}

int CountNear(const QImage& image, QColor color) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
                     std::abs(p.blue() - color.blue()) < 40;
        }
    return n;
}

class ProgramsTravel : public ModelTest {
protected:
    // before anything asks the print system for printers
    static void SetUpTestSuite() { SharedCupsServer(); }

    void SetUp() override {
        ModelTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "a private mount namespace and the print server need root";
        ASSERT_TRUE(dir.isValid());
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        NewProject(false, false, apstNone, 0);
        ProjectFileName.clear();
    }
    void TearDown() override {
        NewProject(false, false, apstNone, 0);
        ModelTest::TearDown();
    }
    // Builds the project as the designer does and copies the program alone
    // into an empty folder.
    QString BuildAlone(const QString& name) {
        const QString built = dir.filePath(name);
        TScriptedWindows windows;
        EXPECT_TRUE(BuildApplication(built, QuellExePath(), windows, nullptr, nullptr));
        QDir(dir.path()).mkpath(QStringLiteral("alone"));
        const QString alone = dir.filePath(QStringLiteral("alone/") + name);
        EXPECT_TRUE(QFile::copy(built, alone));
        QFile::setPermissions(alone, QFile::permissions(built));
        return alone;
    }
    // Starts program with the folder of the build's modules hidden from it.
    static void StartHidden(QProcess& p, const QString& program, QProcessEnvironment env) {
        env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                            QStringLiteral("sh"), QStringLiteral("-c"),
                                            QStringLiteral("mount -t tmpfs none \"$1\" && exec \"$2\""),
                                            QStringLiteral("sh"), QuellModuleDir(), program});
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(ProgramsTravel, ACopiedProgramPrintsAndShowsAPdfAndAWebPageFromItsOwnFile) {
    const TCupsServer& server = SharedCupsServer();
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    xdisplay::TXDisplay display;
    ASSERT_TRUE(display.Ready());

    // a green PDF page and a red web page
    const QString pdf = dir.filePath(QStringLiteral("green.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.fillRect(QRect(QPoint(0, 0), QSize(painter.device()->width(), painter.device()->height())),
                         QColor(0, 170, 0));
    }
    const QString html = dir.filePath(QStringLiteral("red.html"));
    {
        QFile f(html);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body style=\"background:#dd0000\">a page</body></html>");
    }
    const QString chart = QStringLiteral("Chart") + Token();
    TPageFormBase page;
    page.InitForm(QStringLiteral("Travelling"));
    page.Width = 700;
    page.Height = 420;
    auto reader = PageObject(otPDFReader, QStringLiteral("PDFReader1"), QRect(10, 10, 330, 300));
    static_cast<TZxPDFReaderBlock&>(*reader->Properties).FileName = pdf;
    page.PanelObject->Objects.push_back(std::move(reader));
    auto browser = PageObject(otWebBrowser, QStringLiteral("WebBrowser1"), QRect(350, 10, 330, 300));
    static_cast<TZxWebBrowserBlock&>(*browser->Properties).URL = QUrl::fromLocalFile(html).toString();
    page.PanelObject->Objects.push_back(std::move(browser));
    auto bars = PageObject(otDBChart, chart, QRect(10, 320, 120, 80));
    static_cast<TZxDBChartBlock&>(*bars->Properties).AddChartSeries(stBar)->DataString = QStringLiteral("1,5\r\n2,6");
    page.PanelObject->Objects.push_back(std::move(bars));
    page.OnShowActions = List({Command(ctPrintChart, chart)});
    AddProjectPage(QStringLiteral("Form1"), PageBlob(page));
    const QString program = BuildAlone(QStringLiteral("Traveller.exe"));

    QProcessEnvironment env = display.Environment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));  // the program decides
    QProcess player;
    StartHidden(player, program, env);
    ASSERT_TRUE(player.waitForStarted(10000));

    // the chart arrives at the print server
    EXPECT_TRUE(SharedCupsServer().Take(chart, dir.filePath(QStringLiteral("chart.pdf")))) << server.Log().toStdString();
    // the PDF and the web page show
    QImage screen;
    const bool shown = xdisplay::PollFor(
        [&] {
            screen = GrabScreen(env.value(QStringLiteral("DISPLAY")));
            return CountNear(screen, QColor(0, 170, 0)) > 2000 && CountNear(screen, QColor(0xdd, 0, 0)) > 2000;
        },
        90000);
    if (QDir().mkpath(QuellScreenshotDir())) screen.save(QuellScreenshotDir() + QStringLiteral("/travelling_program_as_root.png"));
    EXPECT_TRUE(shown) << "green " << CountNear(screen, QColor(0, 170, 0)) << ", red " << CountNear(screen, QColor(0xdd, 0, 0));
    // the modules were loaded from the program's own file, in memory
    const QString maps = QString::fromLatin1(ReadAll(QStringLiteral("/proc/%1/maps").arg(player.processId())));
    for (const char* module : {"libquell_print.so", "libquell_pdfview.so", "libquell_webview.so"})
        EXPECT_TRUE(maps.contains(QStringLiteral("/memfd:") + QString::fromLatin1(module))) << module;

    xdisplay::Stop(player);
    const QString log = QString::fromUtf8(player.readAllStandardError());
    EXPECT_TRUE(log.contains(QStringLiteral(
        "The web engine runs without its sandbox: the program runs as root, where the sandbox cannot start.")))
        << log.toStdString();
}

TEST_F(ProgramsTravel, ACopiedWebApplicationServesItsPages) {
    Project.ApplicationType = atWebStandAlone;
    TPageFormBase page;
    page.InitForm(QStringLiteral("Served"));
    page.Width = 400;
    page.Height = 300;
    auto label = PageObject(otSimpleText, QStringLiteral("Label1"), QRect(10, 10, 200, 20));
    static_cast<TZxSimpleTextBlock&>(*label->Properties).Caption = QStringLiteral("Served from afar");
    page.PanelObject->Objects.push_back(std::move(label));
    auto form = std::make_unique<TFormData>();
    form->FormName = QStringLiteral("Form1");
    ASSERT_TRUE(page.StoreFormData(form.get()));
    Project.Forms.push_back(std::move(form));
    const int port = FreePort();
    ASSERT_GT(port, 0);
    Project.WebPort = uint32_t(port);
    const QString program = BuildAlone(QStringLiteral("Server.exe"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELLARIUM_WEB_HOST"), QStringLiteral("127.0.0.1"));
    QProcess server;
    StartHidden(server, program, env);
    ASSERT_TRUE(server.waitForStarted(10000));
    QString log;
    xdisplay::PollFor([&] {
        server.waitForReadyRead(100);
        log += QString::fromUtf8(server.readAllStandardError());
        return log.contains(QStringLiteral("listening on port")) || server.state() != QProcess::Running;
    }, 60000);
    EXPECT_TRUE(log.contains(QStringLiteral("The application server started, listening on port: %1").arg(port)))
        << log.toStdString();
    const auto answer = RawRequest(port, "127.0.0.1", "GET", "/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_NE(answer->Body.find("Served from afar"), std::string::npos) << answer->Body;
    xdisplay::Stop(server);
}

TEST_F(ProgramsTravel, ABuiltProgramHoldsNoBuildFolderAndNoDebugInformation) {
    AddProjectPage(QStringLiteral("Form1"), QByteArray("page"));
    const QString program = BuildAlone(QStringLiteral("Plain.exe"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    for (const TElfSection& s : ReadElfSections(file)) names << QString::fromLatin1(s.Name);
    file.close();
    for (const QString& name : names) EXPECT_FALSE(name.startsWith(QStringLiteral(".debug"))) << name.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral(".gnu_debuglink")));
    for (const char* module :
         {"libquell_print.so", "libquell_http.so", "libquell_webview.so", "libquell_pdfview.so", "libquell_media.so"})
        EXPECT_TRUE(names.contains(kCarriedModuleSectionPrefix + QString::fromLatin1(module))) << module;
    // readelf agrees: no debug section
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), program});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    const QString table = QString::fromUtf8(readelf.readAllStandardOutput());
    EXPECT_TRUE(table.contains(QStringLiteral(".quell_module.libquell_print.so")));
    EXPECT_FALSE(table.contains(QStringLiteral(".debug_"))) << table.toStdString();

    // Nowhere the build's folder, nor the sources'; a build with shared
    // libraries names their folders only in its search path for them.
    QByteArray bytes = ReadAll(program);
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("-W"), program});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
    const auto runpath = QRegularExpression(QStringLiteral("Library runpath: \\[([^\\]]*)\\]")).match(dynamic);
    if (runpath.hasMatch()) bytes.replace(runpath.captured(1).toUtf8(), QByteArray());
    const QString buildFolder = QFileInfo(QuellModuleDir()).absolutePath();
    EXPECT_EQ(bytes.indexOf(buildFolder.toUtf8()), -1) << buildFolder.toStdString();
#ifndef QUELL_SANITIZED
    // (a sanitizer's reports name the source files, so a sanitized build keeps their paths)
    EXPECT_EQ(bytes.indexOf(QByteArrayLiteral(QUELL_SOURCE_DIR "/")), -1);
#endif
}

TEST(ModuleMarks, AModuleOfAnotherBuildIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray module = ReadAll(QDir(QuellModuleDir()).filePath(QString::fromLatin1(kPrintModule)));
    ASSERT_FALSE(module.isEmpty());
    const qsizetype mark = module.indexOf(ProgramBuildMark());
    ASSERT_GE(mark, 0);
    // the same module under another name loads; with another build's mark it is refused
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("libquell_same.so", module);
    module[mark + ProgramBuildMark().size() - 1] = module[mark + ProgramBuildMark().size() - 1] == 'x' ? 'y' : 'x';
    write("libquell_other.so", module);
    AddModuleFolder(dir.path());
    QString error;
    EXPECT_NE(ResolveModuleSymbol("libquell_same.so", kCreatePrintingSymbol, &error), nullptr) << error.toStdString();
    EXPECT_EQ(ResolveModuleSymbol("libquell_other.so", kCreatePrintingSymbol, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The module \"libquell_other.so\" was built for another version of the program; it is "
                                    "not loaded."));
}

// Where the cryptography library cannot be loaded no hash is made, so no
// login that nothing would match is stored: the reason comes instead. The
// test program runs this test again with the library hidden (a file of
// nothing mounted over it in a private mount namespace).
TEST(LoginPasswordHash, IsRefusedWithoutTheCryptographyLibrary) {
    if (qEnvironmentVariableIsSet("QUELL_TEST_CRYPTO_HIDDEN")) {
        QString why;
        EXPECT_TRUE(HashLoginPassword(QStringLiteral("s3cret"), 1, &why).isEmpty());
        EXPECT_TRUE(why.startsWith(QStringLiteral("The password could not be hashed: "))) << why.toStdString();
        return;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    // a program that links the library itself (through the PostgreSQL client) cannot start without it
    if (dlopen("libcrypto.so.3", RTLD_LAZY | RTLD_NOLOAD))
        GTEST_SKIP() << "the test program links the cryptography library itself";
    QLibrary crypto(QStringLiteral("crypto"), 3);
    const auto symbol = reinterpret_cast<void*>(crypto.resolve("EVP_sha256"));
    ASSERT_TRUE(symbol) << crypto.errorString().toStdString();
    Dl_info info{};
    ASSERT_NE(dladdr(symbol, &info), 0);
    const QString library = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUELL_TEST_CRYPTO_HIDDEN"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                 QStringLiteral("-c"),
                 QStringLiteral("mount --bind /dev/null \"$1\" && exec \"$2\" "
                                "--gtest_filter=LoginPasswordHash.IsRefusedWithoutTheCryptographyLibrary"),
                 QStringLiteral("sh"), library, QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
