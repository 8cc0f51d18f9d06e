#include "catalogue/catalogue.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/kind_table.h"
#include "model/action_error.h"
#include "model/types.h"

#include <QtWidgets/QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {
TMethodKindTable& Table() {
    static TMethodKindTable table = BuiltInMethodKinds();
    return table;
}

struct TGenericMethod {
    const char* name;
    const char* row;
};
// The frame's methods for most kinds, in list order, with their signature rows.
constexpr std::array<TGenericMethod, 4> kGenericMethods = {{
    {"SetEnabled", "bor:~~Enabled"},
    {"GetEnabled", "vbor:~~Enabled"},
    {"SetVisible", "bor:~~Visible"},
    {"GetVisible", "vbor:~~Visible"},
}};

const TGenericMethod* FindGenericMethod(const QString& name) {
    for (const auto& m : kGenericMethods)
        if (name == QLatin1String(m.name)) return &m;
    return nullptr;
}

// On the web only these built-in kinds run; the others are desktop services.
bool RunsOnWeb(int32_t kind) {
    switch (kind) {
    case mkApp: case mkForm: case mkFont: case mkDialogs: case mkDateTime:
    case mkString: case mkColor: case mkRandom: case mkStrings:
        return true;
    default:
        return kind >= 0;
    }
}

// The receiver's own flag, as a control or menu item holds it (not whether
// its parents are enabled or shown); false for any other receiver.
bool ReceiverFlag(QObject* receiver, TControlFlag flag, bool isWeb) {
    if (isWeb)
        if (const auto web = CatalogueHost().GetWebControlFlag(receiver, flag)) return *web;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return flag == TControlFlag::Enabled ? widget->isEnabledTo(widget->parentWidget())
                                             : widget->isVisibleTo(widget->parentWidget());
    if (auto* item = dynamic_cast<TMenuItemReceiver*>(receiver))
        return flag == TControlFlag::Enabled ? item->Target.Enabled : item->Target.Visible;
    return false;
}

void SetReceiverFlag(QObject* receiver, TControlFlag flag, bool value, bool isWeb) {
    if (isWeb) {
        // the web runtime decides which of its controls take the flag; on
        // the web only its own controls change visibility
        if (CatalogueHost().SetWebControlFlag(receiver, flag, value) || flag == TControlFlag::Visible) return;
    }
    if (auto* widget = qobject_cast<QWidget*>(receiver)) {
        if (flag == TControlFlag::Enabled) widget->setEnabled(value);
        else widget->setVisible(value);
    } else if (auto* item = dynamic_cast<TMenuItemReceiver*>(receiver)) {
        (flag == TControlFlag::Enabled ? item->Target.Enabled : item->Target.Visible) = value;
        item->NotifyChange();
    }
}

void ExecuteGenericMethod(const TGenericMethod& method, TMethodArgs& args, int count, bool isWeb) {
    TVariable* slot0 = MethodSlot(args, count, 0);
    if (count < 2 || !slot0 || !IsPointerValueSet(slot0->PointerValue)) return;
    QObject* receiver = ReceiverObject(slot0);
    TVariable* slot1 = MethodSlot(args, count, 1);
    const QLatin1String name(method.name);
    const TControlFlag flag = name.endsWith(QLatin1String("Enabled")) ? TControlFlag::Enabled : TControlFlag::Visible;
    if (name.startsWith(QLatin1String("Set"))) {
        bool value = false;
        if (GetBooleanArgument(slot1, value)) SetReceiverFlag(receiver, flag, value, isWeb);
    } else {
        SetBooleanResult(slot1, ReceiverFlag(receiver, flag, isWeb));
    }
}
} // namespace

const TMethodKindEntry* FindMethodKindEntry(int32_t kind) {
    if (kind < kFirstMethodKind || kind > kLastMethodKind) return nullptr;
    return &Table()[static_cast<size_t>(kind - kFirstMethodKind)];
}

TMethodKindEntry ReplaceMethodKindEntry(int32_t kind, const TMethodKindEntry& entry) {
    if (kind < kFirstMethodKind || kind > kLastMethodKind) return {};
    return std::exchange(Table()[static_cast<size_t>(kind - kFirstMethodKind)], entry);
}

bool HasGenericMethods(int32_t kind) {
    if (kind >= kFirstMethodKind && kind < 0) return kind == mkMenuItem;
    switch (kind) {
    case otTabSheet: case otDBQuery: case otDBTable: case otImageList: case otTimer:
    case otRepContainer: case otVariableList:
        return false;
    default:
        return kind < otReport || kind > otRepImage;
    }
}

void GetMethodNames(int32_t kind, QStringList& list, bool projectAction, bool isWeb) {
    // projectAction is part of the call so that a kind may tell project actions
    // from page actions; no kind does so far
    if (const auto* entry = FindMethodKindEntry(kind); entry && entry->GetMethodNames) entry->GetMethodNames(list, isWeb);
    if (HasGenericMethods(kind))
        for (const auto& m : kGenericMethods) list << QLatin1String(m.name);
}

void GetMethodArguments(QStringList& rows, int32_t kind, const QString& methodName, bool isWeb) {
    if (const auto* entry = FindMethodKindEntry(kind); entry && entry->GetMethodArguments)
        entry->GetMethodArguments(rows, methodName, isWeb);
    else if (kind >= 0)
        rows << QStringLiteral("vor:~~") + GetObjectTypeName(kind);
    if (!HasGenericMethods(kind)) return;
    if (const auto* generic = FindGenericMethod(methodName)) rows << QLatin1String(generic->row);
}

void ExecuteMethod(int32_t kind, const QString& methodName, TMethodArgs& args, int count, bool isWeb) {
    count = std::clamp(count, 0, static_cast<int>(std::min<size_t>(args.size(), INT32_MAX)));
    // App's "Exit" is the one method that takes no argument at all
    if (count < 1 && kind != mkApp) return;
    const TGenericMethod* generic = HasGenericMethods(kind) ? FindGenericMethod(methodName) : nullptr;
    const TMethodKindEntry* entry = FindMethodKindEntry(kind);
    if (entry && entry->ExecuteMethod && (!isWeb || RunsOnWeb(kind))) entry->ExecuteMethod(methodName, args, count, isWeb);
    // a kind's own executor runs first; kinds with their own "SetEnabled" or
    // "SetVisible" are among those without the generic methods
    if (generic) ExecuteGenericMethod(*generic, args, count, isWeb);
}
