/*
 * Fills report bands with one column of elements for each field the user picks from a table or
 * query object. RunReportWizard takes the data set name from the report block, finds that object
 * on the form and the first column-header and detail bands among the page object's children, asks
 * before going on with one band missing, opens the data set if needed and then runs the field
 * chooser. RunSubDetailWizard follows the same path with the sub-detail band itself as the only
 * band. For each chosen field, addColumns places a heading label and/or a data text through
 * addElement and finish, at positions from ReportColumnLayout. The page is marked changed only
 * through runChooser.
 */
#include "property_grid/pages/report_wizard.h"

#include "designer/main_form.h"
#include "property_grid/pages/kind_page.h"
#include "property_grid/pages/report_dialogs.h"
#include "model/errors.h"
#include "model/kinds/database.h"
#include "model/kinds/report_elements.h"
#include "platform/dialogs.h"
#include "player/object_naming.h"
#include "player/page_window.h"

#include <QtWidgets/QTreeWidgetItem>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <optional>

// Worked example: width 450, n 3, heading 20, label 13 gives step min(150, 100) = 100, Width 98, X
// = 2, 102, 202 and LabelTop 3; n 0 returns an empty X with Width 1.
TColumnLayout ReportColumnLayout(int width, int n, int headingHeight, int detailHeight, int labelHeight,
                                 int fieldHeight) {
    TColumnLayout layout;
    if (n <= 0) return layout;
    const int step = std::min(width / n, 100);
    // more columns than pixels would give no width at all
    layout.Width = std::max(step - 2, 1);
    // A label taller than its band gives a negative top, e.g. band 10 and label 13 gives -3 / 2 =
    // -1.
    layout.LabelTop = (headingHeight - labelHeight) / 2;
    layout.FieldTop = (detailHeight - fieldHeight) / 2;
    int x = 2;
    for (int i = 0; i < n; ++i, x += step) layout.X.push_back(x);
    return layout;
}

namespace {
// Both message helpers use the same "Information" caption; ask is true only for a Yes answer.
void inform(const QString& text) { MessageDlg(QStringLiteral("Information"), text, mtInformation); }
bool ask(const QString& text) {
    return MessageDlg(QStringLiteral("Information"), text, mtInformation, mbYesNo) == mrYes;
}

// The width and height the object shows on the surface.
int widthOf(const TZxObject& object) {
    TObjectControl* control = ObjectControlOf(object);
    // Falls back to the stored width when the object has no control or the control has no widget
    // yet.
    return control && control->Widget() ? control->Widget()->width() : object.Width;
}
int heightOf(const TZxObject* object) {
    // A missing band counts as height 0; its top is then computed but never used, because
    // addColumns skips that band.
    if (!object) return 0;
    TObjectControl* control = ObjectControlOf(*object);
    return control && control->Widget() ? control->Widget()->height() : object->Height;
}

// The table or query object of that name, after the not-found message when none.
TZxDataSetBlock* findDataSet(TZentrixForm& form, const QString& name) {
    TZxObject* object = form.GetZxObjectFromName(name);
    // Only query and table objects qualify; the dynamic_cast also yields null when their
    // properties are not a data set block.
    auto* block = object && (object->ObjectType == otDBQuery || object->ObjectType == otDBTable)
                      ? dynamic_cast<TZxDataSetBlock*>(object->Properties.get())
                      : nullptr;
    if (!block) inform(QStringLiteral("The DataSet \"%1\" can not be found.").arg(name));
    return block;
}

// Opens a closed data set after asking; false when it stays closed. A
// failure of the data layer ends in the error box.
bool openDataSet(TZentrixForm& form, TZxDataSetBlock& block) {
    // An already active data set is used without asking.
    if (block.DataSet().Active()) return true;
    if (!ask(QStringLiteral("The DataSet is not active. Open it?"))) return false;
    try {
        if (auto* query = dynamic_cast<TZxDBQueryBlock*>(&block))
            query->DoActive(&form, true, 2);
        else if (auto* table = dynamic_cast<TZxDBTableBlock*>(&block))
            table->DoActive(true, 2);
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message);
        return false;
    }
    // Active is checked again, so an activation that returns without opening the data set also
    // ends in false.
    return block.DataSet().Active();
}

// The chosen fields; nothing when the chooser was cancelled.
std::optional<QStringList> chooseFields(TZxDataSetBlock& block) {
    QStringList fields;
    const auto& select = ReportPageDialogs().SelectFields;
    // A missing chooser counts the same as a cancelled one.
    if (!select || !select(&block.DataSet(), fields)) return std::nullopt;
    return fields;
}

// A new element of the kind on the band at (x, 2), then sized and placed.
TZxObject& addElement(TKindPage& page, TZxObject& band, TObjectType kind, int x, int top, int width) {
    TZentrixForm& form = page.Main().ZentrixForm();
    // The element is created at top 2 and then moved; setting the widget geometry lets the surface
    // show the new top and width at once.
    TZxObject* object = AddNewZxObject(&band, kind, x, 2, form);
    object->Top = top;
    object->Width = width;
    if (TObjectControl* control = ObjectControlOf(*object); control && control->Widget())
        control->Widget()->setGeometry(object->Left, object->Top, object->Width, object->Height);
    return *object;
}

// Sets fields of a new element's block and shows them on its control; adds its tree node.
template <typename Block, typename F> void finish(TKindPage& page, TZxObject& band, TZxObject& object, F set) {
    TObjectControl* control = ObjectControlOf(object);
    // The block edit sits between the control's StoreProperties and ApplyProperties calls; an
    // element without a control only has its block changed.
    if (control) control->StoreProperties();
    set(static_cast<Block&>(*object.Properties));
    if (control) control->ApplyProperties();
    // The tree node is added only when the band has a node of its own in the object tree.
    if (auto* node = static_cast<QTreeWidgetItem*>(const_cast<void*>(band.TreeNode)))
        page.Main().AddObjectTreeNode(node, object);
}

// The columns of the chosen fields: heading labels when there is a heading
// band, data fields when there is a detail band.
void addColumns(TKindPage& page, const QStringList& fields, int width, TZxObject* heading, TZxObject* detail,
                const QString& dataSetName) {
    // Every column shares one width; label and field tops come from the heights of their own
    // bands.
    const TColumnLayout layout =
        ReportColumnLayout(width, static_cast<int>(fields.size()), heightOf(heading), heightOf(detail),
                           DefaultKindSize(otRepLabel).Height, DefaultKindSize(otRepDBText).Height);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i];
        if (heading) {
            // Drawing the bottom frame line puts a rule under each heading label.
            TZxObject& label = addElement(page, *heading, otRepLabel, layout.X[size_t(i)], layout.LabelTop, layout.Width);
            finish<TZxRepLabelBlock>(page, *heading, label, [&](TZxRepLabelBlock& b) {
                b.Caption = field;
                b.Frame.DrawBottom = true;
            });
        }
        if (detail) {
            TZxObject& text = addElement(page, *detail, otRepDBText, layout.X[size_t(i)], layout.FieldTop, layout.Width);
            finish<TZxRepDBTextBlock>(page, *detail, text, [&](TZxRepDBTextBlock& b) {
                b.Caption = field;
                b.DataField = field;
                b.DataSetName = dataSetName;
            });
        }
    }
}

// The chooser's outcome: a cancelled chooser still marks the page changed,
// a confirmed one without fields does not.
bool runChooser(TKindPage& page, TZxDataSetBlock& block, const std::function<void(const QStringList&)>& add) {
    const std::optional<QStringList> fields = chooseFields(block);
    if (fields && fields->isEmpty()) return false;
    if (fields) add(*fields);
    // Reached both after a cancelled chooser and after fields were added; either way the page is
    // marked and repainted.
    page.Changed(TRepaint::Yes);
    return true;
}
} // namespace

bool RunReportWizard(TKindPage& page) {
    TZentrixForm& form = page.Main().ZentrixForm();
    // The name comes from the report block's DataSetName, which the message below calls the
    // DetailDataSet property.
    const QString name = page.Block<TZxReportBlock>().DataSetName;
    if (name.isEmpty()) {
        inform(QStringLiteral("The DetailDataSet property is missing."));
        return false;
    }
    TZxDataSetBlock* block = findDataSet(form, name);
    if (!block) return false;
    TZxObject *heading = nullptr, *detail = nullptr;
    // The first band of each type wins, and the loop stops as soon as both have been found.
    for (const auto& child : page.Object.Objects) {
        if (child->ObjectType != otRepBand || !child->Properties) continue;
        // The static_cast relies on every band object carrying a TZxRepBandBlock.
        const uint8_t type = static_cast<const TZxRepBandBlock&>(*child->Properties).BandType;
        if (type == rbColumnHeader && !heading) heading = child.get();
        if (type == rbDetail && !detail) detail = child.get();
        if (heading && detail) break;
    }
    if (!heading && !detail) {
        inform(QStringLiteral("The ColumnHeader band and Detail band are missing."));
        return false;
    }
    // The Detail band is asked about before the ColumnHeader band; a No to either question ends
    // the wizard with nothing changed.
    if (!detail && !ask(QStringLiteral("The Detail band is missing. Continue?"))) return false;
    if (!heading && !ask(QStringLiteral("The ColumnHeader band is missing. Continue?"))) return false;
    // Both bands' columns use one width, taken from the heading band when it exists.
    const int width = widthOf(heading ? *heading : *detail);
    // The data set is opened only after all the band checks, so declining a question never opens
    // it.
    if (!openDataSet(form, *block)) return false;
    return runChooser(page, *block, [&](const QStringList& fields) {
        addColumns(page, fields, width, heading, detail, name);
    });
}

bool RunSubDetailWizard(TKindPage& page) {
    TZentrixForm& form = page.Main().ZentrixForm();
    const QString name = page.Block<TZxRepSubDetailBandBlock>().DataSetName;
    if (name.isEmpty()) {
        inform(QStringLiteral("The DataSet property is missing."));
        return false;
    }
    TZxDataSetBlock* block = findDataSet(form, name);
    if (!block || !openDataSet(form, *block)) return false;
    return runChooser(page, *block, [&](const QStringList& fields) {
        // The sub-detail band supplies both the width and the detail band; no heading labels are
        // made.
        addColumns(page, fields, widthOf(page.Object), nullptr, &page.Object, name);
    });
}
