#pragma once
// The frame of the chart's live editors: each control is bound to one
// property of the edited part. Opening fills the controls with `Showing`
// set, so the handlers write nothing; afterwards every change of a control
// writes the property at once, sets `Changed` and repaints the design
// surface. The one button, "&Close", keeps every change.

#include "model/kinds/chart_parts.h"

#include <QtWidgets/QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;
class TNamedColorBox;

class TChartLiveEditor : public QDialog {
    Q_OBJECT
public:
    explicit TChartLiveEditor(QWidget* parent = nullptr);

    bool Showing = false;
    bool Changed = false;
    // Run before each repaint of the design surface, so the chart's control
    // draws the edited part.
    std::function<void()> Redraw;

    // Fills the controls, runs the dialog and returns Changed.
    bool Run();
    // Any bound control, found by its caption (inside a group: the group's
    // caption, "/" and the control's caption).
    template <typename W> W* Control(const QString& name) const { return findChild<W*>(name); }

protected:
    // Controls are added to the current group (none: the dialog itself),
    // one row each, or beside each other for checks and buttons.
    void BeginGroup(const QString& caption);
    void EndGroup();
    QCheckBox* AddCheck(const QString& caption, bool& field);
    QSpinBox* AddSpin(const QString& caption, int32_t& field, int min, int max);
    // A spin box over a floating-point property: shows it rounded, writes
    // back the whole number the user set.
    QSpinBox* AddSpin(const QString& caption, double& field, int min, int max);
    // A list over an ordinal: entry i stands for ordinals[i]; a stored value
    // that no entry stands for leaves the list without a selection.
    QComboBox* AddList(const QString& caption, const QStringList& entries, const std::vector<uint8_t>& ordinals,
                       uint8_t& field);
    TNamedColorBox* AddColorBox(const QString& caption, TColor& field);
    // A scroll bar with the label that reads the property back after each change.
    QScrollBar* AddScrollBar(const QString& caption, int32_t& field, int min, int max, int pageStep);
    QPushButton* AddFontButton(const QString& caption, TFont& field);
    QPushButton* AddColorButton(const QString& caption, TColor& field);
    QPushButton* AddPenButton(const QString& caption, TChartPen& field, const QString& penCaption);
    QPushButton* AddBrushButton(const QString& caption, TChartBrush& field, const QString& brushCaption);
    // A control made by the editor itself: filled by fill, placed on a row.
    void AddRow(const QString& caption, QWidget* control, std::function<void()> fill);
    void AddFill(std::function<void()> fill) { fillers_.push_back(std::move(fill)); }
    // Records a change the user made: Changed and a repaint.
    void Written();
    // Ends the layout: the Close button under everything.
    void Finish();

private:
    QString controlName(const QString& caption) const;
    QWidget* container() const;
    void addControl(const QString& caption, QWidget* control);
    void addInline(QWidget* control);
    QPushButton* addButton(const QString& caption, std::function<bool()> edit);

    std::vector<std::function<void()>> fillers_;
    QGridLayout* mainGrid_ = nullptr;
    QGroupBox* group_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QString groupCaption_;
    QWidget* inlineRow_ = nullptr;
};
