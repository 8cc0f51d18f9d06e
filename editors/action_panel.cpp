// The parameter panel of the action list editor: which rows each command
// shows, what they offer, which field of the selected action each one reads
// and writes, the defaults of new actions and the dialogs the panel opens.

#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/actions_form.h"
#include "editors/editor_service.h"
#include "editors/script/command_table.h"
#include "editors/script/if_conditions.h"
#include "model/block_io.h"
#include "model/db_connection.h"
#include "model/globals.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_set_columns.h"
#include "platform/dialogs.h"
#include "player/interpreter.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <array>

namespace {
// An overlay text: a click acts like its row's button.
class TClickLabel final : public QLabel {
public:
    // Gives the overlay a framed look and fills its background from its own palette, so that the
    // Window colour set on the font-or-colour overlay in ShowAction is actually painted as a
    // swatch behind the text.
    TClickLabel(std::function<void()> onClick, QWidget* parent) : QLabel(parent), onClick_(std::move(onClick)) {
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
    }

protected:
    // Any mouse release runs the row's button handler. Those handlers return early while Showing
    // is set or no row is selected, so a click during a redraw changes nothing.
    void mouseReleaseEvent(QMouseEvent*) override { onClick_(); }

private:
    // The button handler this overlay stands for, fixed at construction in buildPanel.
    std::function<void()> onClick_;
};

// A combo box that tells when its list is dropped down.
class TDropComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay empty, in which case opening the list only shows it.
    std::function<void()> OnDropDown;
    // Runs the callback before the popup opens, so a callback that refills the items
    // (FillFieldNames) has the new entries in the list that drops down.
    void showPopup() override {
        if (OnDropDown) OnDropDown();
        QComboBox::showPopup();
    }
};

// How SetRow prepares a combo box: Text and Combo make it editable, List makes it a fixed choice
// list; Combo marks an editable box whose items are filled later.
enum class TStyle { Text, List, Combo };

// Close-after choices in the show-form rows. Position 0 ("Never") is shown for any stored
// OptionInt of 10 or less and is stored back as 1. Other entries are matched exactly: a stored
// 2000 selects position 5, while a stored 2500 selects nothing.
const QStringList kCloseAfter = {"Never", "500",   "700",   "1000",   "1500",   "2000",   "3000",
                                 "5000",  "7000",  "10000", "15000",  "20000",  "30000",  "50000",
                                 "70000", "100000", "150000", "200000", "300000"};
// The position in this list is the OptionInt of a message action, 0 to 4; ShowAction selects
// nothing for any other value.
const QStringList kIconButtons = {"WARNING [OK]", "INFORMATION [OK]", "STOP [OK]", "QUESTION\t[YES,NO]",
                                  "QUESTION\t[YES,NO,CANCEL]"};
// Output choices of PrintReport, shown in this order; each position's stored value is in
// kOutputValues below.
const QStringList kOutputs = {"Printer", "PDF File (.pdf)", "RichText File (.rtf)", "Excel File (.xls)",
                              "Text File (.txt)"};
// Parallel to kOutputs: choosing position i stores kOutputValues[i]. "Printer" at 0 stores 1 and
// "PDF File" at 1 stores 0, so a stored 0 shows the PDF entry and a stored 1 shows Printer.
constexpr std::array<int32_t, 5> kOutputValues = {1, 0, 2, 3, 4};

// Relies on the enum order: every command from ctOpenDataSet through ctDataSetRefresh inclusive
// counts as a data-set command.
bool IsDataSetCommand(TCommandType c) { return c >= ctOpenDataSet && c <= ctDataSetRefresh; }

// Returns -1 for text that is not an integer; the one caller accepts only n >= 0, so a literal
// "-1" and bad text are both rejected.
int StrToIntOrMinusOne(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : -1;
}
}  // namespace

// Lays out four rows of caption, input and button. Rows 2 to 4 are stacked widgets whose page 0 is
// the combo box and page 1 a clickable overlay; ShowAction picks the page per command. All combo
// changes funnel into the ComboBoxNChange handlers.
void TActionsForm::buildPanel(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 4, 0, 0);
    Label1 = new QLabel(QStringLiteral("Action Type:"), panel);
    Label2 = new QLabel(panel);
    Label3 = new QLabel(panel);
    Label4 = new QLabel(panel);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setMaxVisibleItems(12);
    ComboBox2 = new QComboBox(panel);
    // The field-name box of row 3 is refilled from the data set each time its list drops down, but
    // only for field-value and locate actions and never while the panel is being filled.
    auto* fields = new TDropComboBox(panel);
    fields->OnDropDown = [this] {
        TActionRow* row = SelectedRow();
        if (!Showing && row &&
            (row->Action.Command == ctSetDataSetFieldValue || row->Action.Command == ctDataSetLocate))
            FillFieldNames();
    };
    ComboBox3 = fields;
    ComboBox4 = new QComboBox(panel);
    Button6 = new QPushButton(panel);
    Button8 = new QPushButton(panel);
    Button7 = new QPushButton(panel);
    Button9 = new QPushButton(QStringLiteral("NO Actions..."), panel);
    CheckBox1 = new QCheckBox(panel);

    // Each overlay routes a click to the button beside its row: row 2's overlay to Button6, the
    // Then label to Button8, and both the Else label and row 4's overlay to Button7.
    Label7 = new TClickLabel([this] { Button6Click(); }, panel);
    Label8 = new TClickLabel([this] { Button7Click(); }, panel);
    Label5 = new TClickLabel([this] { Button8Click(); }, panel);
    Label6 = new TClickLabel([this] { Button7Click(); }, panel);
    // Page 0 holds the input and page 1 the overlay, so setCurrentIndex(1) is what switches a row
    // to its overlay.
    auto stack = [panel](QWidget* input, QWidget* overlay) {
        auto* s = new QStackedWidget(panel);
        s->addWidget(input);
        s->addWidget(overlay);
        return s;
    };
    Row2 = stack(ComboBox2, Label7);
    // Row 3's overlay is a plain container holding the Then and Else labels one above the other,
    // not a single label; SetOverlay therefore cannot set its text, and showIfCondition fills the
    // two labels itself.
    auto* pair = new QWidget(panel);
    auto* pairLayout = new QVBoxLayout(pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(1);
    pairLayout->addWidget(Label5);
    pairLayout->addWidget(Label6);
    Row3 = stack(ComboBox3, pair);
    Row4 = stack(ComboBox4, Label8);
    // Fixed height keeps a row the same height whichever page it shows.
    for (QStackedWidget* s : {Row2, Row3, Row4}) s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The then- and else-boxes share the height of one input.
    Label5->setContentsMargins(2, 0, 2, 0);
    Label6->setContentsMargins(2, 0, 2, 0);

    // Column 0 holds captions, column 1 the inputs and column 2 the buttons; column 1 takes all
    // extra width.
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Row2, 1, 1);
    grid->addWidget(Button6, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Row3, 2, 1);
    grid->addWidget(Button8, 2, 2);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(Row4, 3, 1);
    grid->addWidget(Button7, 3, 2);
    // Button9 sits under Button7 and is shown only for message actions; the option check box
    // shares that bottom row in the input column.
    grid->addWidget(Button9, 4, 2);
    grid->addWidget(CheckBox1, 4, 1);
    grid->setColumnStretch(1, 1);

    // Changing the command does not go through the generic hookup below: ComboBox1Change replaces
    // the whole action.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TActionsForm::ComboBox1Change);
    // Each of the other three boxes gets its own handler, run exactly once per change: on index
    // change while the box is a fixed list, on edit-text change while it is editable. The other
    // signal is ignored, so a typed change is not also reported through the index.
    for (QComboBox* box : {ComboBox2, ComboBox3, ComboBox4}) {
        auto handler = box == ComboBox2 ? &TActionsForm::ComboBox2Change
                       : box == ComboBox3 ? &TActionsForm::ComboBox3Change
                                          : &TActionsForm::ComboBox4Change;
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, handler] {
            if (!box->isEditable()) (this->*handler)();
        });
        connect(box, &QComboBox::editTextChanged, this, [this, box, handler] {
            if (box->isEditable()) (this->*handler)();
        });
    }
    connect(CheckBox1, &QCheckBox::clicked, this, &TActionsForm::CheckBox1Click);
    connect(Button6, &QPushButton::clicked, this, &TActionsForm::Button6Click);
    connect(Button8, &QPushButton::clicked, this, &TActionsForm::Button8Click);
    connect(Button7, &QPushButton::clicked, this, &TActionsForm::Button7Click);
    connect(Button9, &QPushButton::clicked, this, &TActionsForm::Button9Click);
}

// Puts the panel in a blank, fully disabled state with default captions; ShowAction always calls
// this first and then enables only the rows, buttons and overlays the command uses.
void TActionsForm::setPanelBase() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, ComboBox1, ComboBox2,
                                                      ComboBox3, ComboBox4, Button6, Button8, Button7, Button9,
                                                      CheckBox1, Label5, Label6, Label7, Label8})
        w->setEnabled(false);
    Label2->setText(QStringLiteral("File Name:"));
    Label3->setText(QStringLiteral("Parameter:"));
    Label4->setText(QStringLiteral("Default Directory:"));
    for (QPushButton* b : {Button6, Button8, Button7}) b->setText(QStringLiteral("Select..."));
    Button9->hide();
    CheckBox1->setText(QStringLiteral("Option"));
    CheckBox1->setChecked(false);
    // An index of -1 makes ComboBox1Change ignore the reset even outside Showing.
    ComboBox1->setCurrentIndex(-1);
    for (QComboBox* box : {ComboBox2, ComboBox3, ComboBox4}) {
        box->clear();
        // Only ComboBox4 is editable in the blank state; SetRow switches each box's mode again
        // when a command uses it.
        box->setEditable(box == ComboBox4);
        if (box->isEditable()) box->setEditText(QString());
    }
    // Every row goes back to showing its input, hiding any overlay left from the previous command.
    for (QStackedWidget* s : {Row2, Row3, Row4}) s->setCurrentIndex(0);
    // Font and colour commands change Label7's palette and font, so both are reset to the form's
    // before another action is shown.
    Label7->setPalette(palette());
    Label7->setFont(font());
    Label7->clear();
}

namespace {
// Enables the caption and box and removes old items; only TStyle::List makes the box a
// non-editable choice list.
void SetRow(QLabel* label, const QString& caption, QComboBox* box, TStyle style) {
    label->setText(caption);
    label->setEnabled(true);
    box->clear();
    box->setEditable(style != TStyle::List);
    box->setEnabled(true);
}
void SetText(QComboBox* box, const QString& text) { box->setEditText(text); }
// Switches a row to its overlay page and enables the caption and every label in the overlay.
// Overlay text is set only when the overlay is itself a label, which is not the case for row 3.
void SetOverlay(QStackedWidget* row, QLabel* label, const QString& caption, const QString& text) {
    label->setText(caption);
    label->setEnabled(true);
    row->setCurrentIndex(1);
    // For row 3 this finds the Then and Else labels inside the container.
    for (QLabel* l : row->widget(1)->findChildren<QLabel*>()) l->setEnabled(true);
    if (auto* overlay = qobject_cast<QLabel*>(row->widget(1))) {
        overlay->setEnabled(true);
        overlay->setText(text);
    }
}
// Enables one of the row buttons, with "Select..." as its caption unless another is given.
void EnableButton(QPushButton* b, const QString& caption = QStringLiteral("Select...")) {
    b->setText(caption);
    b->setEnabled(true);
}
}  // namespace

// Selects the entry equal to current, the first one if names repeats; when current is absent the
// index is -1 and nothing is selected.
void TActionsForm::fillList(QComboBox* box, const QStringList& names, const QString& current) {
    box->addItems(names);
    box->setCurrentIndex(names.indexOf(current));
}

// Collects variable names filtered by letters, in the order local (from this editor's Variables),
// the page's (only with a page and PA unset), then project-wide.
QStringList TActionsForm::variableNames(const QString& letters) const {
    QStringList names;
    GetLocalVariableNames(names, letters, false, &Variables);
    if (page_ && !PA) page_->GetVariableNames(names, letters, false);
    GetProjectVariableNames(names, letters, false);
    return names;
}

// Same sources as variableNames for custom methods: the page's only with a page and PA unset, then
// the project's.
QStringList TActionsForm::customMethodNames() const {
    QStringList names;
    if (page_ && !PA) page_->GetCustomMethodNames(names);
    GetProjectCustomMethodNames(names);
    return names;
}

// Shows one action in the panel. Showing stays set throughout, so every box and check-box signal
// raised while filling returns early and cannot write back into the action; each exit path clears
// it again.
void TActionsForm::ShowAction(TZxAction* action) {
    Showing = true;
    setPanelBase();
    // With no action the panel stays blank and disabled.
    if (!action) {
        Showing = false;
        return;
    }
    const TZxAction& a = *action;
    const bool web = projectWeb();
    Label1->setEnabled(true);
    ComboBox1->setEnabled(true);
    // The command list's position depends on the command, the chooser kind for PA and web
    // projects, and the script syntax.
    ComboBox1->setCurrentIndex(GetCommandComboIndex(a.Command, ChooserKindFor(PA, web), scriptSyntax()));
    CheckBox1->setChecked(a.OptionBool);
    QStringList names;
    // Runs one of the page's name listers; without a page the list is empty, so the row offers
    // nothing to choose.
    auto pageNames = [&](void (TPageFormBase::*list)(QStringList&) const) {
        QStringList n;
        if (page_) (page_->*list)(n);
        return n;
    };
    const TCommandType c = a.Command;
    switch (c) {
    // All four show a form-name row. GoToPage stops there; the modal variant adds a result-actions
    // overlay; web projects stop before the close-after row.
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground:
    case ctGoToPage:
        SetRow(Label2, QStringLiteral("Form Name:"), ComboBox2, TStyle::List);
        for (const auto& f : Project.Forms) names << f->FormName;
        fillList(ComboBox2, names, a.Param1);
        if (c == ctGoToPage) break;
        if (c == ctShowPageModal) {
            SetOverlay(Row4, Label4, QStringLiteral("Result Actions:"), ActionsCellText(*a.Actions1));
            EnableButton(Button7);
        }
        if (web) break;
        SetRow(Label3, QStringLiteral("Close after (ms):"), ComboBox3, TStyle::List);
        ComboBox3->addItems(kCloseAfter);
        // OptionInt of 10 or less shows "Never"; other values select their exact entry or none.
        ComboBox3->setCurrentIndex(a.OptionInt <= 10 ? 0 : kCloseAfter.indexOf(QString::number(a.OptionInt)));
        CheckBox1->setText(QStringLiteral("Press any key or click to close form"));
        // The close-on-key option is offered only for ctShowPage; for the modal variant it is
        // displayed unchecked, though Showing keeps the stored OptionBool untouched.
        CheckBox1->setEnabled(c == ctShowPage);
        if (c == ctShowPageModal) CheckBox1->setChecked(false);
        break;
    case ctSetWindowState:
        SetRow(Label2, QStringLiteral("Window State:"), ComboBox2, TStyle::List);
        ComboBox2->addItems({"Normal", "Minimized", "Maximized"});
        // Values outside 0 to 2 leave the list without a selection.
        ComboBox2->setCurrentIndex(a.OptionInt >= 0 && a.OptionInt <= 2 ? a.OptionInt : -1);
        break;
    case ctMessage:
        SetRow(Label2, QStringLiteral("Message:"), ComboBox2, TStyle::Text);
        SetText(ComboBox2, a.Param1);
        if (web) break;
        SetRow(Label3, QStringLiteral("Caption:"), ComboBox3, TStyle::Text);
        SetText(ComboBox3, a.Param2);
        SetRow(Label4, QStringLiteral("Icon and Buttons:"), ComboBox4, TStyle::List);
        ComboBox4->addItems(kIconButtons);
        ComboBox4->setCurrentIndex(a.OptionInt >= 0 && a.OptionInt <= 4 ? a.OptionInt : -1);
        // A message carries two nested lists: Button7 opens the YES actions in Actions1 and
        // Button9 the NO actions in Actions2.
        EnableButton(Button7, QStringLiteral("YES Actions..."));
        Button9->show();
        Button9->setEnabled(true);
        break;
    case ctOpenDatabase:
    case ctCloseDatabase:
        SetRow(Label2, QStringLiteral("Database:"), ComboBox2, TStyle::List);
        GetDBConnectionNames(names);
        fillList(ComboBox2, names, a.Param1);
        EnableButton(Button6);
        break;
    case ctPreviewPreport:
    case ctPrintReport:
    case ctPrinterSetup:
        SetRow(Label2, QStringLiteral("Report:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, pageNames(&TPageFormBase::GetReportNames), a.Param1);
        EnableButton(Button6);
        if (c != ctPrintReport) break;
        SetRow(Label3, QStringLiteral("Output:"), ComboBox3, TStyle::List);
        ComboBox3->addItems(kOutputs);
        {
            // Reverse lookup in the parallel table: a stored 2 selects position 2 (RichText), a
            // stored 0 selects position 1 (PDF), and an unknown value selects nothing.
            const auto it = std::find(kOutputValues.begin(), kOutputValues.end(), a.OptionInt);
            ComboBox3->setCurrentIndex(it == kOutputValues.end() ? -1 : static_cast<int>(it - kOutputValues.begin()));
        }
        break;
    case ctPrintChart:
        SetRow(Label2, QStringLiteral("DBChart:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, pageNames(&TPageFormBase::GetChartNames), a.Param1);
        EnableButton(Button6);
        break;
    case ctExecuteSQL:
        SetRow(Label2, QStringLiteral("DBQuery:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, pageNames(&TPageFormBase::GetDBQueryObjectNames), a.Param1);
        EnableButton(Button6);
        break;
    case ctShellExecute:
        SetRow(Label2, QStringLiteral("File Name:"), ComboBox2, TStyle::Text);
        SetText(ComboBox2, a.Param1);
        EnableButton(Button6);
        SetRow(Label3, QStringLiteral("Parameter:"), ComboBox3, TStyle::Text);
        SetText(ComboBox3, a.Param2);
        SetRow(Label4, QStringLiteral("Default Directory:"), ComboBox4, TStyle::Text);
        SetText(ComboBox4, a.Param3);
        break;
    case ctDBGridNextPage:
    case ctDBGridPriorPage:
        SetRow(Label2, QStringLiteral("DBGrid:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, pageNames(&TPageFormBase::GetDBGridObjectNames), a.Param1);
        EnableButton(Button6);
        break;
    case ctIfThenElse:
        showIfCondition(a);
        break;
    case ctSetObjectEnabled:
    case ctSetObjectVisible:
        SetRow(Label2, QStringLiteral("Value:"), ComboBox2, TStyle::List);
        ComboBox2->addItems({"False", "True"});
        ComboBox2->setCurrentIndex(a.OptionBool ? 1 : 0);
        SetRow(Label3, QStringLiteral("Object:"), ComboBox3, TStyle::List);
        fillList(ComboBox3, pageNames(&TPageFormBase::GetEnableVisibleNames), a.Param2);
        EnableButton(Button8);
        break;
    case ctSetObjectFont:
        // The overlay shows the font's name in that font; without a font it stays empty.
        SetOverlay(Row2, Label2, QStringLiteral("Font:"), a.Font ? a.Font->Name : QString());
        if (a.Font) Label7->setFont(a.Font->ToQFont());
        EnableButton(Button6);
        SetRow(Label3, QStringLiteral("Object:"), ComboBox3, TStyle::List);
        fillList(ComboBox3, pageNames(&TPageFormBase::GetFontObjectNames), a.Param2);
        EnableButton(Button8);
        break;
    case ctSetObjectColor: {
        // The overlay shows the colour's name over a swatch of that colour, visible because the
        // label fills its background.
        SetOverlay(Row2, Label2, QStringLiteral("BackColor:"), GetColorName(a.OptionInt));
        QPalette p = Label7->palette();
        p.setColor(QPalette::Window, ColorToQColor(a.OptionInt));
        Label7->setPalette(p);
        EnableButton(Button6);
        SetRow(Label3, QStringLiteral("Object:"), ComboBox3, TStyle::List);
        fillList(ComboBox3, pageNames(&TPageFormBase::GetBackColorObjectNames), a.Param2);
        EnableButton(Button8);
        break;
    }
    case ctSetObjectText:
        SetRow(Label2, QStringLiteral("Text:"), ComboBox2, TStyle::Text);
        // Texts of 10000 characters or more are not put into the box, which then shows empty; such
        // text stays in Param1 and is edited through the Edit Text button.
        SetText(ComboBox2, a.Param1.size() < 10000 ? a.Param1 : QString());
        EnableButton(Button6, QStringLiteral("Edit Text..."));
        SetRow(Label3, QStringLiteral("Text Object:"), ComboBox3, TStyle::List);
        fillList(ComboBox3, pageNames(&TPageFormBase::GetTextNames), a.Param2);
        EnableButton(Button8);
        break;
    case ctSetObjectImage:
        SetOverlay(Row2, Label2, QStringLiteral("Image:"),
                   GetGraphicTypeName(a.Picture ? a.Picture->Graphic() : nullptr));
        EnableButton(Button6);
        SetRow(Label3, QStringLiteral("Image Object:"), ComboBox3, TStyle::List);
        fillList(ComboBox3, pageNames(&TPageFormBase::GetImageNames), a.Param2);
        EnableButton(Button8);
        break;
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
        SetRow(Label2, QStringLiteral("Object:"), ComboBox2, TStyle::List);
        // The object name is read from Param2 even though it is shown in row 2; ComboBox2Change
        // writes it back to Param2 for these two commands.
        fillList(ComboBox2, pageNames(&TPageFormBase::GetSelectObjectNames), a.Param2);
        EnableButton(Button6);
        // The ItemIndex row is enabled by showObjectItems only when the object is a list box or
        // combo box.
        Label3->setText(QStringLiteral("ItemIndex:"));
        showObjectItems(a);
        break;
    case ctSetDataSetFieldValue:
    case ctDataSetLocate: {
        const bool locate = c == ctDataSetLocate;
        SetRow(Label2, QStringLiteral("DataSet:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, pageNames(&TPageFormBase::GetDataSetObjectNames), a.Param1);
        EnableButton(Button6);
        // Field names are typed freely; the list behind them is filled only when it drops down,
        // through FillFieldNames.
        SetRow(Label3, locate ? QStringLiteral("Key Field:") : QStringLiteral("Field Name:"), ComboBox3,
               TStyle::Combo);
        SetText(ComboBox3, a.Param2);
        SetRow(Label4, locate ? QStringLiteral("Key Value:") : QStringLiteral("Value(Object):"), ComboBox4,
               TStyle::List);
        fillList(ComboBox4,
                 pageNames(locate ? &TPageFormBase::GetDataSetLocateObjectNames
                                  : &TPageFormBase::GetSetDataSetFieldValueObjectNames),
                 a.Param3);
        EnableButton(Button7);
        if (locate) {
            CheckBox1->setText(QStringLiteral("Partial Key"));
            CheckBox1->setEnabled(true);
        }
        break;
    }
    case ctSetModalResult:
        SetRow(Label2, QStringLiteral("Modal Result:"), ComboBox2, TStyle::List);
        ComboBox2->addItems({"None", "Ok", "Cancel"});
        ComboBox2->setCurrentIndex(a.OptionInt >= 0 && a.OptionInt <= 2 ? a.OptionInt : -1);
        break;
    case ctCallObjectMethod:
        SetRow(Label2, QStringLiteral("Object:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, pageNames(&TPageFormBase::GetCallMethodObjectNames), a.Param1);
        EnableButton(Button6);
        SetRow(Label3, QStringLiteral("Method:"), ComboBox3, TStyle::List);
        showMethodList(a);
        // The arguments overlay has fixed text; clicking it or Button7 opens the argument editor.
        SetOverlay(Row4, Label4, QStringLiteral("Arguments:"), QStringLiteral("[Arguments]"));
        EnableButton(Button7);
        break;
    case ctCallMethod:
        // For CallMethod, row 2 lists method categories and OptionInt holds the chosen category's
        // kind.
        showCallCategories(a);
        SetRow(Label3, QStringLiteral("Method:"), ComboBox3, TStyle::List);
        showMethodList(a);
        SetOverlay(Row4, Label4, QStringLiteral("Arguments:"), QStringLiteral("[Arguments]"));
        EnableButton(Button7);
        break;
    case ctWhileDo:
    case ctLoop: {
        const bool loop = c == ctLoop;
        SetRow(Label2, loop ? QStringLiteral("Loop Count:") : QStringLiteral("While:"), ComboBox2, TStyle::List);
        // The count list and the break list draw on variableNames with different letter filters;
        // the break list begins with a "~" entry.
        fillList(ComboBox2, variableNames(loop ? QStringLiteral("i") : QStringLiteral("b")), a.Param1);
        if (loop) {
            SetRow(Label3, QStringLiteral("True to Break:"), ComboBox3, TStyle::List);
            fillList(ComboBox3, QStringList{QStringLiteral("~")} + variableNames(QStringLiteral("b")), a.Param2);
        } else {
            SetRow(Label3, QStringLiteral("True/False:"), ComboBox3, TStyle::List);
            ComboBox3->addItems({"While True Do (While...Do Loop...)", "While False Do (While not...Do Loop...)"});
            // OptionInt 0 or 1 selects the matching form of the while loop; other values select
            // nothing.
            ComboBox3->setCurrentIndex(a.OptionInt == 0 || a.OptionInt == 1 ? a.OptionInt : -1);
        }
        SetOverlay(Row4, Label4, loop ? QStringLiteral("Loop Actions:") : QStringLiteral("Do Actions:"),
                   ActionsCellText(*a.Actions1));
        EnableButton(Button7);
        // Shown unchecked for loops; Showing keeps the stored flag as it is.
        CheckBox1->setChecked(false);
        break;
    }
    case ctCallCustomMethod:
        SetRow(Label2, QStringLiteral("Method Name:"), ComboBox2, TStyle::List);
        fillList(ComboBox2, customMethodNames(), a.Param1);
        break;
    default:
        // Data-set commands get only the data-set row, commands of the variable group only the
        // arguments overlay; any other command leaves the panel blank apart from the command list.
        if (IsDataSetCommand(c)) {
            SetRow(Label2, QStringLiteral("DataSet:"), ComboBox2, TStyle::List);
            fillList(ComboBox2, pageNames(&TPageFormBase::GetDataSetObjectNames), a.Param1);
            EnableButton(Button6);
        } else if (IsVariableCommand(c)) {
            SetOverlay(Row2, Label2, QStringLiteral("Arguments:"), QStringLiteral("[Arguments]"));
            EnableButton(Button6);
        }
        break;
    }
    Showing = false;
}

// OptionInt decides the mode: 0 or more is a condition index ("old version", used only outside
// script syntax), a negative value means Param1 names a variable. With OptionInt -1, as
// applyCommand sets, row 2 lists variables with Param1 selected; with OptionInt 3 outside script
// syntax the box is checked and row 2 shows that condition's name.
void TActionsForm::showIfCondition(const TZxAction& a) {
    const bool oldVersion = a.OptionInt >= 0 && !scriptSyntax();
    CheckBox1->setText(QStringLiteral("Old Version"));
    CheckBox1->setChecked(oldVersion);
    // In script syntax the old-version mode is neither shown nor selectable.
    CheckBox1->setEnabled(!scriptSyntax());
    SetRow(Label2, QStringLiteral("If:"), ComboBox2, TStyle::List);
    // Param1 is preselected only in variable mode; in condition mode the list is filled with
    // nothing selected.
    fillList(ComboBox2, variableNames(QStringLiteral("b")), a.OptionInt < 0 ? a.Param1 : QString());
    if (oldVersion) {
        SetOverlay(Row2, Label2, QStringLiteral("If:"), GetIfConditionName(a.OptionInt));
        EnableButton(Button6);
    }
    // Row 3 switches to the Then/Else pair; its texts are set on the two labels directly because
    // the pair is not a label.
    SetOverlay(Row3, Label3, QStringLiteral("Then Actions:"), QString());
    Label5->setText(ActionsCellText(*a.Actions1));
    Label6->setText(ActionsCellText(*a.Actions2));
    EnableButton(Button8);
    // Row 4 only needs its caption here: its box stays disabled from setPanelBase, and Button7
    // opens the Else actions.
    Label4->setText(QStringLiteral("Else Actions:"));
    Label4->setEnabled(true);
    EnableButton(Button7);
}

// Fills the method row for the action's kind and selects Param2 when present. The list stays empty
// when a CallMethod kind has no name or the kind is -100000 or lower, which GetObjectMethodMCID
// returns for an unresolved receiver.
void TActionsForm::showMethodList(const TZxAction& a) {
    ComboBox3->clear();
    // CallMethod stores its kind in OptionInt; CallObjectMethod works it out from the receiver
    // name in Param1 each time.
    int32_t kind = a.Command == ctCallMethod ? a.OptionInt : GetObjectMethodMCID(a.Param1);
    if (a.Command == ctCallMethod && GetMethodKindName(kind).isEmpty()) return;
    if (kind <= -100000) return;
    QStringList methods;
    GetMethodNames(kind, methods, PA, projectWeb());
    ComboBox3->addItems(methods);
    ComboBox3->setCurrentIndex(methods.indexOf(a.Param2));
}

// Lists the categories and selects the one whose name matches the stored kind in OptionInt.
void TActionsForm::showCallCategories(const TZxAction& a) {
    SetRow(Label2, QStringLiteral("Categories:"), ComboBox2, TStyle::List);
    QStringList kinds;
    GetCallMethodKinds(kinds, projectWeb());
    fillList(ComboBox2, kinds, GetMethodKindName(a.OptionInt));
}

// The ItemIndex row is usable only for a Selected action on a page whose named object is a list
// box or combo box; otherwise it is left empty and disabled.
void TActionsForm::showObjectItems(const TZxAction& a) {
    ComboBox3->clear();
    const bool items = a.Command == ctSetObjectSelected && page_;
    const TZxObject* object = items ? page_->GetZxObjectFromName(a.Param2) : nullptr;
    const bool list = object && (object->ObjectType == otListBox || object->ObjectType == otComboBox);
    ComboBox3->setEditable(false);
    ComboBox3->setEnabled(list);
    Label3->setEnabled(list);
    if (!list) return;
    QStringList names;
    TPageFormBase::GetObjectItemNames(object, names);
    ComboBox3->addItems(names);
    // OptionInt is passed on only when below the item count, so an index past the end selects
    // nothing.
    ComboBox3->setCurrentIndex(a.OptionInt < names.size() ? a.OptionInt : -1);
}

// Maps a receiver name to a method kind: -1 for the application, -2 for the form, the object's
// type for a page object, -6 for a menu item, -7 for a status panel, and -100000 when nothing
// matches. Script syntax compares case-insensitively.
int32_t TActionsForm::GetObjectMethodMCID(const QString& receiver) const {
    if (scriptSyntax()) {
        const QString lower = receiver.toLower();
        if (lower == u"app") return -1;
        if (lower == u"form") return -2;
    } else {
        if (receiver == u"~~Application") return -1;
        if (receiver == u"~Form") return -2;
    }
    // Without a page only the application and form names resolve.
    if (!page_) return -100000;
    if (const TZxObject* o = page_->GetZxObjectFromName(receiver)) return o->ObjectType;
    if (page_->GetMenuItemFromName(receiver)) return -6;
    const int panels = static_cast<int>(page_->StatusPanels.size());
    if (scriptSyntax()) {
        const QString lower = receiver.toLower();
        const QString stem = QStringLiteral("statusbar.panel");
        if (lower.startsWith(stem)) {
            // Script syntax accepts "statusbar.panel<n>" with n below the panel count. With 3
            // panels, "statusbar.panel2" gives -7; "statusbar.panel02" parses as 2 but fails the
            // round-trip check because QString::number(2) is "2", and "statusbar.panel5" fails the
            // count check.
            const int n = StrToIntOrMinusOne(lower.mid(stem.size()));
            if (n >= 0 && n < panels && QString::number(n) == lower.mid(stem.size())) return -7;
        }
    } else {
        // Outside script syntax the receiver must match the shown "StatusBar - Panel[i]" form
        // exactly for some index below the panel count.
        for (int i = 0; i < panels; ++i)
            if (receiver == QStringLiteral("StatusBar - Panel[%1]").arg(i)) return -7;
    }
    return -100000;
}

// --- defaults ---

void TActionsForm::InitAction(TZxAction& action, bool isNew) const {
    // Resets the whole action first, so nothing from the previous command survives. Only a new
    // action in a normal application whose detail type is 2 starts as a CallMethod "Open" call
    // with a syntax-dependent stored argument line; every other case starts as a modal show-form
    // (with PA set) or an object-method call, with OptionInt 1.
    action = TZxAction{};
    if (isNew && Project.ApplicationType == atNormal && Project.ApplicationTypeDetail == 2) {
        action.Command = ctCallMethod;
        action.OptionInt = -13;
        action.Param2 = QStringLiteral("Open");
        action.Param3 = JoinStoredLines({scriptSyntax() ? QStringLiteral("\"\\\"") : QStringLiteral("\\")});
        return;
    }
    action.Command = PA ? ctShowPageModal : ctCallObjectMethod;
    action.OptionInt = 1;
}

// Replaces the selected row's action with a fresh one of the chosen command: parameters, nested
// lists and options are dropped, per-command defaults are set, then the row text and the panel are
// redrawn and Changed is set.
void TActionsForm::applyCommand(TCommandType command) {
    TActionRow* row = SelectedRow();
    if (!row) return;
    TZxAction& a = row->Action;
    InitAction(a, false);
    a.Command = command;
    switch (command) {
    case ctSetWindowState: a.OptionInt = 0; break;
    case ctSetObjectImage: a.Picture = TPicture(); break;
    case ctSetObjectFont: a.Font = TFont(); break;
    case ctSetObjectColor: a.OptionInt = 0xFFFFFF; break;
    case ctIfThenElse: a.OptionInt = -1; break;
    case ctDataSetLocate: a.OptionBool = true; break;
    case ctWhileDo: a.OptionInt = 0; break;
    case ctCallObjectMethod: a.OptionInt = -10000; break;
    case ctStrToInt:
    case ctStrToFloat:
    case ctStrToDateTime: a.Param3 = QStringLiteral("~"); break;
    default: break;
    }
    ShowListItem(*row);
    Changed = true;
    ShowAction(&a);
}

// --- change handlers ---

void TActionsForm::rowChanged(TActionRow& row) {
    // Refreshes the row's list text and marks the editor as changed; every handler that writes
    // into an action ends here.
    ShowListItem(row);
    Changed = true;
}

// Ignores the reset to -1 done by setPanelBase and any change raised while ShowAction fills the
// list.
void TActionsForm::ComboBox1Change() {
    if (Showing || !SelectedRow() || ComboBox1->currentIndex() < 0) return;
    applyCommand(GetCommandType(ComboBox1->currentText()));
}

// Stores row 2's choice into whichever field the command uses: an index, the If variable, a
// Boolean, the object name, or the method kind; everything else goes to Param1.
void TActionsForm::ComboBox2Change() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    TZxAction& a = row->Action;
    const QString text = ComboBox2->currentText();
    const int index = ComboBox2->currentIndex();
    switch (a.Command) {
    case ctSetWindowState:
    case ctSetModalResult: a.OptionInt = index; break;
    // Picking a variable switches the If action out of condition mode by making OptionInt
    // negative.
    case ctIfThenElse:
        a.Param1 = text;
        a.OptionInt = -1;
        break;
    case ctSetObjectEnabled:
    case ctSetObjectVisible: a.OptionBool = index == 1; break;
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
        a.Param2 = text;
        // Showing guards the refill: clearing and refilling ComboBox3 raises its change signal,
        // which would otherwise store the temporary -1 index into OptionInt.
        Showing = true;
        showObjectItems(a);
        Showing = false;
        break;
    // A new receiver drops the chosen method and resets the kind, replacing it with the resolved
    // kind whenever GetObjectMethodMCID finds the name.
    case ctCallObjectMethod:
        a.Param1 = text;
        a.Param2.clear();
        a.OptionInt = -10000;
        if (const int32_t kind = GetObjectMethodMCID(text); kind > -100000) a.OptionInt = kind;
        Showing = true;
        showMethodList(a);
        Showing = false;
        break;
    case ctCallMethod:
        a.OptionInt = GetMethodKindFromName(text);
        a.Param2.clear();
        Showing = true;
        showMethodList(a);
        Showing = false;
        break;
    // Both branches read the box's current text, whatever its mode.
    default: a.Param1 = ComboBox2->isEditable() ? ComboBox2->currentText() : text; break;
    }
    rowChanged(*row);
}

// Stores row 3's choice: the close-after time (with "Never" stored as 1 and non-numeric text
// ignored), the print output value, the item index or while mode, and otherwise the text as
// Param2.
void TActionsForm::ComboBox3Change() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    TZxAction& a = row->Action;
    const QString text = ComboBox3->currentText();
    const int index = ComboBox3->currentIndex();
    switch (a.Command) {
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground:
        if (text == u"Never") {
            a.OptionInt = 1;
        } else {
            bool ok = false;
            const int v = text.toInt(&ok);
            if (ok) a.OptionInt = v;
        }
        break;
    case ctPrintReport:
        // No selection (-1) leaves the stored output unchanged.
        if (index >= 0 && index < 5) a.OptionInt = kOutputValues[index];
        break;
    case ctSetObjectSelected: a.OptionInt = index; break;
    case ctWhileDo: a.OptionInt = index; break;
    default: a.Param2 = text; break;
    }
    rowChanged(*row);
}

// For a message the icon-and-buttons position goes to OptionInt; for any other command row 4's
// text goes to Param3.
void TActionsForm::ComboBox4Change() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    TZxAction& a = row->Action;
    if (a.Command == ctMessage)
        a.OptionInt = ComboBox4->currentIndex();
    else
        a.Param3 = ComboBox4->currentText();
    rowChanged(*row);
}

// For every command except If the box just stores OptionBool. For If it only switches row 2
// between the variable list and the condition overlay; the action itself and Changed stay as they
// were until a condition or variable is chosen.
void TActionsForm::CheckBox1Click() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    TZxAction& a = row->Action;
    if (a.Command != ctIfThenElse) {
        a.OptionBool = CheckBox1->isChecked();
        rowChanged(*row);
        return;
    }
    // Only switches between the variable list and the condition.
    Showing = true;
    if (CheckBox1->isChecked()) {
        SetOverlay(Row2, Label2, QStringLiteral("If:"), GetIfConditionName(a.OptionInt));
        EnableButton(Button6);
    } else {
        // Back to the variable list, with the condition button disabled.
        Row2->setCurrentIndex(0);
        Button6->setEnabled(false);
    }
    Showing = false;
}

// Offers the box's items in a selection dialog starting at the current index. A valid result is
// applied with setCurrentIndex, whose signal runs the box's change handler when the box is a fixed
// list and so stores the choice.
void TActionsForm::pick(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    const int index = Editors().SelectObject(items, box->currentIndex());
    // A cancelled or out-of-range result leaves the box and the action unchanged.
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
}

// Opens the argument editor for the selected action with a caption naming the receiver or category
// and the method; the page is passed only when PA is unset.
void TActionsForm::editArguments() {
    TActionRow* row = SelectedRow();
    if (!row) return;
    TZxAction& a = row->Action;
    QString caption = GetCommandName(a.Command);
    if (a.Command == ctCallObjectMethod)
        caption = QStringLiteral("CallObjectMethod - ") + a.Param1 + QStringLiteral(" - ") + a.Param2;
    else if (a.Command == ctCallMethod)
        caption = QStringLiteral("CallMethod - ") + GetMethodKindName(a.OptionInt) + QStringLiteral(" - ") + a.Param2;
    // A cancelled edit leaves the row untouched and Changed as it was.
    if (!Editors().EditMethodVariables(caption, PA ? nullptr : page_, a, projectWeb(), &Variables)) return;
    rowChanged(*row);
}

// Row 2's button: opens the command's own dialog, or the argument editor or a list pick. Any
// cancelled dialog returns with nothing changed. Dialogs that write into the action itself fall
// through to a refresh and a full redraw.
void TActionsForm::Button6Click() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    TZxAction& a = row->Action;
    switch (a.Command) {
    case ctShellExecute: {
        TOpenDialogRequest request;
        request.FileName = a.Param1;
        QString file;
        // Setting the box's text raises editTextChanged, so ComboBox2Change stores the chosen file
        // name in Param1.
        if (Dialogs().OpenFileName(request, file)) ComboBox2->setEditText(file);
        return;
    }
    case ctIfThenElse:
        if (!Editors().EditIfCondition(a, PA, IsMR)) return;
        break;
    case ctSetObjectFont:
        // An action without a font, and likewise without a picture below, gets a default one
        // before the dialog edits it.
        if (!a.Font) a.Font = TFont();
        if (!Editors().GetFont(*a.Font)) return;
        break;
    case ctSetObjectColor: {
        TColor color = a.OptionInt;
        if (!Editors().SelectColor(color)) return;
        a.OptionInt = color;
        break;
    }
    case ctSetObjectText: {
        QString text = a.Param1;
        if (!Editors().EditText(text)) return;
        // Long text is stored directly because ShowAction keeps texts of 10000 characters or more
        // out of the box; shorter text is set in the box and stored through ComboBox2Change.
        if (text.size() >= 10000) {
            a.Param1 = text;
            break;
        }
        ComboBox2->setEditText(text);
        return;
    }
    case ctSetObjectImage:
        if (!a.Picture) a.Picture = TPicture();
        if (!Editors().EditImage(*a.Picture, false)) return;
        break;
    default:
        // Commands of the variable group edit their arguments; every other command picks from row
        // 2's list.
        if (IsVariableCommand(a.Command)) {
            editArguments();
            return;
        }
        pick(ComboBox2);
        return;
    }
    // Redraws so the overlay shows the new condition, font, colour or image.
    rowChanged(*row);
    ShowAction(&a);
}

// Row 3's button opens the Then actions of an If, otherwise a pick from row 3's list.
void TActionsForm::Button8Click() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    if (row->Action.Command == ctIfThenElse)
        openNested(row->Action.Actions1, QStringLiteral("Actions (Then Do)"), false);
    else
        pick(ComboBox3);
}

// Row 4's button opens the nested list the command keeps (modal result, message YES, Else, loop
// bodies), the argument editor for method calls, or otherwise a pick from row 4's list.
void TActionsForm::Button7Click() {
    TActionRow* row = SelectedRow();
    if (Showing || !row) return;
    TZxAction& a = row->Action;
    switch (a.Command) {
    case ctShowPageModal: openNested(a.Actions1, QStringLiteral("Actions (Modal Result)"), true); break;
    case ctMessage: openNested(a.Actions1, QStringLiteral("Actions (Message YES)"), false); break;
    case ctIfThenElse: openNested(a.Actions2, QStringLiteral("Actions (Else Do)"), false); break;
    case ctWhileDo: openNested(a.Actions1, QStringLiteral("Actions (WhileDoLoop)"), true); break;
    case ctLoop: openNested(a.Actions1, QStringLiteral("Actions (Loop)"), true); break;
    case ctCallObjectMethod:
    case ctCallMethod: editArguments(); break;
    default: pick(ComboBox4); break;
    }
}

// Only message actions have a NO list, kept in Actions2.
void TActionsForm::Button9Click() {
    TActionRow* row = SelectedRow();
    if (Showing || !row || row->Action.Command != ctMessage) return;
    openNested(row->Action.Actions2, QStringLiteral("Actions (Message NO)"), false);
}

// Refills the field-name list from the data set named in Param1 while keeping the typed text,
// since clearing an editable box also empties its text. A missing or unknown data set only shows
// an information box and leaves the list empty.
void TActionsForm::FillFieldNames() {
    TActionRow* row = SelectedRow();
    if (!row) return;
    const QString text = ComboBox3->currentText();
    ComboBox3->clear();
    ComboBox3->setEditText(text);
    const QString name = row->Action.Param1;
    auto info = [](const QString& message) {
        MessageDlg(QStringLiteral("Information"), message, mtInformation);
    };
    if (name.isEmpty()) {
        info(QStringLiteral("DataSet property is missing."));
        return;
    }
    TZxObject* object = page_ ? page_->GetZxObjectFromName(name) : nullptr;
    if (!object) {
        info(QStringLiteral("DataSet \"") + name + QStringLiteral("\" can not be found."));
        return;
    }
    QStringList names;
    // When the field names cannot be read the list stays empty; the typed text was already put
    // back before the check.
    if (!TryGetDataSetFieldNames(object, page_, names, EditorFieldListTexts())) return;
    ComboBox3->addItems(names);
    ComboBox3->setEditText(text);
}
