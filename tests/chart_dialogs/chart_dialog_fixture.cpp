/*
 * Gives the chart dialog tests a fixture. SetUp installs a designer service that adds each refresh
 * to a counter, and an editor service whose colour picker answers from a queue. The fixture holds
 * both the counter and the queue through shared pointers, so it can read them while the services
 * own their copies. TearDown fails the test if queued answers are left, and removes both services
 * before the base tear-down.
 */
#include "tests/support/test_paths.h"
#include "tests/chart_dialogs/chart_dialog_fixture.h"

#include "platform/streams.h"

#include <QtCore/QDir>

namespace {
class CountingDesigner final : public IDesignerServices {
public:
    explicit CountingDesigner(std::shared_ptr<int> count) : count_(std::move(count)) {}
    void DoRefresh() override { ++*count_; }

private:
    std::shared_ptr<int> count_;
};

class QueuedColorEditors final : public TDefaultEditorService {
public:
    explicit QueuedColorEditors(std::shared_ptr<std::deque<std::optional<TColor>>> colors)
        : colors_(std::move(colors)) {}
    // An empty queue fails the test and returns false. A queued nullopt, or the colour already
    // set, returns false and changes nothing. Any other answer is written to color and returns
    // true.
    bool SelectColor(TColor& color) override {
        if (colors_->empty()) {
            ADD_FAILURE() << "an unexpected colour picker";
            return false;
        }
        const auto answer = colors_->front();
        colors_->pop_front();
        if (!answer || *answer == color) return false;
        color = *answer;
        return true;
    }

private:
    std::shared_ptr<std::deque<std::optional<TColor>>> colors_;
};
} // namespace

void ChartDialogTest::SetUp() {
    ModalTest::SetUp();
    SetDesignerServices(std::make_unique<CountingDesigner>(refreshes_));
    SetEditorService(std::make_unique<QueuedColorEditors>(pickedColors_));
}

void ChartDialogTest::TearDown() {
    EXPECT_TRUE(pickedColors_->empty()) << "an expected colour picker was not shown";
    SetEditorService(nullptr);
    SetDesignerServices(nullptr);
    ModalTest::TearDown();
}

QByteArray ChartDialogTest::Bytes(const TZxDBChartBlock& chart) {
    TMemoryStream s;
    EXPECT_TRUE(chart.SaveToStream(s));
    return s.Bytes();
}

// Creates the folder first; adjustSize sizes the window before it is grabbed.
void ChartDialogTest::Screenshot(QWidget& window, const QString& name) {
    QDir().mkpath(QuellScreenshotDir());
    window.adjustSize();
    window.grab().save(QuellScreenshotDir() + QStringLiteral("/") + name + QStringLiteral(".png"));
}
