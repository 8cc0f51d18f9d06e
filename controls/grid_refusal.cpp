#include "controls/grid_refusal.h"

#include "model/errors.h"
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
            showing_ = true;
            const QPointer<TRefusalBox> alive(this);
            ShowErrorMessage(message);
            if (!alive) return;
            showing_ = false;
            shown_ = true;
        });
    }
    void Rearm() { shown_ = false; }

private:
    bool waiting_ = false;
    bool showing_ = false;
    bool shown_ = false;  // and the user has not acted since
};
} // namespace

void ShowGridRefusal(TDataSet& dataSet, const QString& message) {
    auto* box = dataSet.findChild<TRefusalBox*>(kName, Qt::FindDirectChildrenOnly);
    if (!box) box = new TRefusalBox(dataSet);
    box->Show(message);
}

void RearmGridRefusal(TDataSet& dataSet) {
    if (auto* box = dataSet.findChild<TRefusalBox*>(kName, Qt::FindDirectChildrenOnly)) box->Rearm();
}
