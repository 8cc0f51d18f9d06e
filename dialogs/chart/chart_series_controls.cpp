// The series editor's pages and bound controls: each control shows one
// property of the selected series and writes it back when the user changes it.

#include "dialogs/chart/chart_series_form.h"

#include "dialogs/chart/chart_brush_form.h"
#include "dialogs/chart/chart_dialog_parts.h"
#include "editors/editor_service.h"
#include "model/services.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

// ---------------------------------------------------------------- layout

TChartSeriesForm::TPlace TChartSeriesForm::newPage(const QString& caption) {
    // Column 1 holds the controls and takes the spare width; the returned prefix "caption/" starts
    // the object name of every control placed on this page.
    auto* widget = new QWidget(PageControl);
    auto* grid = new QGridLayout(widget);
    grid->setColumnStretch(1, 1);
    PageControl->addTab(widget, caption);
    return {widget, grid, caption + u'/'};
}

// A group takes a full-width row at the bottom of its page, and its prefix extends the page's,
// e.g. page "P" and group "G" give "P/G/".
TChartSeriesForm::TPlace TChartSeriesForm::newGroup(TPlace& page, const QString& caption) {
    auto* group = new QGroupBox(caption, page.widget);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    page.grid->addWidget(group, page.grid->rowCount(), 0, 1, 2);
    // Ending the page's inline row makes checks or buttons added to the page after this group
    // start a new row below it.
    page.inlineRow = nullptr;
    return {group, grid, page.prefix + caption + u'/'};
}

// Each labelled control gets a new row: caption in column 0, made its buddy so the caption's
// mnemonic focuses the control, and the control in column 1.
void TChartSeriesForm::placeLabelled(TPlace& place, const QString& caption, QWidget* control, QLabel** label) {
    control->setObjectName(place.prefix + caption);
    const int row = place.grid->rowCount();
    auto* text = new QLabel(caption, place.widget);
    text->setBuddy(control);
    place.grid->addWidget(text, row, 0);
    place.grid->addWidget(control, row, 1);
    // A labelled row ends any run of inline controls, so a following check starts a new row under
    // it.
    place.inlineRow = nullptr;
    if (label) *label = text;
}

void TChartSeriesForm::placeInline(TPlace& place, QWidget* control, const QString& caption) {
    // Checks and buttons added one after another share one row widget spanning both columns; its
    // trailing stretch keeps them to the left.
    if (!place.inlineRow) {
        place.inlineRow = new QWidget(place.widget);
        auto* row = new QHBoxLayout(place.inlineRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        place.grid->addWidget(place.inlineRow, place.grid->rowCount(), 0, 1, 2);
    }
    control->setParent(place.inlineRow);
    control->setObjectName(place.prefix + caption);
    auto* row = static_cast<QHBoxLayout*>(place.inlineRow->layout());
    // Inserting before the last item keeps the stretch at the end, so controls appear left to
    // right in the order they were added.
    row->insertWidget(row->count() - 1, control);
}

// ---------------------------------------------------------------- bound controls

void TChartSeriesForm::apply(const std::function<void(TChartSeries&)>& write, bool repaintAfter) {
    // While Showing, the fillers are setting controls, and the change signals that causes must not
    // write back into the series or set Changed.
    if (Showing) return;
    TChartSeries* series = Selected();
    // With no selected row the change has nowhere to go and is dropped.
    if (!series) return;
    write(*series);
    Changed = true;
    if (repaintAfter) repaintSurface();
}

void TChartSeriesForm::repaintSurface() {
    if (Redraw) Redraw();
    DesignerServices().DoRefresh();
}

QCheckBox* TChartSeriesForm::addCheck(TPlace& place, const QString& caption, TFieldOf<bool> field) {
    auto* box = new QCheckBox(caption);
    placeInline(place, box, caption);
    // Fillers run in showSeries on the selected series; a null field pointer means the series has
    // no such property, and the control keeps whatever it showed before.
    fillers_.push_back([box, field](TChartSeries& s) {
        if (bool* v = field(s)) box->setChecked(*v);
    });
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        // Capturing on by reference is fine because apply calls write before it returns.
        apply([&](TChartSeries& s) {
            if (bool* v = field(s)) *v = on;
        });
    });
    return box;
}

QSpinBox* TChartSeriesForm::addSpin(TPlace& place, const QString& caption, TFieldOf<int32_t> field, int min, int max) {
    auto* spin = new QSpinBox(place.widget);
    spin->setRange(min, max);
    placeLabelled(place, caption, spin);
    fillers_.push_back([spin, field](TChartSeries& s) {
        if (int32_t* v = field(s)) spin->setValue(*v);
    });
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        apply([&](TChartSeries& s) {
            if (int32_t* v = field(s)) *v = value;
        });
    });
    return spin;
}

QSpinBox* TChartSeriesForm::addSpin(TPlace& place, const QString& caption, TFieldOf<double> field, int min, int max) {
    auto* spin = new QSpinBox(place.widget);
    spin->setRange(min, max);
    placeLabelled(place, caption, spin);
    // showing rounds; the stored double changes only when the user edits
    fillers_.push_back([spin, field, min, max](TChartSeries& s) {
        if (double* v = field(s)) spin->setValue(ShownInteger(*v, min, max));
    });
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        apply([&](TChartSeries& s) {
            // Any user edit replaces the stored double with the whole number shown, so a fraction
            // is lost only then.
            if (double* v = field(s)) *v = value;
        });
    });
    return spin;
}

QComboBox* TChartSeriesForm::addList(TPlace& place, const QString& caption, const QStringList& entries,
                                     const std::vector<uint8_t>& ordinals, TFieldOf<uint8_t> field) {
    auto* list = new QComboBox(place.widget);
    list->addItems(entries);
    placeLabelled(place, caption, list);
    // ordinals is captured by value in both lambdas, so the caller's vector need not outlive this
    // call.
    fillers_.push_back([list, field, ordinals](TChartSeries& s) {
        if (uint8_t* v = field(s)) {
            const auto it = std::find(ordinals.begin(), ordinals.end(), *v);
            // Reverse lookup: with ordinals {0, 2, 5} a stored 2 selects entry 1, while a stored 3
            // matches none and gives index -1.
            list->setCurrentIndex(it == ordinals.end() ? -1 : static_cast<int>(it - ordinals.begin()));
        }
    });
    connect(list, &QComboBox::currentIndexChanged, this, [this, field, ordinals](int index) {
        // Index -1 comes from a cleared list or an unmatched stored value; nothing is written
        // then.
        if (index < 0 || index >= static_cast<int>(ordinals.size())) return;
        apply([&](TChartSeries& s) {
            if (uint8_t* v = field(s)) *v = ordinals[size_t(index)];
        });
    });
    return list;
}

TNamedColorBox* TChartSeriesForm::addColorBox(TPlace& place, const QString& caption, TFieldOf<TColor> field) {
    auto* box = new TNamedColorBox(place.widget);
    placeLabelled(place, caption, box);
    fillers_.push_back([box, field](TChartSeries& s) {
        if (TColor* v = field(s)) box->SetSelected(*v);
    });
    // The colour is taken from the box's own selection, not from the index; a cleared selection
    // (index -1) writes nothing.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, field](int index) {
        if (index < 0) return;
        apply([&](TChartSeries& s) {
            if (TColor* v = field(s)) *v = box->Selected();
        });
    });
    return box;
}

void TChartSeriesForm::addText(TPlace& place, const QString& caption, TFieldOf<QString> field,
                               std::function<void(const QString&)> after) {
    auto* edit = new QLineEdit(place.widget);
    placeLabelled(place, caption, edit);
    fillers_.push_back([edit, field](TChartSeries& s) {
        if (QString* v = field(s)) edit->setText(*v);
    });
    connect(edit, &QLineEdit::textChanged, this, [this, field, after](const QString& text) {
        apply([&](TChartSeries& s) {
            if (QString* v = field(s)) *v = text;
            // after runs inside apply, so it sees the series already updated and is skipped while
            // Showing or when no series is selected.
            if (after) after(text);
        });
    });
}

QPushButton* TChartSeriesForm::addButton(TPlace& place, const QString& caption,
                                         std::function<bool(TChartSeries&)> edit) {
    auto* button = new QPushButton(caption);
    // With autoDefault off, Enter goes to the dialog's default Close button rather than to the
    // last focused button.
    button->setAutoDefault(false);
    placeInline(place, button, caption);
    // Clicks are not filtered by Showing; Changed and the repaint follow only when edit returns
    // true, so a cancelled sub-dialog marks nothing.
    connect(button, &QPushButton::clicked, this, [this, edit = std::move(edit)] {
        TChartSeries* series = Selected();
        if (!series || !edit(*series)) return;
        Changed = true;
        repaintSurface();
    });
    return button;
}

void TChartSeriesForm::addPenButton(TPlace& place, const QString& caption, TFieldOf<TChartPen> field,
                                    const QString& penCaption) {
    addButton(place, caption, [field, penCaption](TChartSeries& s) {
        TChartPen* pen = field(s);
        // A series without this pen returns false, the same as a cancelled pen dialog.
        return pen && EditPenProperty(*pen, penCaption);
    });
}

void TChartSeriesForm::addBrushButton(TPlace& place, const QString& caption, TFieldOf<uint8_t> style,
                                      TFieldOf<TColor> color, const QString& brushCaption) {
    addButton(place, caption, [style, color, brushCaption](TChartSeries& s) {
        uint8_t* st = style(s);
        TColor* c = color(s);
        // Style and colour come from two separate fields; both must exist or the brush dialog is
        // not opened.
        return st && c && EditChartBrush(*st, *c, brushCaption);
    });
}

void TChartSeriesForm::addFontButton(TPlace& place, const QString& caption, TFieldOf<TFont> field) {
    addButton(place, caption, [field](TChartSeries& s) {
        TFont* font = field(s);
        return font && Editors().GetFont(*font);
    });
}
