#include "catalogue/string_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/method_rows.h"
#include "model/services.h"
#include "model/web_session.h"

#include <algorithm>
#include <array>

namespace {
const std::array<TMethodRows, 8> kMethods = {{
    {"Part", {"vsor:~~Arg1(String)", "ior:~~Arg2(IndexInteger)", "ior:~~Arg3(CountInteger)"}},
    {"Delete", {"vsor:~~Arg1(String)", "ior:~~Arg2(IndexInteger)", "ior:~~Arg3(CountInteger)"}},
    {"Length", {"vior:~~Arg1(ResultInteger)", "sor:~~Arg2(String)"}},
    {"LowerCase", {"vsor:~~Arg1(String)"}},
    {"UpperCase", {"vsor:~~Arg1(String)"}},
    {"Pos", {"vior:~~Arg1(ResultInteger)", "sor:~~Arg2(SubString)", "sor:~~Arg3(String)"}},
    {"Replace",
     {"vsor:~~Arg1(String)", "sor:~~Arg2(OldPatternString)", "sor:~~Arg3(NewPatternString)",
      "bo:~~Arg4(ReplaceAllBoolean)", "bo:~~Arg5(IgnoreCaseBoolean)"}},
    {"Trim", {"vsor:~~Arg1(String)"}},
}};

// True when the count reaches every one of the first n slots and none is omitted.
bool SlotsGiven(const TMethodArgs& args, int count, int n) {
    if (count < n) return false;
    for (int k = 0; k < n; ++k)
        if (IsArgumentOmitted(MethodSlot(args, count, k))) return false;
    return true;
}

// Count characters from the 1-based index: an index below 1 counts as 1, a
// start past the end or a count below 1 gives '', the count stops at the end.
QString CopyPart(const QString& text, int32_t index, int32_t count) {
    const qint64 start = std::max<qint64>(index, 1) - 1;
    if (start >= text.size() || count < 1) return {};
    return text.mid(start, std::min<qint64>(count, text.size() - start));
}

// Count characters removed from the 1-based index; an index outside the text
// or a count below 1 removes nothing.
QString DeletePart(QString text, int32_t index, int32_t count) {
    if (index < 1 || index > text.size() || count < 1) return text;
    const qint64 start = index - 1;
    return text.remove(start, std::min<qint64>(count, text.size() - start));
}

QString MapAsciiLetters(QString text, char16_t from, char16_t to, int shift) {
    for (QChar& c : text)
        if (c.unicode() >= from && c.unicode() <= to) c = QChar(static_cast<char16_t>(c.unicode() + shift));
    return text;
}

// Position of the first occurrence, 1-based; 0 when absent or when the
// sought text is empty.
int32_t FindPosition(const QString& sub, const QString& text) {
    if (sub.isEmpty()) return 0;
    return static_cast<int32_t>(text.indexOf(sub) + 1);
}

// The first or every occurrence of oldPattern replaced, left to right,
// without looking into what was put in; an empty pattern replaces nothing.
// A text that would grow much is asked for first (on the web); not given,
// the text stays as it was (false).
bool ReplaceText(QString& text, const QString& oldPattern, const QString& newPattern, bool all, bool ignoreCase) {
    if (oldPattern.isEmpty()) return true;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (newPattern.size() > oldPattern.size()) {
        // every occurrence counted, overlapping ones too: never less than replaced
        const size_t times = all ? size_t(text.count(oldPattern, cs)) : 1;
        const size_t made = size_t(text.size()) + times * size_t(newPattern.size() - oldPattern.size());
        if (!MayMake(WebRuntime().CurrentWebSession(), made * sizeof(QChar))) return false;
    }
    if (all) {
        text.replace(oldPattern, newPattern, cs);
        return true;
    }
    const qsizetype at = text.indexOf(oldPattern, 0, cs);
    if (at >= 0) text.replace(at, oldPattern.size(), newPattern);
    return true;
}

// Leading and trailing characters of code 32 and below removed.
QString TrimControls(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= 32) ++first;
    while (last > first && text.at(last - 1).unicode() <= 32) --last;
    return text.mid(first, last - first);
}

// Is methodName the name given? The sizes are compared first: most names
// differ in them.
template <size_t N>
bool Named(const QString& methodName, const char (&name)[N]) {
    if (methodName.size() != qsizetype(N - 1)) return false;
    const QChar* text = methodName.constData();
    for (size_t k = 0; k + 1 < N; ++k)
        if (text[k].unicode() != static_cast<unsigned char>(name[k])) return false;
    return true;
}

// An optional Boolean: false when omitted, absent or unreadable.
bool OptionalFlag(const TVariable* v) {
    bool value = false;
    return GetBooleanArgument(v, value) && value;
}
} // namespace

void StringGetMethodNames(QStringList& list, bool) {
    AppendMethodNames(list, kMethods);
}

void StringGetMethodArguments(QStringList& rows, const QString& methodName, bool) {
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    AppendMethodRows(rows, *method);
}

void StringExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool) {
    TVariable* slot0 = MethodSlot(args, count, 0);
    TVariable* slot1 = MethodSlot(args, count, 1);
    TVariable* slot2 = MethodSlot(args, count, 2);
    QString text;
    if (Named(methodName, "Part") || Named(methodName, "Delete")) {
        int32_t index = 0, n = 0;
        if (!SlotsGiven(args, count, 3) || !GetStringArgument(slot0, text) || !GetIntegerArgument(slot1, index) ||
            !GetIntegerArgument(slot2, n))
            return;
        const bool part = Named(methodName, "Part");
        SetStringResult(slot0, part ? CopyPart(text, index, n) : DeletePart(text, index, n));
    } else if (Named(methodName, "Length")) {
        if (SlotsGiven(args, count, 2) && GetStringArgument(slot1, text))
            SetIntegerResult(slot0, static_cast<int32_t>(text.size()));
    } else if (Named(methodName, "LowerCase")) {
        if (SlotsGiven(args, count, 1) && GetStringArgument(slot0, text))
            SetStringResult(slot0, MapAsciiLetters(text, u'A', u'Z', 'a' - 'A'));
    } else if (Named(methodName, "UpperCase")) {
        if (SlotsGiven(args, count, 1) && GetStringArgument(slot0, text))
            SetStringResult(slot0, MapAsciiLetters(text, u'a', u'z', 'A' - 'a'));
    } else if (Named(methodName, "Pos")) {
        QString sub;
        if (SlotsGiven(args, count, 3) && GetStringArgument(slot1, sub) && GetStringArgument(slot2, text))
            SetIntegerResult(slot0, FindPosition(sub, text));
    } else if (Named(methodName, "Replace")) {
        QString oldPattern, newPattern;
        if (!SlotsGiven(args, count, 3) || !GetStringArgument(slot0, text) || !GetStringArgument(slot1, oldPattern) ||
            !GetStringArgument(slot2, newPattern))
            return;
        const bool all = OptionalFlag(MethodSlot(args, count, 3));
        const bool ignoreCase = OptionalFlag(MethodSlot(args, count, 4));
        if (ReplaceText(text, oldPattern, newPattern, all, ignoreCase)) SetStringResult(slot0, text);
    } else if (Named(methodName, "Trim")) {
        if (SlotsGiven(args, count, 1) && GetStringArgument(slot0, text)) SetStringResult(slot0, TrimControls(text));
    }
}
