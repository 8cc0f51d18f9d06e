// The start dialog: which recent and demo projects it offers and what it returns.

#include "designer/start_dialog.h"
#include "model/globals.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <vector>

namespace {
// Tests the start dialog shown by GetRecentProjectFile: which recent and demo entries it lists,
// what file name it writes back on OK, cancel or double click, and how its list sizes its columns.
// The fixture points MyDocumentsDir at a temporary folder, creates the demo folder there, and
// restores the old value on teardown. Touch creates empty files, so an entry can be made to exist
// or not. Each test queues a script with Modal().ThenOn that runs against the TRecentForm while it
// is shown, then calls GetRecentProjectFile and checks the file name it leaves.
class StartDialogTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        savedDocuments = MyDocumentsDir;
        MyDocumentsDir = dir.filePath("docs");
        // The demo folder is made only after MyDocumentsDir is redirected. Tests put demo files
        // here and name them in demo entries by bare file name.
        ASSERT_TRUE(QDir().mkpath(DemoProjectsDir()));
    }
    void TearDown() override {
        MyDocumentsDir = savedDocuments;
        ModalTest::TearDown();
    }
    // The call creates the file, or empties an existing one, and returns its path so it can be
    // used inline. A failed open is recorded, but the path is still returned.
    QString Touch(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir;
    QString savedDocuments;
};

using Entries = QList<QPair<QString, QString>>;
using List = std::vector<TRecentProject>;
} // namespace

// Only recent entries whose file exists are listed: "Deleted" and the entry with no path drop out,
// and the nameless one shows as "[Untitled]". Demos are looked up by name in the demo folder only,
// so "Elsewhere" is dropped although alpha.zqm exists in dir.
TEST_F(StartDialogTest, OffersExistingRecentFilesAndDemosFoundInTheDocumentsFolder) {
    const QString alpha = Touch(dir.filePath("alpha.zqm"));
    const QString untitled = Touch(dir.filePath("untitled.zqm"));
    const QString demo = Touch(DemoProjectsDir() + "/demo1.zqm");
    const List recent = {
        {"Alpha", alpha, 1},
        {"Deleted", dir.filePath("deleted.zqm"), 0},
        {"", untitled, 3},
        {"No file", "", 0},
    };
    const List demos = {
        {"Demo One", "demo1.zqm", 5},
        {"Missing", "missing.zqm", 0},
        {"Elsewhere", "alpha.zqm", 0},  // exists beside the recent files only
    };
    Modal().ThenOn<TRecentForm>([&](TRecentForm& f) {
        EXPECT_EQ(f.windowTitle(), "Brevanto Vantermill");
        EXPECT_EQ(f.GroupEntries(TRecentForm::kRecentGroup),
                  (Entries{{"Alpha", alpha}, {"[Untitled]", untitled}}));
        EXPECT_EQ(f.GroupEntries(TRecentForm::kDemoGroup), (Entries{{"Demo One", demo}}));
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(0), "Recently Saved Projects");
        EXPECT_EQ(f.ListView1->topLevelItem(1)->text(0), "Demo Projects");
        ASSERT_NE(f.SelectedEntry(), nullptr);
        EXPECT_EQ(f.SelectedEntry()->text(1), alpha) << "the first entry starts selected";
        // The first child of the second top-level item is the demo, so OK returns its full path in
        // place of "stale".
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1)->child(0));
        f.Button1->click();
    });
    QString file = "stale";
    GetRecentProjectFile(file, recent, demos);
    EXPECT_EQ(file, demo);
}

TEST_F(StartDialogTest, ReturnsNothingWhenCancelledOrWithoutEntries) {
    const QString alpha = Touch(dir.filePath("alpha.zqm"));
    Modal().ThenOn<TRecentForm>([](TRecentForm& f) {
        // The first entry starts selected, so OK begins enabled.
        EXPECT_TRUE(f.Button1->isEnabled());
        f.ListView1->clearSelection();
        EXPECT_FALSE(f.Button1->isEnabled()) << "OK needs a selected entry";
        // Button2 cancels, and the file name is set to empty, not left as "stale".
        f.Button2->click();
    });
    QString file = "stale";
    GetRecentProjectFile(file, List{{"Alpha", alpha, 1}}, List{});
    EXPECT_EQ(file, "");

    file = "stale";
    // Neither the recent file nor the demo exists, so the dialog is skipped and the result is
    // empty. Runs stays at 1 from the first call.
    GetRecentProjectFile(file, List{{"Gone", dir.filePath("gone.zqm"), 1}}, List{{"Demo", "nothere.zqm", 0}});
    EXPECT_EQ(file, "");
    EXPECT_EQ(Modal().Runs(), 1) << "without an entry the dialog does not appear";
}

TEST_F(StartDialogTest, DoubleClickOnAnEntryConfirmsButNotOnAGroupHeader) {
    const QString alpha = Touch(dir.filePath("alpha.zqm"));
    Modal().ThenOn<TRecentForm>([](TRecentForm& f) {
        QTreeWidgetItem* header = f.ListView1->topLevelItem(0);
        // A double click on a group header confirms nothing. Only a double click on an entry sets
        // Ok, and the call then returns that entry's path.
        emit f.ListView1->itemDoubleClicked(header, 0);
        EXPECT_FALSE(f.Ok);
        emit f.ListView1->itemDoubleClicked(header->child(0), 0);
        EXPECT_TRUE(f.Ok);
    });
    QString file;
    GetRecentProjectFile(file, List{{"Alpha", alpha, 1}}, List{});
    EXPECT_EQ(file, alpha);
}

TEST_F(StartDialogTest, FileColumnTakesTheRestOfTheListWidth) {
    TRecentForm form;
    form.show();
    form.resize(900, 400);
    // Processing events lets the resize reach the list before its columns are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ListView1->columnWidth(1), form.ListView1->width() - 200 - 30);
}

// Every file name shows whole: the dialog opens wide enough for the longest
// one (as far as the screen allows), and each entry names its file in its
// tooltip too.
TEST_F(StartDialogTest, EveryFileNameShowsWhole) {
    // A nested folder with spaces in its name gives a long path for the width checks.
    const QString deep = dir.filePath(QStringLiteral("Second Quarter"));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString recent = Touch(deep + QStringLiteral("/sales for the board.zqm"));
    const QString demo = Touch(DemoProjectsDir() + QStringLiteral("/demo1.zqm"));
    Modal().ThenOn<TRecentForm>([&](TRecentForm& f) {
        QTreeWidget& list = *f.ListView1;
        QCoreApplication::processEvents();
        const QFontMetrics metrics(list.font());
        for (const QString& path : {recent, demo}) {
            SCOPED_TRACE(path.toStdString());
            // The search is recursive over column 1, so it crosses both groups, and each path must
            // match exactly one entry.
            const QList<QTreeWidgetItem*> found = list.findItems(path, Qt::MatchExactly | Qt::MatchRecursive, 1);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0]->toolTip(1), path);
            // the text and the view's margins on either side
            EXPECT_GE(list.columnWidth(1), metrics.horizontalAdvance(path) + 12);
        }
        // The two columns together fit inside the viewport, so no horizontal scrolling is needed
        // to read a path.
        EXPECT_LE(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width());
        QDir().mkpath(QuellScreenshotDir());
        // The screenshot is kept for inspection only; nothing compares it.
        f.grab().save(QuellScreenshotDir() + QStringLiteral("/kept_whole_start_dialog.png"));
        f.Button2->click();
    });
    QString file;
    // The dialog is cancelled by the script, so the returned name is not checked.
    GetRecentProjectFile(file, List{{"Sales", recent, 1}}, List{{"Demo One", "demo1.zqm", 5}});
}
