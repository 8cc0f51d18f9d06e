#pragma once
// The navigator: a row of tool buttons that move through, edit, post and
// refresh the records of its data set; a button is shown when its bit is in
// the visible-buttons set and enabled when the data set allows its step.

#include "controls/data_link.h"
#include "controls/object_control.h"
#include "model/kinds/grid_navigator.h"
#include "model/live_objects.h"

#include <QtWidgets/QToolButton>
#include <array>

// What decides which buttons are enabled.
struct TNavigatorState {
    bool Active = false;
    bool Bof = true;    // at the first record (or none)
    bool Eof = true;    // at the last record (or none)
    bool Empty = true;  // no record at all
    bool Editing = false;
    bool CanModify = false;
};
TNavigatorState NavigatorStateOf(const TDataSet* dataSet);
// The enabled buttons as a bit set (bit nbFirst ... nbRefresh).
uint16_t EnabledNavigatorButtons(const TNavigatorState& state);

class TZxDBNavigator : public TZxWidget<QWidget>, public IDataAwareControl {
public:
    explicit TZxDBNavigator(QWidget* parent = nullptr);
    void ApplyProperties() override;

    QString DataSetName() const;
    void BindDataSources(const std::function<TDataSource*(const QString&)>& sourceOf) override;
    TDataSource* DataSource() const { return link_.DataSource(); }

    QToolButton* Button(TNavigateBtn button) const { return buttons_[button]; }
    // Performs a button's step, as a click does.
    void BtnClick(TNavigateBtn button);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void updateButtons();
    void layoutButtons();
    TDataLink link_;
    std::array<QToolButton*, kNavigateBtnCount> buttons_{};
};
