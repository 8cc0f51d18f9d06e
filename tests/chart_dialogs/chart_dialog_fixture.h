#pragma once
// The chart dialogs under test: scripted modal windows and boxes, a colour
// picker that answers from a queue, and a count of design-surface repaints.

#include "editors/editor_service.h"
#include "model/kinds/chart.h"
#include "model/services.h"
#include "tests/designer/modal_script.h"

#include <QtWidgets/QWidget>
#include <deque>
#include <optional>

class ChartDialogTest : public ModalTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next colour picker confirms this colour (nullopt: cancels).
    void ExpectPickedColor(std::optional<TColor> color) { pickedColors_->push_back(color); }
    int Refreshes() const { return *refreshes_; }
    // The stored bytes of the chart block.
    static QByteArray Bytes(const TZxDBChartBlock& chart);
    // Saves a grab of the window for a person to look at.
    static void Screenshot(QWidget& window, const QString& name);

private:
    std::shared_ptr<int> refreshes_ = std::make_shared<int>(0);
    std::shared_ptr<std::deque<std::optional<TColor>>> pickedColors_ =
        std::make_shared<std::deque<std::optional<TColor>>>();
};
