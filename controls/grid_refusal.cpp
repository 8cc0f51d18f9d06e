#include "controls/grid_refusal.h"

#include "model/errors.h"
#include "platform/data_set.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <chrono>

namespace {
const QString kName = QStringLiteral("gridRefusalBox");
// the paints that follow a box's closing come within this
constexpr std::chrono::milliseconds kQuietAfterBox{400};

// Kept as a child of the data set, so each data set has one and it goes
// with the data set (a box still waiting is then not shown).
class TRefusalBox final : public QObject {
public:
    explicit TRefusalBox(TDataSet& dataSet) : QObject(&dataSet) { setObjectName(kName); }

    void Show(const QString& message) {
        if (waiting_ || showing_ || std::chrono::steady_clock::now() < quietUntil_) return;
        waiting_ = true;
        QTimer::singleShot(0, this, [this, message] {
            waiting_ = false;
            showing_ = true;
            const QPointer<TRefusalBox> alive(this);
            ShowErrorMessage(message);
            if (!alive) return;
            showing_ = false;
            quietUntil_ = std::chrono::steady_clock::now() + kQuietAfterBox;
        });
    }

private:
    bool waiting_ = false;
    bool showing_ = false;
    std::chrono::steady_clock::time_point quietUntil_{};
};
} // namespace

void ShowGridRefusal(TDataSet& dataSet, const QString& message) {
    auto* box = dataSet.findChild<TRefusalBox*>(kName, Qt::FindDirectChildrenOnly);
    if (!box) box = new TRefusalBox(dataSet);
    box->Show(message);
}
