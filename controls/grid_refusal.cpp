#include "controls/grid_refusal.h"

#include "model/errors.h"
#include "platform/dialogs.h"
#include "platform/data_set.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace {
const QString kName = QStringLiteral("gridRefusalBox");

// Kept as a child of the data set, so each data set has one and it goes
// with the data set (a box still waiting is then not shown).
class TRefusalBox final : public QObject {
public:
    explicit TRefusalBox(TDataSet& dataSet) : QObject(&dataSet) { setObjectName(kName); }

    void Show(const QString& message) {
        if (waiting_ || showing_ || shown_) return;
        waiting_ = true;
        QTimer::singleShot(0, this, [this, message] {
            waiting_ = false;
            showOrHold(message);
        });
    }
    void ShowNow(const QString& message) {
        held_.clear();
        const bool nested = showing_;
        showing_ = true;
        const QPointer<TRefusalBox> alive(this);
        ShowErrorMessage(message);
        if (!alive) return;
        showing_ = nested;
        shown_ = true;
    }
    void Rearm() { shown_ = false; }

private:
    void showOrHold(const QString& message) {
        if (showing_ || shown_) return;
        // an error box open now (a step's, an action's) while the grids
        // paint under it tells it
        if (ErrorBoxOpen()) {
            shown_ = true;
            return;
        }
        // another box (a question, a notice): told once it closes, unless
        // the step it asked about tells it first
        if (MessageBoxOpen()) {
            const bool waits = !held_.isEmpty();
            held_ = message;
            if (!waits)
                WhenBoxesClosed(this, [this] {
                    const QString message = std::exchange(held_, {});
                    if (!message.isEmpty()) showOrHold(message);
                });
            return;
        }
        ShowNow(message);
    }
    QString held_;  // a refusal met under another box, told once it closes
    bool waiting_ = false;
    bool showing_ = false;
    bool shown_ = false;  // and the user has not acted since
};


TRefusalBox& boxOf(TDataSet& dataSet) {
    auto* box = dataSet.findChild<TRefusalBox*>(kName, Qt::FindDirectChildrenOnly);
    return box ? *box : *new TRefusalBox(dataSet);
}
} // namespace

void ShowGridRefusal(TDataSet& dataSet, const QString& message) { boxOf(dataSet).Show(message); }

void ShowStepRefusal(TDataSet& dataSet, const QString& message) { boxOf(dataSet).ShowNow(message); }

void RearmGridRefusal(TDataSet& dataSet) {
    if (auto* box = dataSet.findChild<TRefusalBox*>(kName, Qt::FindDirectChildrenOnly)) box->Rearm();
}
