#pragma once
// Tables of method calls for the kinds' tests: each case builds fresh
// argument variables, runs one call through ExecuteMethod as an action's
// method call would, and compares the slots afterwards and the action error
// raised (if any).

#include "catalogue/catalogue.h"
#include "tests/catalogue/catalogue_fixture.h"

#include <QtCore/QString>
#include <functional>
#include <optional>
#include <vector>

inline PVariable StrVar(const QString& text, const QString& name = QStringLiteral("s")) {
    auto v = Var(name, vtString);
    v->StringValue = text;
    return v;
}
inline PVariable IntVarOf(int32_t value, const QString& name = QStringLiteral("n")) {
    auto v = Var(name, vtInteger);
    v->IntValue = value;
    return v;
}
inline PVariable FloatVarOf(double value, const QString& name = QStringLiteral("f")) {
    auto v = Var(name, vtFloat);
    v->FloatValue = value;
    return v;
}
inline PVariable ColorVarOf(int32_t value, const QString& name = QStringLiteral("c")) {
    auto v = Var(name, vtColor);
    v->IntValue = value;
    return v;
}
inline PVariable BoolVarOf(bool value, const QString& name = QStringLiteral("b")) {
    auto v = Var(name, vtBoolean);
    v->SetBool(value);
    return v;
}
inline PVariable NilVar(const QString& name = QStringLiteral("u")) { return Var(name, vtNil); }
inline PVariable Omitted() { return Raw(QStringLiteral("~")); }

// A slot's value as the tables write it: the text of a string, the decimal
// of an integer or colour, "true"/"false", the shortest float text, "nil"
// for a vtNil variable, "raw:" and the text for a constant, "null" for a
// missing slot.
inline QString SlotText(const TVariable* v) {
    if (!v) return QStringLiteral("null");
    switch (v->VarType) {
    case vtString: return v->StringValue;
    case vtInteger: case vtColor: return QString::number(v->IntValue);
    case vtBoolean: return v->BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case vtFloat: case vtDateTime: return QString::number(v->FloatValue, 'g', 17);
    case vtNil: return QStringLiteral("nil");
    case vtRaw: return QStringLiteral("raw:") + v->StringValue;
    default: return QStringLiteral("?");
    }
}

struct TSlotExpect {
    int slot;
    TVariableType type;
    const char* value;  // as SlotText writes it (UTF-8)
};

struct TMethodCase {
    const char* label;
    const char* method;
    std::function<TMethodArgs()> args;
    std::vector<TSlotExpect> expected;  // slots checked after the call
    const char* error = nullptr;         // the action error the call raises
    int count = -1;                      // -1: the number of slots built
    bool script = false;                 // the project uses script syntax
};

// Runs every case against the kind and reports each mismatch with its label.
inline void RunMethodTable(int32_t kind, const std::vector<TMethodCase>& cases, bool isWeb = false) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Project.AppScriptType = c.script ? apstScript : apstNone;
        TMethodArgs args = c.args();
        const int count = c.count >= 0 ? c.count : static_cast<int>(args.size());
        const auto error = ErrorOf([&] { ExecuteMethod(kind, QString::fromUtf8(c.method), args, count, isWeb); });
        if (c.error) {
            EXPECT_EQ(error.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.error));
        } else {
            EXPECT_FALSE(error) << error->toStdString();
        }
        for (const auto& e : c.expected) {
            const TVariable* v = e.slot < static_cast<int>(args.size()) ? args[static_cast<size_t>(e.slot)].get() : nullptr;
            SCOPED_TRACE(testing::Message() << "slot " << e.slot);
            ASSERT_TRUE(v);
            EXPECT_EQ(v->VarType, e.type);
            EXPECT_EQ(SlotText(v), QString::fromUtf8(e.value));
        }
    }
}

inline QStringList MethodNamesOf(int32_t kind, bool isWeb = false) {
    QStringList list;
    GetMethodNames(kind, list, false, isWeb);
    return list;
}
inline QStringList MethodRowsOf(int32_t kind, const char* method, bool isWeb = false) {
    QStringList rows;
    GetMethodArguments(rows, kind, QString::fromLatin1(method), isWeb);
    return rows;
}
