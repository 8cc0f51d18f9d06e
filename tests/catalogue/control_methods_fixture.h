#pragma once
// Calls of object kinds' methods on live controls: objects are loaded onto a
// page the way the player loads them, and each call goes through
// ExecuteMethod with the control in slot 0 and the given argument lines
// after it. An argument written "@name" is the fixture's variable of that
// name; any other text is a raw constant, as an argument line gives it.

#include "tests/catalogue/catalogue_fixture.h"
#include "tests/controls/control_fixture.h"

#include <map>
#include <vector>

class ControlMethodsTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        savedScript_ = Project.AppScriptType;
        Project.AppScriptType = apstNone;
        AddVar("s", vtString);
        AddVar("n", vtInteger);
        AddVar("b", vtBoolean);
        AddVar("c", vtColor);
        AddVar("d", vtDateTime);
        AddVar("o", vtPointer);
    }
    void TearDown() override {
        Project.AppScriptType = savedScript_;
        ControlTest::TearDown();
    }

    PVariable AddVar(const QString& name, TVariableType type) { return vars[name] = Var(name, type); }

    PVariable Slot(const QString& text) {
        if (text.startsWith(u'@')) return vars.at(text.mid(1));
        return Raw(text);
    }

    static PVariable Receiver(QObject* object) {
        auto v = NewVariable({}, vtPointer);
        v->PointerValue = QPointer<QObject>(object);
        return v;
    }

    // Runs kind's method with slot 0 holding receiver; the message of the
    // action error it raised, if any.
    std::optional<QString> CallOn(int32_t kind, QObject* receiver, const QString& method,
                                  const std::vector<QString>& argLines = {}, bool isWeb = false) {
        TMethodArgs args{Receiver(receiver)};
        for (const QString& s : argLines) args.push_back(Slot(s));
        return ErrorOf([&] { ExecuteMethod(kind, method, args, static_cast<int>(args.size()), isWeb); });
    }
    std::optional<QString> Call(const TZxObject& object, const QString& method, const std::vector<QString>& argLines = {},
                                bool isWeb = false) {
        return CallOn(object.ObjectType, object.ObjectControl.data(), method, argLines, isWeb);
    }

    // A variable's value as text: strings as they are, numbers and colours
    // in decimal, Booleans as true/false, nil as "-".
    QString Value(const QString& name) const {
        const TVariable& v = *vars.at(name);
        switch (v.VarType) {
        case vtString: return v.StringValue;
        case vtInteger: case vtColor: return QString::number(v.IntValue);
        case vtBoolean: return v.BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
        case vtDateTime: case vtFloat: return QString::number(v.FloatValue, 'g', 12);
        default: return QStringLiteral("-");
        }
    }

    std::map<QString, PVariable> vars;

private:
    TAppScriptType savedScript_ = apstNone;
};

// One call of a table: the method, its argument lines after the receiver, the state
// that follows and the action error it raises.
struct TMethodCase {
    const char* label;
    const char* method;
    std::vector<QString> argLines;
    const char* state;
    const char* error = nullptr;
};

inline std::optional<QString> ErrorText(const char* error) {
    return error ? std::optional<QString>(QString::fromUtf8(error)) : std::nullopt;
}
