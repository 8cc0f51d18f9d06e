/*
 * Answers the System kind on the desktop. Each version question reports false, and GetOSVersion
 * writes the major, minor and build numbers into slots 0 to 2. Those numbers come from
 * OSVersionInfo once start-up has filled it, and otherwise from the kernel's release text, parsed
 * by VersionNumbers. In a web project the kind lists no methods and no argument rows, and its
 * executor does nothing.
 */
#include "catalogue/system_kind.h"

#include "catalogue/arguments.h"

#include <QtCore/QSysInfo>

namespace {

// The version questions and the version each asks about. The application
// never runs on that system here, so every question answers false.
struct TVersionQuestion {
    const char* Method;
    const char* Row;
};
// Each entry pairs a method name with its one result row; the names, the rows and the executor all
// walk this same table.
constexpr TVersionQuestion kQuestions[] = {
    {"Is2000", "vbor:~~Is2000(Bool)"},    {"IsXP", "vbor:~~IsXP(Bool)"},       {"Is2003", "vbor:~~Is2003(Bool)"},
    {"IsVista", "vbor:~~IsVista(Bool)"}, {"IsWin7", "vbor:~~IsWin7(Bool)"},
};

const QString kGetOSVersion = QStringLiteral("GetOSVersion");

int32_t AsInt(uint32_t value) { return static_cast<int32_t>(value); }

} // namespace

TOSVersionInfo VersionNumbers(QStringView release) {
    // by hand: a regular expression would cost every start more than the
    // rest of this work
    TOSVersionInfo info;
    QStringView rest = release;
    // The fields are filled in order, and each one after the major needs a leading dot. Parsing
    // stops at the first missing dot or digit and leaves that field and the later ones unset here:
    // "6.1.0-18" gives 6, 1 and 0, while "5.x" gives 5 and stops.
    for (auto* part : {&info.dwMajorVersion, &info.dwMinorVersion, &info.dwBuildNumber}) {
        if (part != &info.dwMajorVersion) {
            if (!rest.startsWith(u'.')) break;
            rest = rest.mid(1);
        }
        qsizetype digits = 0;
        while (digits < rest.size() && rest[digits].isDigit()) ++digits;
        if (digits == 0) break;
        *part = rest.left(digits).toUInt();
        rest = rest.mid(digits);
    }
    return info;
}

TOSVersionInfo KernelVersionInfo() { return VersionNumbers(QSysInfo::kernelVersion()); }

// A major version of 0 means start-up has not filled OSVersionInfo, so the kernel is asked again
// on each such call.
TOSVersionInfo CurrentOSVersionInfo() { return OSVersionInfo.dwMajorVersion != 0 ? OSVersionInfo : KernelVersionInfo(); }

void SystemGetMethodNames(QStringList& list, bool isWeb) {
    if (isWeb) return;
    for (const auto& q : kQuestions) list << QString::fromLatin1(q.Method);
    list << kGetOSVersion;
}

void SystemGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb) {
    if (isWeb) return;
    for (const auto& q : kQuestions)
        if (methodName == QLatin1StringView(q.Method)) {
            rows << QString::fromLatin1(q.Row);
            return;
        }
    if (methodName == kGetOSVersion)
        rows << QStringLiteral("vior:~~MajorVersion(Int)") << QStringLiteral("vio:~~MinorVersion(Int)")
             << QStringLiteral("vio:~~BuildNumber(Int)");
}

void SystemExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    for (const auto& q : kQuestions)
        if (methodName == QLatin1StringView(q.Method)) {
            SetBooleanResult(MethodSlot(args, count, 0), false);
            return;
        }
    if (methodName == kGetOSVersion) {
        const TOSVersionInfo info = CurrentOSVersionInfo();
        SetIntegerResult(MethodSlot(args, count, 0), AsInt(info.dwMajorVersion));
        SetIntegerResult(MethodSlot(args, count, 1), AsInt(info.dwMinorVersion));
        SetIntegerResult(MethodSlot(args, count, 2), AsInt(info.dwBuildNumber));
    }
}
