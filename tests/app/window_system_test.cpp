// Page windows as a window manager sees them: a built player started on an
// X server of its own (Xvfb) with openbox managing its windows, its windows
// read back with the window system's own tools (xdotool, xwininfo, xprop).

#include "tests/support/page_objects.h"
#include "tests/support/test_paths.h"
#include "tests/app/x_display.h"
#include "model/action_records.h"
#include "model/general_form.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/interpreter.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <optional>

using namespace xdisplay;

namespace {

// A page whose client area is 300 x 200, placed by the given position.
QByteArray PlacedPage(const QString& caption, TFormPosition position, int margin, const TZxActions& onShow = {}) {
    TPageFormBase page;
    page.InitForm(caption);
    page.Width = 300;
    page.Height = 200;
    page.FormFade = false;
    page.FormPositionType = fptScreen;
    page.FormPosition = position;
    page.FormPositionMargin = margin;
    page.OnShowActions = onShow;
    return PageBlob(page);
}

class WindowSystem : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        NewProject(false, false, apstNone, 0);
        Project.Forms.clear();
    }
    void TearDown() override {
        Stop(player_);
        NewProject(false, false, apstNone, 0);
        ModelTest::TearDown();
    }
    // Builds the project into a copy of the executable and starts it on the display.
    void StartPlayer() {
        const QString exe = dir_.filePath(QStringLiteral("Windows.exe"));
        ASSERT_TRUE(QFile::copy(QuellExePath(), exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
        ASSERT_TRUE(AppendProjectToExe(exe, QString()));
        QProcessEnvironment env = x_.Environment();
        env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
        // the player is stopped from outside at the end: what it still holds then is no leak
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        player_.setProcessEnvironment(env);
        player_.setProcessChannelMode(QProcess::MergedChannels);
        player_.start(exe, {});
        ASSERT_TRUE(player_.waitForStarted(10000));
    }
    // Waits until the player has shown the box (one line of its output with
    // the automatic boxes); the boxes it showed since the last wait go to shown.
    bool WaitForBox(const QString& text, QStringList& shown) {
        const bool seen = PollWhileWorking(
            [&] {
                player_.waitForReadyRead(50);
                errors_ += QString::fromUtf8(player_.readAll());
                return errors_.contains(QStringLiteral("] ") + text + u'\n');
            },
            player_);
        for (const QString& line : errors_.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(u'[')) shown << line.section(QStringLiteral("] "), 1);
        errors_.clear();
        return seen;
    }
    // Presses keys (xdotool names) in the focused window.
    void Keys(const QStringList& keys) {
        x_.Run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
    }
    TXDisplay x_;
    QProcess player_;
    QString errors_;
    QTemporaryDir dir_;
};
} // namespace

TEST_F(WindowSystem, APlacedPageHasItsFrameWherePlacedAndTheWindowManagerKeepsIt) {
    ASSERT_TRUE(x_.Ready());
    struct Row {
        const char* caption;
        TFormPosition position;
        int margin;
        // where the frame belongs, given the frame's size
        std::function<QRect(QSize)> expected;
    };
    const Row rows[] = {
        {"Top centre page", fpTopCenter, 10, [](QSize f) { return QRect(QPoint((kScreenWidth - f.width()) / 2, 10), f); }},
        {"Left top page", fpLeftTopCorner, 5, [](QSize f) { return QRect(QPoint(5, 5), f); }},
        {"Origin page", fpLeftTopCorner, 0, [](QSize f) { return QRect(QPoint(0, 0), f); }},
        {"Right bottom page", fpRightBottomCorner, 0,
         [](QSize f) { return QRect(QPoint(kScreenWidth - f.width(), kScreenHeight - f.height()), f); }},
        // the frame, not the client area, takes the area's height
        {"Right edge page", fpRight, 20,
         [](QSize f) { return QRect(kScreenWidth - f.width() - 20, 20, f.width(), kScreenHeight - 40); }},
    };
    // the main page opens the others
    TZxActions openOthers;
    for (size_t i = 1; i < std::size(rows); ++i)
        openOthers.Actions.push_back(Command(ctShowPage, QString::fromLatin1(rows[i].caption)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const QString caption = QString::fromLatin1(rows[i].caption);
        AddProjectPage(caption, PlacedPage(caption, rows[i].position, rows[i].margin, i == 0 ? openOthers : TZxActions{}));
    }
    StartPlayer();

    auto placed = [this](const Row& r) {
        const qulonglong window = x_.FindWindow(QString::fromLatin1(r.caption));
        const std::optional<QRect> frame = window ? x_.FrameOf(window) : std::nullopt;
        return frame && *frame == r.expected(frame->size());
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_TRUE(PollWhileWorking([&] { return placed(r); }, player_));
    }
    // still there a while later: the window manager did not place it again
    QThread::msleep(500);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const qulonglong window = x_.FindWindow(QString::fromLatin1(r.caption));
        ASSERT_NE(window, 0u);
        const std::optional<QRect> frame = x_.FrameOf(window);
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, r.expected(frame->size())) << "frame " << frame->x() << "," << frame->y() << " "
                                                               << frame->width() << "x" << frame->height();
        // the page's size is its client area's
        EXPECT_GT(frame->width(), 300);
        EXPECT_GT(frame->height(), 200);
    }
}

TEST_F(WindowSystem, AFadeReachesTheWindowSystemStepByStep) {
    ASSERT_TRUE(x_.Ready());
    // the main page opens a page that fades in, and out as it closes itself
    // 2.5 s after its fade-in
    const QString fading = QStringLiteral("Fading page");
    AddProjectPage(QStringLiteral("Main page"), PlacedPage(QStringLiteral("Main page"), fpLeftTopCorner, 0,
                                                     List({Command(ctShowPage, fading, {}, 2500)})));
    TPageFormBase page;
    page.InitForm(fading);
    page.FormFade = true;
    AddProjectPage(fading, PageBlob(page));
    StartPlayer();

    qulonglong window = 0;
    ASSERT_TRUE(PollWhileWorking([&] { return (window = x_.FindWindow(fading)) != 0; }, player_));
    // each change of the window's opacity as the window system has it, with
    // the time it arrived
    QProcess spy;
    spy.setProcessEnvironment(x_.Environment());
    spy.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("xprop"), QStringLiteral("-id"),
                                         QString::number(window), QStringLiteral("-spy"),
                                         QStringLiteral("_NET_WM_WINDOW_OPACITY")});
    ASSERT_TRUE(spy.waitForStarted(10000));
    struct Sample {
        qint64 ms;
        qulonglong value;
    };
    std::vector<Sample> samples;
    const QRegularExpression valueRe(QStringLiteral("= (\\d+)"));
    QElapsedTimer clock;
    clock.start();
    // the spy reads the value anew at each change: a burst of changes reads
    // as the last value again and again; it ends with the window
    while (clock.elapsed() < 10000 && spy.state() == QProcess::Running) {
        if (!spy.waitForReadyRead(100)) continue;
        while (spy.canReadLine()) {
            const auto m = valueRe.match(QString::fromUtf8(spy.readLine()));
            if (m.hasMatch()) samples.push_back({clock.elapsed(), m.captured(1).toULongLong()});
        }
    }
    Stop(spy);
    ASSERT_FALSE(samples.empty());
    // the fade-out: the run of values at the end that never rises (a spy
    // that reads late may read one value twice)
    size_t first = samples.size() - 1;
    while (first > 0 && samples[first - 1].value >= samples[first].value) --first;
    std::set<qulonglong> values;
    for (size_t i = first; i < samples.size(); ++i) values.insert(samples[i].value);
    const qint64 took = samples.back().ms - samples[first].ms;
    QString seen;
    for (const Sample& s : samples) seen += QStringLiteral("%1 ms: %2\n").arg(s.ms).arg(s.value);
    // ten steps of 25 ms each: spread over time, not arriving in one burst
    EXPECT_GE(values.size(), 5u) << seen.toStdString();
    EXPECT_GE(took, 150) << seen.toStdString();
}

namespace {
// Adds a top-level object of the kind with its creation block, one row below
// the objects added before; the caller fills the block.
template <typename Block> Block& AddBlockObject(TPageFormBase& page, TObjectType type, const QString& name) {
    auto block = std::make_unique<Block>();
    Block& result = *block;
    TZxObject& object = AddObject(page, name, type, 10, 10 + 40 * static_cast<int>(page.PanelObject->Objects.size()),
                                  std::move(block));
    object.Width = 150;
    object.Height = 30;
    return result;
}

void OnChange(TZxActionsGroup& events, const char* box) {
    TZxActions* list = FindActionsInGroup(events, QStringLiteral("OnChange"));
    ASSERT_NE(list, nullptr);
    list->Actions = {Message(QString::fromLatin1(box))};
}
} // namespace

TEST_F(WindowSystem, TheKeyboardReachesDefaultAndCancelButtonsMenusAndControlsInTabOrder) {
    ASSERT_TRUE(x_.Ready());
    TPageFormBase page;
    const QString caption = QStringLiteral("Keyboard page");
    page.InitForm(caption);
    page.FormFade = false;
    page.Width = 320;
    page.Height = 300;
    TMenuItem& file = page.MainMenu->Add();
    file.Caption = QStringLiteral("&File");
    const TZxActions none;
    ASSERT_TRUE(ActionsToString(QStringLiteral("File"), &none, file.Hint));
    TMenuItem& open = file.Add();
    open.Caption = QStringLiteral("&Open");
    const TZxActions opened = List({Message("opened")});
    ASSERT_TRUE(ActionsToString(QStringLiteral("Open"), &opened, open.Hint));
    AddBlockObject<TZxEditBlock>(page, otEdit, QStringLiteral("Edit1"));
    auto& ok = AddBlockObject<TZxStandardButtonBlock>(page, otStandardButton, QStringLiteral("OkButton"));
    ok.Caption = QStringLiteral("OK");
    ok.Default = true;
    page.PanelObject->Objects.back()->OnClickActions = List({Message("ok")});
    auto& cancel = AddBlockObject<TZxStandardButtonBlock>(page, otStandardButton, QStringLiteral("CancelButton"));
    cancel.Caption = QStringLiteral("Cancel");
    cancel.Cancel = true;
    page.PanelObject->Objects.back()->OnClickActions = List({Message("cancel")});
    OnChange(AddBlockObject<TZxMemoBlock>(page, otMemo, QStringLiteral("Memo1")).CustomEvents, "memo changed");
    AddBlockObject<TZxDateTimePickerBlock>(page, otDateTimePicker, QStringLiteral("Picker1")).DateTime = 45000.0;
    OnChange(AddBlockObject<TZxEditBlock>(page, otEdit, QStringLiteral("Edit2")).CustomEvents, "edit2 changed");
    AddProjectPage(caption, PageBlob(page));
    StartPlayer();

    qulonglong window = 0;
    ASSERT_TRUE(PollWhileWorking([&] { return (window = x_.FindWindow(caption)) != 0; }, player_));
    x_.Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    QStringList shown;
    // the focus starts in Edit1; it goes to the default button and back
    Keys({QStringLiteral("Tab"), QStringLiteral("shift+Tab"), QStringLiteral("Return")});
    EXPECT_TRUE(WaitForBox(QStringLiteral("ok"), shown));
    Keys({QStringLiteral("Escape")});
    EXPECT_TRUE(WaitForBox(QStringLiteral("cancel"), shown));
    Keys({QStringLiteral("alt+f")});
    // the menu opens: a second window of the player
    EXPECT_TRUE(PollWhileWorking(
        [this] {
            return x_.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--pid"), QString::number(player_.processId())})
                       .split(u'\n', Qt::SkipEmptyParts)
                       .size() == 2;
        },
        player_));
    Keys({QStringLiteral("o")});
    EXPECT_TRUE(WaitForBox(QStringLiteral("opened"), shown));
    // from Edit1 past both buttons, the memo and the picker, then a letter
    Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
          QStringLiteral("x")});
    EXPECT_TRUE(WaitForBox(QStringLiteral("edit2 changed"), shown));
    EXPECT_EQ(shown, (QStringList{"ok", "cancel", "opened", "edit2 changed"}));
}
