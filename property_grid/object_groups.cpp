// The row groups that several pages share: the name row, the Align group
// (align, enabled, visible, locked), the Cursor group (cursor, hint, popup
// menu), the Location group, the Action group (the event rows) and the
// custom-event rows; and which groups each object kind shows.

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/report_element_rows.h"
#include "property_grid/row_kinds.h"
#include "controls/container_controls.h"
#include "controls/object_control.h"
#include "model/cursors.h"
#include "model/globals.h"
#include "model/names.h"
#include "platform/align_layout.h"
#include "platform/dialogs.h"
#include "player/custom_events.h"
#include "player/page_window.h"

#include <QtWidgets/QTreeWidget>

namespace {
// The object's live control in the designer, or null when it has none; callers then fall back to
// the values kept in the object's record.
QWidget* widgetOf(const TZxObject& object) {
    TObjectControl* control = ObjectControlOf(object);
    return control ? control->Widget() : nullptr;
}

// The shown words and the TAlign values share positions: the word at index i names
// kAlignValues[i].
const QStringList kAlignShown = {QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Bottom"),
                                 QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Client")};
const TAlign kAlignValues[] = {alNone, alTop, alBottom, alLeft, alRight, alClient};

// A null menu and an empty one both count as having no items.
bool hasItems(const TMenuItem* menu) { return menu && menu->Count() > 0; }


// Bit flags for the shared row groups; groupsOf combines them for each kind.
enum TGroups : unsigned { gAlign = 1, gCursor = 2, gLocation = 4, gAction = 8 };

// Which shared groups a kind shows. For example, a tab sheet gives 2 | 8 = 10, so it gets the
// cursor and action rows but no align or location rows. Kinds not named here get all four groups
// (15), except report elements.
unsigned groupsOf(TObjectType kind) {
    switch (kind) {
    case otTabSheet: return gCursor | gAction;
    case otImageList: return gCursor | gLocation | gAction;
    case otDBNavigator: case otDBGrid: case otDBCheckBox: case otDBLookupListBox: case otDBLookupComboBox:
    case otDBChart: case otColorBox: case otTrackBar: case otProgressBar: case otScrollBar:
        return gAlign | gCursor | gLocation;
    case otReport: case otWebBrowser: case otFlashPlayer: case otPDFReader: return gAlign | gLocation;
    case otDBQuery: case otDBTable: case otTimer: case otVariableList: case otRepContainer: return gLocation;
    default:
        // This relies on the report element kinds being numbered consecutively from otRepBand to
        // otRepImage.
        if (kind >= otRepBand && kind <= otRepImage) return gLocation;
        return gAlign | gCursor | gLocation | gAction;
    }
}
} // namespace

// Adds the page's FormName row. apply stores the name, retitles the page's tree node, refreshes
// the tree texts and marks the project changed.
void TPropertyInspector::showPageName(TRows& rows) {
    TFormData* data = main_.EditedPage();
    auto apply = [this, data](const QString& name) {
        data->FormName = name;
        // TreeNode is kept as an untyped pointer; it is cast back to the tree item and skipped
        // when null.
        if (auto* node = static_cast<QTreeWidgetItem*>(const_cast<void*>(data->TreeNode))) node->setText(0, name);
        main_.UpdateTreeNodeTexts();
        setProjectChanged();
    };
    TPropertyRow row;
    row.Key = QStringLiteral("FormName");
    row.Value = data->FormName;
    // Outside apstScript projects the name is taken as typed; with apstScript it is checked first.
    if (Project.AppScriptType != apstScript) {
        row.Change = apply;
    } else {
        row.Validate = [data, apply](QString& name) {
            const QString current = data->FormName;
            if (name == current) return true;
            // A refusal shows a box and writes the current name back into name. Every path of the
            // check returns true.
            auto refuse = [&](const QString& message) {
                MessageDlg(QStringLiteral("Form Name"), message.arg(name), mtInformation);
                name = current;
                return true;
            };
            if (!IsValidName(name)) return refuse(QStringLiteral("Invalid form name \"%1\"."));
            // A change in letter case alone skips the duplicate search, which would otherwise find
            // the page itself; for example, renaming Form1 to FORM1 is applied.
            if (name.toLower() != current.toLower())
                for (const auto& other : Project.Forms)
                    if (other->FormName.toLower() == name.toLower())
                        return refuse(QStringLiteral("The project already contains a form named \"%1\"."));
            apply(name);
            return true;
        };
    }
    rows.push_back(std::move(row));
}

void TPropertyInspector::showObjectName(TRows& rows, TZxObject& object) {
    // The object is captured by reference, so the row's callbacks must not outlive the object.
    auto apply = [this, &object](const QString& name) {
        object.ObjectName = name;
        if (auto* node = static_cast<QTreeWidgetItem*>(const_cast<void*>(object.TreeNode))) node->setText(0, name);
        setEditChanged();
        // a report data field shows its name as its caption
        if (object.ObjectType == otRepDBText || object.ObjectType == otRepExpr) {
            // Only these two kinds are passed to ReportElementRenamed and followed by a refresh of
            // the grid.
            ReportElementRenamed(object);
            refresh();
        }
    };
    TPropertyRow row;
    row.Key = QStringLiteral("Name");
    row.Value = object.ObjectName;
    if (Project.AppScriptType != apstScript) {
        row.Change = apply;
    } else {
        row.Validate = [this, &object, apply](QString& name) {
            const QString current = object.ObjectName;
            if (name == current) return true;
            auto refuse = [&](const QString& message) {
                MessageDlg(QStringLiteral("Object Name"), message.arg(name), mtInformation);
                name = current;
                return true;
            };
            if (!IsValidName(name)) return refuse(QStringLiteral("Invalid object name \"%1\"."));
            // As with the page name, a change in letter case alone is not checked for uniqueness;
            // otherwise the edited page's IsNewObjectName decides.
            if (name.toLower() != current.toLower() && !page().IsNewObjectName(name))
                return refuse(QStringLiteral("An object named \"%1\" already exists."));
            apply(name);
            return true;
        };
    }
    rows.push_back(std::move(row));
}

// Rows are added in a fixed order: align, cursor, location and action. The custom event rows come
// last, for every kind whose object has custom events.
void TPropertyInspector::showObjectGroups(TRows& rows, TZxObject& object) {
    const unsigned groups = groupsOf(object.ObjectType);
    if (groups & gAlign) showObjectAlign(rows, object);
    if (groups & gCursor) showObjectCursor(rows, object);
    if (groups & gLocation) showObjectLocation(rows, &object);
    if (groups & gAction) showObjectAction(rows, &object, false);
    showCustomEventsProperties(rows, CustomEventsOf(&object), false);
}

void TPropertyInspector::showObjectAlign(TRows& rows, TZxObject& object) {
    // AlignRow records the index that the Align row takes; the pick callback reads the chosen text
    // back from that row.
    AlignRow = nextRow(rows);
    QWidget* w = widgetOf(object);
    // A placed control is asked for its alignment; the record's value is used only when there is
    // no control.
    const TAlign shown = w ? ControlAlign(w) : object.Align;
    // The position of the value in kAlignValues, or 6 (the array's length) when the value is not
    // there; the row then starts with an empty text.
    const qsizetype at = std::find(std::begin(kAlignValues), std::end(kAlignValues), shown) - std::begin(kAlignValues);
    // The pick list offers its own order. The choice is matched back by its text through
    // kAlignShown, so the two orders need not agree.
    const QStringList words = {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Top"),
                               QStringLiteral("Right"), QStringLiteral("Bottom"), QStringLiteral("Client")};
    rows.push_back(PickRow(QStringLiteral("Align"), words, at < kAlignShown.size() ? kAlignShown[at] : QString(),
                           [this, &object](int) {
                               // compared in the record's order; no match re-applies the old value
                               const QString text = Model().Row(AlignRow).Value;
                               const qsizetype i = kAlignShown.indexOf(text);
                               if (i >= 0) object.Align = kAlignValues[i];
                               if (QWidget* control = widgetOf(object)) SetControlAlign(control, object.Align);
                               // a splitter's cursor follows its alignment, and the record keeps it
                               if (object.ObjectType == otSplitter) {
                                   // This is set after Align changes, because the splitter's
                                   // cursor is derived from the new alignment.
                                   object.Cursor = TZxSplitter::CursorForAlign(object.Align);
                                   if (QWidget* control = widgetOf(object)) ApplyCursor(*control, object.Cursor);
                               }
                               setEditChanged();
                               refresh();
                           }));
    // Enabled goes to the live control at once, while Visible below changes only the record.
    rows.push_back(BoolRow(QStringLiteral("Enabled"), object.Enable, [this, &object](bool v) {
        object.Enable = v;
        if (QWidget* control = widgetOf(object)) control->setEnabled(v);
        setEditChanged();
        refresh();
    }));
    rows.push_back(BoolRow(QStringLiteral("Visible"), object.Visible, [this, &object](bool v) {
        object.Visible = v;
        setEditChanged();
    }));
    // Locked changes only the record; a refresh follows.
    rows.push_back(BoolRow(QStringLiteral("Locked"), object.Locked, [this, &object](bool v) {
        object.Locked = v;
        setEditChanged();
        refresh();
    }));
}

void TPropertyInspector::showObjectCursor(TRows& rows, TZxObject& object) {
    // CursorRow records the start of the cursor group, as AlignRow does for the align group.
    CursorRow = nextRow(rows);
    // The cursor is shown by its name and turned back into a TCursor by GetCursorFromName; the
    // live control is not updated here.
    TPropertyRow cursor = TypedRow(QStringLiteral("Cursor"), GetCursorName(object.Cursor), [this, &object](const QString& t) {
        object.Cursor = static_cast<TCursor>(GetCursorFromName(t));
        setEditChanged();
    });
    // The pick list is filled with every cursor name after the row is made.
    GetCursorNames(cursor.PickList);
    cursor.EditStyle = TEditStyle::PickList;
    rows.push_back(std::move(cursor));
    rows.push_back(TypedRow(QStringLiteral("Hint"), object.Hint, [this, &object](const QString& t) {
        object.Hint = t;
        setEditChanged();
    }));
    rows.push_back(ButtonRow(QStringLiteral("PopupMenu"), CollectionRowText(hasItems(object.PopupMenu.get()), QStringLiteral("Items")),
                             [this, &object](QString& text) {
                                 // an object without a popup menu gets an empty one to edit,
                                 // and loses it again when it is left without items
                                 if (!object.PopupMenu) object.PopupMenu = std::make_unique<TMenuItem>();
                                 const bool changed = Editors().EditMenu(*object.PopupMenu);
                                 // The empty menu is dropped even when the editor reports no
                                 // change, so a menu made only for editing never stays on the
                                 // object.
                                 if (object.PopupMenu->Count() == 0) object.PopupMenu.reset();
                                 if (!changed) return false;
                                 text = CollectionRowText(hasItems(object.PopupMenu.get()), QStringLiteral("Items"));
                                 setEditChanged();
                                 return true;
                             }));
}

void TPropertyInspector::showObjectLocation(TRows& rows, TZxObject* object) {
    LocationRow = nextRow(rows);
    const QStringList keys = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                              QStringLiteral("Height")};
    for (int i = 0; i < 4; ++i) {
        // left and top take any number; width and height at least 2
        const TIntBounds bounds = i < 2 ? TIntBounds{} : TIntBounds{std::nullopt, 2};
        if (object) {
            // get reads the live geometry when a control exists, so the row shows what the
            // designer displays; without a control it reads the record's fields.
            auto get = [object, i]() -> int64_t {
                QWidget* w = widgetOf(*object);
                if (!w) return i == 0 ? object->Left : i == 1 ? object->Top : i == 2 ? object->Width : object->Height;
                const QRect g = w->geometry();
                return i == 0 ? g.left() : i == 1 ? g.top() : i == 2 ? g.width() : g.height();
            };
            rows.push_back(IntRow(keys[i], get, [this, object, i](int64_t v) {
                if (QWidget* w = widgetOf(*object)) {
                    QRect g = w->geometry();
                    // The 64-bit value is narrowed to int for QRect.
                    const int n = static_cast<int>(v);
                    if (i == 0) g.moveLeft(n);
                    else if (i == 1) g.moveTop(n);
                    else if (i == 2) g.setWidth(n);
                    else g.setHeight(n);
                    w->setGeometry(g);
                    // an aligned control may refuse the change: the record takes what it shows
                    if (QWidget* parent = w->parentWidget()) AlignControls(parent);
                    // All four fields are copied back, because realigning can change more than the
                    // one field that was edited.
                    const QRect now = w->geometry();
                    object->Left = now.left();
                    object->Top = now.top();
                    object->Width = now.width();
                    object->Height = now.height();
                } else {
                    (i == 0 ? object->Left : i == 1 ? object->Top : i == 2 ? object->Width : object->Height) =
                        static_cast<int32_t>(v);
                }
                setEditChanged();
                refresh();
            }, bounds));
        } else {
            // With no object, the rows edit the page itself: its position X and Y, its width and
            // its height.
            TZentrixForm& form = page();
            int32_t* fields[] = {&form.FormPositionX, &form.FormPositionY, &form.Width, &form.Height};
            int32_t* field = fields[i];
            rows.push_back(IntRow(
                keys[i], [field] { return int64_t(*field); },
                [this, field, i](int64_t v) {
                    *field = static_cast<int32_t>(v);
                    // Only width and height go through the page settings; every change redraws the
                    // edited form.
                    if (i >= 2) applyPageSettings();
                    setEditChanged();
                    main_.EditForm().UpdateForm();
                },
                bounds));
        }
    }
}

// A button row whose text tells whether the list has actions. The button opens the actions editor
// on list, and a cancelled edit returns false and leaves the cell as it was.
TPropertyRow TPropertyInspector::actionRow(const QString& key, TZxActions& list, const QString& caption, bool project) {
    return ButtonRow(key, CollectionRowText(!list.Actions.empty(), QStringLiteral("Actions")),
                     [this, &list, caption, project](QString& cell) {
                         if (!Editors().EditActions(list, nullptr, project, 0, 0, caption, false)) return false;
                         cell = CollectionRowText(!list.Actions.empty(), QStringLiteral("Actions"));
                         // the project's lists too mark the edited page
                         setEditChanged();
                         return true;
                     });
}

void TPropertyInspector::showObjectAction(TRows& rows, TZxObject* object, bool project) {
    // ActionRow records the start of the event rows.
    ActionRow = nextRow(rows);
    auto add = [&](const QString& event, TZxActions& list) {
        rows.push_back(actionRow(event, list, QStringLiteral("Actions (%1)").arg(event), project));
    };
    // project selects the project's start and exit lists. A null object selects the page's show
    // and close lists and its root panel's click lists. Otherwise the object's six mouse event
    // lists are used.
    if (project) {
        add(QStringLiteral("OnStart"), Project.OnStartActions);
        add(QStringLiteral("OnExit"), Project.OnExitActions);
    } else if (!object) {
        TZxObject& root = *page().PanelObject;
        add(QStringLiteral("OnShow"), page().OnShowActions);
        add(QStringLiteral("OnClose"), page().OnCloseActions);
        // The page's click events belong to its root panel object; Edit() gives the list in a form
        // that can be changed.
        add(QStringLiteral("OnClick"), root.OnClickActions.Edit());
        add(QStringLiteral("OnDoubleClick"), root.OnDblClickActions.Edit());
    } else {
        add(QStringLiteral("OnClick"), object->OnClickActions.Edit());
        add(QStringLiteral("OnDoubleClick"), object->OnDblClickActions.Edit());
        add(QStringLiteral("OnMouseEnter"), object->OnEnterActions.Edit());
        add(QStringLiteral("OnMouseLeave"), object->OnLeaveActions.Edit());
        add(QStringLiteral("OnMouseDown"), object->OnMouseDownActions.Edit());
        add(QStringLiteral("OnMouseUp"), object->OnMouseUpActions.Edit());
    }
}

void TPropertyInspector::showCustomEventsProperties(TRows& rows, TZxActionsGroup* group, bool project) {
    // No group, or an empty one, adds no rows and leaves CustomEventRow as it was.
    if (!group || group->ActionsGroup.empty()) return;
    CustomEventRow = nextRow(rows);
    for (TZxActions& event : group->ActionsGroup)
        rows.push_back(actionRow(event.StringParam, event, QStringLiteral("Actions (%1)").arg(event.StringParam), project));
}
