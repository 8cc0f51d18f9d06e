/*
 * Deep copying, comparison and release of variables: a copy gives every array element a new shared
 * object, so changing a copy's elements never reaches the source, and release empties each
 * element's own elements before dropping its pointer.
 */
#include "model/variable.h"

#include <array>
#include <cstring>

// The shared-from-this base starts fresh rather than copied, so the copy has no tie to the
// source's owner; elements are copied by this same constructor, to any depth.
TVariable::TVariable(const TVariable& o)
    : std::enable_shared_from_this<TVariable>(), VarName(o.VarName), VarType(o.VarType), IntValue(o.IntValue), FloatValue(o.FloatValue),
      StringValue(o.StringValue), PointerValue(o.PointerValue) {
    ArrayValue.reserve(o.ArrayValue.size());
    for (const auto& e : o.ArrayValue) ArrayValue.push_back(std::make_shared<TVariable>(*e));
}

TVariable& TVariable::operator=(const TVariable& o) {
    if (this != &o) {
        // Copy, then move in: a throwing copy leaves *this unchanged, and the move keeps this
        // object's own shared-from-this link, since that base's assignment changes nothing.
        TVariable copy(o);
        *this = std::move(copy);
    }
    return *this;
}

bool SameStoredValue(const TVariable& a, const TVariable& b) {
    if (a.VarName != b.VarName || a.VarType != b.VarType || a.IntValue != b.IntValue ||
        a.StringValue != b.StringValue || a.ArrayValue.size() != b.ArrayValue.size())
        return false;
    // compare the bits, so NaN equals itself
    if (std::memcmp(&a.FloatValue, &b.FloatValue, sizeof(double)) != 0) return false;
    for (size_t i = 0; i < a.ArrayValue.size(); ++i)
        if (!SameStoredValue(*a.ArrayValue[i], *b.ArrayValue[i])) return false;
    return true;
}

PVariable NewVariable(QString name, TVariableType type) {
    return std::make_shared<TVariable>(std::move(name), type);
}

QString GetVariableTypeName(TVariableType type) {
    static const std::array<const char*, kVariableTypeCount> words = {
        "Unknow", "String", "Int", "Float", "DateTime", "Color", "Bool", "Object", "Array", ""};
    return type < words.size() ? QString::fromLatin1(words[type]) : QString();
}

void ClearVariableArray(TVariable& variable) {
    // from the last element to the first, each with its own elements
    while (!variable.ArrayValue.empty()) {
        // Disposing empties the shared element itself, so every other holder of that element sees
        // it emptied too.
        DisposeVariable(variable.ArrayValue.back());
        variable.ArrayValue.pop_back();
    }
}

void DisposeVariable(PVariable& variable) {
    if (!variable) return;
    ClearVariableArray(*variable);
    variable.reset();
}

void CopyVariable(TVariable& dest, const TVariable& source) {
    if (&dest == &source) return;
    dest.VarName = source.VarName;
    dest.VarType = source.VarType;
    dest.IntValue = source.IntValue;
    dest.FloatValue = source.FloatValue;
    dest.PointerValue = source.PointerValue;
    if (source.VarType == vtString) dest.StringValue = source.StringValue;
    // Copies are built before dest is cleared, so a source that is one of dest's own elements is
    // still intact when copied; a non-array source leaves dest's elements as they were.
    if (source.VarType == vtArray) {
        std::vector<PVariable> copies;
        copies.reserve(source.ArrayValue.size());
        for (const auto& e : source.ArrayValue) {
            auto c = NewVariable();
            CopyVariable(*c, *e);
            copies.push_back(std::move(c));
        }
        ClearVariableArray(dest);
        dest.ArrayValue = std::move(copies);
    }
}
