/*
 * Runs the methods of panels, scroll boxes and variable lists. Panels and scroll boxes share one
 * method table and one executor, executeBoxMethod, and differ only in the receiver row and in the
 * colour getter and setter they pass it: a panel sets its widget colour and its block, a scroll
 * box reads and edits only its block. Variable-list methods reach a list through receiverList, so
 * a sub-list held in an object variable takes the same methods as the list object; in a web
 * project none of them is listed, described or run.
 */
#include "catalogue/container_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/control_font.h"
#include "catalogue/control_methods.h"
#include "catalogue/font_kind.h"
#include "catalogue/method_rows.h"
#include "model/action_error.h"
#include "controls/container_controls.h"
#include "controls/panel_control.h"
#include "model/kinds/containers.h"

#include <array>

namespace {
const std::array<TMethodRows, 5> kBoxMethods = {{
    {"SetFontProperties",
     {"so:~~Name", "co:~~Color", "io:~~Size", "bo:~~Bold", "bo:~~Italic", "bo:~~Underline", "bo:~~StrikeOut"}},
    {"GetFontProperties",
     {"vso:~~Name", "vco:~~Color", "vio:~~Size", "vbo:~~Bold", "vbo:~~Italic", "vbo:~~Underline", "vbo:~~StrikeOut"}},
    {"SetBackColor", {"cor:~~BackColor"}},
    {"GetBackColor", {"vcor:~~BackColor"}},
    {"SetBounds", {"io:~~Left", "io:~~Top", "io:~~Width", "io:~~Height"}},
}};

// The five methods on a panel or a scroll box; getColor and setColor reach its colour.
void executeBoxMethod(TObjectControl& control, const QString& m, TMethodArgs& args, int count,
                      const std::function<TColor()>& getColor, const std::function<void(TColor)>& setColor) {
    if (m == u"SetFontProperties" || m == u"GetFontProperties") {
        // ControlFont reuses the font object already parented to the control's widget or creates
        // one over the block's font; no font in the block, an empty argument vector or a null slot
        // 0 does nothing.
        TFontReceiver* font = ControlFont(control);
        if (!font || args.empty() || !args[0]) return;
        // the receiver slot keeps the font after the call
        args[0]->PointerValue = QPointer<QObject>(font);
        // The box method names are mapped onto the font kind's SetProperties and GetProperties,
        // run as a desktop call on the same slots.
        FontExecuteMethod(m == u"SetFontProperties" ? QStringLiteral("SetProperties") : QStringLiteral("GetProperties"),
                          args, count, false);
    } else if (m == u"SetBackColor") {
        TColor color = 0;
        // SetBackColor needs slot 1; an unreadable colour leaves the current one.
        if (count > 1 && GetColorArgument(MethodSlot(args, count, 1), color)) setColor(color);
    } else if (m == u"GetBackColor") {
        TVariable* slot = MethodSlot(args, count, 1);
        // An omitted result slot is skipped, so getColor is not even called.
        if (slot && !IsArgumentOmitted(slot)) SetColorResult(slot, getColor());
    } else if (m == u"SetBounds") {
        QWidget* w = control.Widget();
        // Bounds start from the widget's current geometry, so only the slots given and readable
        // change it.
        int32_t bounds[4] = {w->x(), w->y(), w->width(), w->height()};
        for (int k = 1; k <= 4; ++k) {
            int32_t v = 0;
            if (TVariable* slot = MethodSlot(args, count, k); slot && !IsArgumentOmitted(slot) &&
                                                               GetIntegerArgument(slot, v))
                bounds[k - 1] = v;
        }
        // Negative sizes clamp to zero: a Width of -5 gives a zero-wide widget at the same
        // position.
        w->setGeometry(bounds[0], bounds[1], std::max(0, bounds[2]), std::max(0, bounds[3]));
    }
}

// -- variable list ---------------------------------------------------------

const std::array<TMethodRows, 13> kVariableListMethods = {{
    {"Read", {"vsifdbcor:~~ResultVariable", "ior:~~Index(Int)"}},
    {"Write", {"vsifdbcor:~~Variable", "ior:~~Index(Int)"}},
    {"Add", {"vsifdbcor:~~Variable", "vio:~~ResultIndex(Int)"}},
    {"Delete", {"ior:~~Index(Int)"}},
    {"Clear", {}},
    {"GetCount", {"vior:~~ResultCount(Int)"}},
    {"AddSubList", {"vo:~~ResultSubVariableList"}},
    {"DeleteSubList", {"ior:~~SubListIndex(Int)"}},
    {"ClearSubLists", {}},
    {"GetSubList", {"vor:~~ResultSubVariableList", "ior:~~SubVariableLIstIndex(Int)"}},
    {"GetSubCount", {"vior:~~ResultSubListCount(Int)"}},
    {"SaveToFile", {"sor:~~FileName(String)"}},
    {"LoadFromFile", {"sor:~~FileName(String)"}},
}};

// The list the receiver holds: a variable list object's content or a
// sub-list. A sub-list that has been deleted is an error; no receiver, or
// any other object, gives none.
TSubVariableList* receiverList(const TVariable* slot) {
    if (!slot) return nullptr;
    // A held object pointer that has become null means the list or sub-list no longer exists,
    // which is an error rather than a silent no-op.
    if (const auto* held = std::get_if<QPointer<QObject>>(&slot->PointerValue); held && held->isNull()) {
        RaiseActionError(QStringLiteral("The variable list no longer exists."));
        return nullptr;
    }
    QObject* object = ReceiverObject(slot);
    // A variable list control stands for its whole list; anything else must itself be a sub-list,
    // or null is returned.
    if (auto* control = dynamic_cast<TZxVariableList*>(object)) return &control->VariableList();
    return dynamic_cast<TSubVariableList*>(object);
}

bool index(TMethodArgs& args, int count, int k, int32_t& value) {
    return GetIntegerArgument(MethodSlot(args, count, k), value);
}
} // namespace

void PanelGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kBoxMethods); }

void PanelGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i10~~Panel");
    if (const TMethodRows* method = FindMethodRows(kBoxMethods, m)) AppendMethodRows(rows, *method);
}

void PanelExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    auto* panel = ReceiverAs<TZxPanel>(MethodSlot(args, count, 0));
    if (!panel) return;
    // The panel's colour is set on the control and copied into its block, when it has one, so the
    // two agree.
    executeBoxMethod(*panel, m, args, count, [panel] { return panel->Color(); },
                     [panel](TColor c) {
                         panel->SetColor(c);
                         if (auto* b = BlockOf<TZxPanelBlock>(*panel)) b->Color = c;
                     });
}

void ScrollBoxGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kBoxMethods); }

void ScrollBoxGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i19~~ScrollBox");
    if (const TMethodRows* method = FindMethodRows(kBoxMethods, m)) AppendMethodRows(rows, *method);
}

void ScrollBoxExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    auto* box = ReceiverAs<TZxScrollBox>(MethodSlot(args, count, 0));
    if (!box) return;
    // A scroll box keeps its colour only in its block; with no block GetBackColor reports 0, and
    // the setter edits the block through EditShownBlock.
    executeBoxMethod(*box, m, args, count,
                     [box] { return BlockOf<TZxScrollBoxBlock>(*box) ? BlockOf<TZxScrollBoxBlock>(*box)->Color : 0; },
                     [box](TColor c) { EditShownBlock<TZxScrollBoxBlock>(*box, [c](auto& b) { b.Color = c; }); });
}

void VariableListGetMethodNames(QStringList& list, bool isWeb) {
    // A web project lists no variable-list methods, and the argument and execute routines below
    // also return at once for it.
    if (!isWeb) AppendMethodNames(list, kVariableListMethods);
}

void VariableListGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) return;
    rows << QStringLiteral("vor:~i102~~VariableList");
    if (const TMethodRows* method = FindMethodRows(kVariableListMethods, m)) AppendMethodRows(rows, *method);
}

void VariableListExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    const TMethodRows* method = FindMethodRows(kVariableListMethods, m);
    if (!method || count < 1) return;
    // the least count: the receiver and every row
    if (count < 1 + static_cast<int>(method->rows.size())) return;
    TSubVariableList* list = receiverList(MethodSlot(args, count, 0));
    if (!list) return;
    int32_t i = 0;
    TVariable* slot1 = MethodSlot(args, count, 1);
    if (m == u"Read") {
        if (index(args, count, 2, i)) list->Read(slot1, i);
    } else if (m == u"Write") {
        if (index(args, count, 2, i)) list->Write(slot1, i);
    } else if (m == u"Add") {
        // Add writes the new element's index into slot 2.
        SetIntegerResult(MethodSlot(args, count, 2), list->Add(slot1));
    } else if (m == u"Delete") {
        // Delete and DeleteSubList take their index from slot 1, as they have no value slot.
        if (index(args, count, 1, i)) list->Delete(i);
    } else if (m == u"Clear") {
        list->Clear();
    } else if (m == u"GetCount") {
        SetIntegerResult(slot1, list->GetCount());
    } else if (m == u"AddSubList") {
        SetObjectResult(slot1, QPointer<QObject>(list->AddSubList()));
    } else if (m == u"DeleteSubList") {
        if (index(args, count, 1, i)) list->DeleteSubList(i);
    } else if (m == u"ClearSubLists") {
        list->ClearSubLists();
    } else if (m == u"GetSubList") {
        if (!index(args, count, 2, i)) return;
        TSubVariableList* sub = list->GetSubList(i);
        // An index that gives no sub-list leaves the result variable unchanged.
        if (sub) SetObjectResult(slot1, QPointer<QObject>(sub));
    } else if (m == u"GetSubCount") {
        SetIntegerResult(slot1, list->GetSubCount());
    } else if (m == u"SaveToFile") {
        QString name;
        // Only a readable file name is tried; a failed save or load is an action error.
        if (GetStringArgument(slot1, name) && !list->SaveToFile(name))
            RaiseActionError(QStringLiteral("Failed to write file."));
    } else if (m == u"LoadFromFile") {
        QString name;
        if (GetStringArgument(slot1, name) && !list->LoadFromFile(name))
            RaiseActionError(QStringLiteral("Failed to read file."));
    }
}
