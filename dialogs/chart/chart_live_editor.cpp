/*
 * Serves as the base of the chart's live editors: a dialog that lays caption and control rows in a
 * grid, optionally inside group boxes, and binds each control to a model field by reference. Each
 * Add method registers a fill step that shows the field and a handler that writes the field and
 * calls Written. Run executes every fill step with Showing set, so the handlers ignore the signals
 * this causes, then runs modally and returns whether anything was written. Written redraws at
 * once, and the only button is Close, so edits take effect while the dialog is open. Every bound
 * field must outlive the dialog.
 */
#include "dialogs/chart/chart_live_editor.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_dialog_parts.h"
#include "editors/editor_service.h"
#include "model/services.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <climits>

TChartLiveEditor::TChartLiveEditor(QWidget* parent) : QDialog(parent) {
    mainGrid_ = new QGridLayout(this);
    // grid_ is where rows go; BeginGroup points it at a group box's grid and EndGroup points it
    // back here.
    grid_ = mainGrid_;
}

bool TChartLiveEditor::Run() {
    Showing = true;
    // Fill steps run in the order their controls were added, so a later step such as the 3D form's
    // angle update sees the controls already set.
    for (const auto& fill : fillers_) fill();
    Showing = false;
    // Resetting after the fill makes only user edits count; the returned Changed does not depend
    // on how the dialog was closed.
    Changed = false;
    RunModal(*this);
    return Changed;
}

void TChartLiveEditor::Written() {
    Changed = true;
    // Redraw is optional; the designer refresh runs on every write.
    if (Redraw) Redraw();
    DesignerServices().DoRefresh();
}

QString TChartLiveEditor::controlName(const QString& caption) const {
    // Inside group "Title", caption "Text:" gives the object name "Title/Text:".
    return groupCaption_.isEmpty() ? caption : groupCaption_ + u'/' + caption;
}

// New widgets are parented to the open group box, or to the dialog when no group is open.
QWidget* TChartLiveEditor::container() const { return group_ ? static_cast<QWidget*>(group_) : const_cast<TChartLiveEditor*>(this); }

void TChartLiveEditor::BeginGroup(const QString& caption) {
    group_ = new QGroupBox(caption, this);
    groupCaption_ = caption;
    grid_ = new QGridLayout(group_);
    // The group box takes the next row of the main grid across both columns.
    mainGrid_->addWidget(group_, mainGrid_->rowCount(), 0, 1, 2);
    // An inline row never continues across a group boundary.
    inlineRow_ = nullptr;
}

void TChartLiveEditor::EndGroup() {
    group_ = nullptr;
    groupCaption_.clear();
    grid_ = mainGrid_;
    inlineRow_ = nullptr;
}

void TChartLiveEditor::addControl(const QString& caption, QWidget* control) {
    control->setObjectName(controlName(caption));
    const int row = grid_->rowCount();
    auto* label = new QLabel(caption, container());
    label->setBuddy(control);
    grid_->addWidget(label, row, 0);
    grid_->addWidget(control, row, 1);
    // Clearing the inline row makes the next check or button start a new row below this one.
    inlineRow_ = nullptr;
}

void TChartLiveEditor::addInline(QWidget* control) {
    // Consecutive checks and buttons share one horizontal row until a captioned control or a group
    // boundary ends it.
    if (!inlineRow_) {
        inlineRow_ = new QWidget(container());
        auto* row = new QHBoxLayout(inlineRow_);
        row->setContentsMargins(0, 0, 0, 0);
        grid_->addWidget(inlineRow_, grid_->rowCount(), 0, 1, 2);
    }
    // Widgets created without a parent get the inline row as their parent here.
    control->setParent(inlineRow_);
    static_cast<QHBoxLayout*>(inlineRow_->layout())->addWidget(control);
}

void TChartLiveEditor::AddRow(const QString& caption, QWidget* control, std::function<void()> fill) {
    addControl(caption, control);
    fillers_.push_back(std::move(fill));
}

QCheckBox* TChartLiveEditor::AddCheck(const QString& caption, bool& field) {
    // The box has no caption label; its text is the caption, and addInline gives it a parent.
    auto* box = new QCheckBox(caption);
    box->setObjectName(controlName(caption));
    addInline(box);
    // The fill step captures the field by reference, so each Run shows its current value.
    fillers_.push_back([box, &field] { box->setChecked(field); });
    connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
        if (Showing) return;
        field = on;
        Written();
    });
    return box;
}

QSpinBox* TChartLiveEditor::AddSpin(const QString& caption, int32_t& field, int min, int max) {
    auto* spin = new QSpinBox(container());
    spin->setRange(min, max);
    addControl(caption, spin);
    fillers_.push_back([spin, &field] { spin->setValue(field); });
    connect(spin, &QSpinBox::valueChanged, this, [this, &field](int value) {
        if (Showing) return;
        field = value;
        Written();
    });
    return spin;
}

QSpinBox* TChartLiveEditor::AddSpin(const QString& caption, double& field, int min, int max) {
    auto* spin = new QSpinBox(container());
    spin->setRange(min, max);
    addControl(caption, spin);
    // opening only shows the value: the double stays as stored until edited
    fillers_.push_back([spin, &field, min, max] { spin->setValue(ShownInteger(field, min, max)); });
    connect(spin, &QSpinBox::valueChanged, this, [this, &field](int value) {
        if (Showing) return;
        // An edit stores the whole number into the double, replacing any fraction it held.
        field = value;
        Written();
    });
    return spin;
}

QComboBox* TChartLiveEditor::AddList(const QString& caption, const QStringList& entries,
                                     const std::vector<uint8_t>& ordinals, uint8_t& field) {
    auto* list = new QComboBox(container());
    list->addItems(entries);
    addControl(caption, list);
    fillers_.push_back([list, &field, ordinals] {
        // The stored ordinal is looked up in the list's ordinals; an ordinal not found gives index
        // -1, which shows no selection.
        const auto it = std::find(ordinals.begin(), ordinals.end(), field);
        list->setCurrentIndex(it == ordinals.end() ? -1 : static_cast<int>(it - ordinals.begin()));
    });
    connect(list, &QComboBox::currentIndexChanged, this, [this, &field, ordinals](int index) {
        // Index -1 (no selection) or one past the ordinals leaves the field unchanged.
        if (Showing || index < 0 || index >= static_cast<int>(ordinals.size())) return;
        field = ordinals[index];
        Written();
    });
    return list;
}

TNamedColorBox* TChartLiveEditor::AddColorBox(const QString& caption, TColor& field) {
    auto* box = new TNamedColorBox(container());
    addControl(caption, box);
    fillers_.push_back([box, &field] { box->SetSelected(field); });
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, &field](int index) {
        // A colour box with no selection leaves the field unchanged.
        if (Showing || index < 0) return;
        field = box->Selected();
        Written();
    });
    return box;
}

QScrollBar* TChartLiveEditor::AddScrollBar(const QString& caption, int32_t& field, int min, int max, int pageStep) {
    auto* row = new QWidget(container());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QScrollBar(Qt::Horizontal, row);
    bar->setRange(min, max);
    bar->setPageStep(pageStep);
    bar->setMinimumWidth(160);
    auto* readBack = new QLabel(row);
    readBack->setMinimumWidth(40);
    layout->addWidget(bar);
    layout->addWidget(readBack);
    // addControl makes the whole row, bar and read-back together, the caption's buddy; the 3D form
    // relies on this to find captions.
    addControl(caption, row);
    // The row's name is cleared so the bar carries the caption's name and the read-back the same
    // name with " value" appended.
    row->setObjectName(QString());
    bar->setObjectName(controlName(caption));
    readBack->setObjectName(controlName(caption) + QStringLiteral(" value"));
    fillers_.push_back([bar, readBack, &field] {
        bar->setValue(field);
        readBack->setText(QString::number(field));
    });
    connect(bar, &QScrollBar::valueChanged, this, [this, readBack, &field](int value) {
        if (Showing) return;
        field = value;
        readBack->setText(QString::number(field));
        Written();
    });
    return bar;
}

QPushButton* TChartLiveEditor::addButton(const QString& caption, std::function<bool()> edit) {
    auto* button = new QPushButton(caption);
    button->setObjectName(controlName(caption));
    // With auto-default off, Enter still presses Close, the dialog's default button, and not the
    // last focused button.
    button->setAutoDefault(false);
    addInline(button);
    connect(button, &QPushButton::clicked, this, [this, edit = std::move(edit)] {
        // Written runs only when the opened dialog returns true.
        if (edit()) Written();
    });
    return button;
}

QPushButton* TChartLiveEditor::AddFontButton(const QString& caption, TFont& field) {
    return addButton(caption, [&field] { return Editors().GetFont(field); });
}

QPushButton* TChartLiveEditor::AddColorButton(const QString& caption, TColor& field) {
    return addButton(caption, [&field] { return Editors().SelectColor(field); });
}

QPushButton* TChartLiveEditor::AddPenButton(const QString& caption, TChartPen& field, const QString& penCaption) {
    return addButton(caption, [&field, penCaption] { return EditPenProperty(field, penCaption); });
}

QPushButton* TChartLiveEditor::AddBrushButton(const QString& caption, TChartBrush& field,
                                              const QString& brushCaption) {
    return addButton(caption, [&field, brushCaption] { return EditBrushProperty(field, brushCaption); });
}

void TChartLiveEditor::Finish() {
    // EndGroup closes a group left open, so the Close row always lands in the main grid.
    EndGroup();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    close->setDefault(true);
    // Closing rejects the dialog, and Run then returns whatever edits already wrote.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    mainGrid_->addLayout(row, mainGrid_->rowCount(), 0, 1, 2);
}
