#pragma once
// One variable or value, and the helpers that copy, clear and name them.
// Array elements are shared pointers so that a reference to an element or to
// a variable (a pointer value) can be held weakly: a reference that outlives
// its target reads as nil instead of freed memory.

#include "model/types.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <memory>
#include <variant>
#include <vector>

struct TVariable;
using PVariable = std::shared_ptr<TVariable>;

// What a pointer variable refers to: another variable or a live object. Never stored.
using TPointerValue = std::variant<std::monostate, std::weak_ptr<TVariable>, QPointer<QObject>>;

// Variables live in shared pointers (list elements); a variable can hand out
// a weak reference to itself for pointer values.
struct TVariable : std::enable_shared_from_this<TVariable> {
    QString VarName;
    TVariableType VarType = vtNil;
    int32_t IntValue = 0;
    double FloatValue = 0.0;
    QString StringValue;
    TPointerValue PointerValue;
    std::vector<PVariable> ArrayValue;

    TVariable() = default;
    TVariable(QString name, TVariableType type) : VarName(std::move(name)), VarType(type) {}
    // Copies are deep: the copy owns new array elements.
    TVariable(const TVariable& other);
    TVariable& operator=(const TVariable& other);
    TVariable(TVariable&&) noexcept = default;
    TVariable& operator=(TVariable&&) noexcept = default;

    // Booleans are stored as -1 (true) and 0; any non-zero value reads as true.
    bool BoolValue() const { return IntValue != 0; }
    void SetBool(bool b) { IntValue = b ? -1 : 0; }
};

// Deep equality of the stored fields (pointer values are not compared).
bool SameStoredValue(const TVariable& a, const TVariable& b);

PVariable NewVariable(QString name = {}, TVariableType type = vtNil);

// The display word of a type: "Unknow", "String", "Int", "Float", "DateTime",
// "Color", "Bool", "Object", "Array", and '' for raw constants.
QString GetVariableTypeName(TVariableType type);
// Empties the variable's elements (nested arrays go with them) and releases it.
void DisposeVariable(PVariable& variable);
// Empties ArrayValue; the variable's type is unchanged.
void ClearVariableArray(TVariable& variable);
// Dest takes Source's name, type, numbers and pointer value; its text only when
// Source is a string; for an array, Dest's elements are replaced by deep copies.
void CopyVariable(TVariable& dest, const TVariable& source);
