/*
 * Carries out the "Shell" kind's methods by handing paths, addresses and commands to the launcher,
 * and exposes ShellRunOperation and FindExecutablePath to other callers. ShellExecuteMethod reads
 * its slots, resolves written paths with ResolvedPath, then calls ShellRunOperation. That function
 * chooses between opening an address, starting an executable, opening a file or folder through its
 * file URL, and printing with lp. Results are the kShell codes, where a value above 32 counts as
 * success. Web projects get no names, rows or actions.
 */
#include "catalogue/shell_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/launcher.h"
#include "catalogue/method_rows.h"
#include "model/globals.h"
#include "model/paths.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

namespace {
// "ShellExecute" builds its first row itself (quoted choices in script syntax).
const TMethodRows kMethods[] = {
    {"Open", {"sor:~~FileOrWebsiteURL(String)"}},
    {"Print", {"sor:~~DocumentFile(String)"}},
    {"Email", {"sor:~~EmailAddress(String)"}},
    {"Browse", {"sor:~~Folder(String)"}},
    {"ShellExecute",
     {"sor:~~File(String)", "so:~~Parameters(String)", "so:~~Directory(String)", "io:~~ShowCmd(Integer)",
      "vio:~~Result(IntegerVariable)"}},
    {"FindExecutable", {"sor:~~File(String)", "sor:~~Directory(String)", "vsor:~~Result(String)"}},
    {"FindWindow", {"sor:~~WindowName(String)", "vior:~~ResultHWND(Int)"}},
    {"SetForegroundWindow", {"ior:~~hWnd(Int)"}},
};

// An address with a scheme of two or more letters ("http:", "mailto:"; a
// drive letter is no scheme), or one beginning with "www.".
bool IsAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch() || text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

QUrl AddressUrl(const QString& text) {
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
    return QUrl(text, QUrl::TolerantMode);
}

// A path written by the user: relative to the project (or the executable)
// when it begins with "\" or ".", then made a path for the disk. An address
// stays as written.
QString ResolvedPath(const QString& text) {
    // Addresses come back untouched, so a URL is never rewritten as a local path.
    if (IsAddress(text)) return text;
    return ResolveLocalPath(text, {}, false);
}

bool ReadResolvedPath(TVariable* v, QString& path) {
    QString text;
    if (!GetStringArgument(v, text)) return false;
    path = ResolvedPath(text);
    return true;
}

// A name without a folder part that is not in the current folder is looked
// up as a program on the search path (PATH), as the shell does; any other
// file is taken as written.
QString LocateItem(const QString& file) {
    // Only a forward slash counts as a folder part. A bare name such as "tool" that is absent from
    // the current folder becomes the path that findExecutable reports, or stays as written when
    // the search finds nothing.
    if (file.contains(u'/') || QFileInfo::exists(file)) return file;
    const QString program = QStandardPaths::findExecutable(file);
    return program.isEmpty() ? file : program;
}

int32_t OpenItem(const QString& file, const QString& parameters, const QString& directory) {
    // Addresses go to OpenUrl. Otherwise the located item must exist. An executable regular file
    // is started with parameters split like a command line (-a "b c" gives -a and b c) and
    // directory as its working folder. Anything else, folders included, is opened through its file
    // URL.
    if (IsAddress(file)) return Launcher().OpenUrl(AddressUrl(file)) ? kShellSucceeded : kShellNoAssociation;
    const QFileInfo info(LocateItem(file));
    if (!info.exists()) return kShellFileNotFound;
    if (info.isFile() && info.isExecutable())
        return Launcher().StartProgram(info.absoluteFilePath(), QProcess::splitCommand(parameters), directory)
                   ? kShellSucceeded
                   : kShellAccessDenied;
    return Launcher().OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kShellSucceeded : kShellNoAssociation;
}
} // namespace

int32_t ShellRunOperation(const QString& operation, const QString& file, const QString& parameters,
                          const QString& directory, int32_t /*showCmd*/) {
    // An empty file fails before the verb is looked at, so it gives kShellFileNotFound even for
    // "explore" or "print".
    if (file.isEmpty()) return kShellFileNotFound;
    // Verbs are compared in lower case, so "Print" and "PRINT" both match.
    const QString verb = operation.toLower();
    if (verb.isEmpty() || verb == u"open") return OpenItem(file, parameters, directory);
    // Non-open verbs act only on local paths, and unlike "open" they do not search PATH, so a
    // relative name is taken against the current folder.
    if (IsAddress(file)) return kShellNoAssociation;
    const QFileInfo info(file);
    if (!info.exists()) return kShellFileNotFound;
    if (verb == u"explore") {
        if (!info.isDir()) return kShellNoAssociation;
        return Launcher().OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kShellSucceeded
                                                                                : kShellNoAssociation;
    }
    if (verb == u"print") {
        if (!info.isFile()) return kShellNoAssociation;
        // The system's print command; "--" ends its options, so no file
        // name is ever read as one.
        return Launcher().StartProgram(QStringLiteral("lp"), {QStringLiteral("--"), info.absoluteFilePath()},
                                       directory)
                   ? kShellSucceeded
                   : kShellNoAssociation;
    }
    // Any other verb, such as "edit", gets kShellNoAssociation after the file has been checked for
    // existence.
    return kShellNoAssociation;
}

QString FindExecutablePath(const QString& file, const QString& directory) {
    // An empty name gives an empty string without asking the launcher.
    if (file.isEmpty()) return {};
    return Launcher().FindExecutable(file, directory);
}

void ShellGetMethodNames(QStringList& list, bool isWeb) {
    if (isWeb) return;
    AppendMethodNames(list, kMethods);
}

void ShellGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb) {
    if (isWeb) return;
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    // The Operation row goes first and is chosen by script type: for apstScript the choices are
    // quoted, otherwise they are bare. The table's rows follow it.
    if (methodName == u"ShellExecute")
        rows << (Project.AppScriptType == apstScript
                     ? QStringLiteral("sor:~e\"open\",\"print\",\"explore\"~~Operation(String)")
                     : QStringLiteral("sor:~eopen,print,explore~~Operation(String)"));
    AppendMethodRows(rows, *method);
}

void ShellExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    TVariable* slot0 = MethodSlot(args, count, 0);
    TVariable* slot1 = MethodSlot(args, count, 1);
    QString path;
    if (methodName == u"Open") {
        if (!ReadResolvedPath(slot0, path)) return;
        // A result above 32 is success (kShellSucceeded is 42); only a failure falls through to
        // the fallback below.
        if (ShellRunOperation(QStringLiteral("open"), path, {}, {}, 1) > 32) return;
        // The opener failed: the program associated with the file, if any.
        if (const QString program = FindExecutablePath(path, {}); !program.isEmpty())
            Launcher().StartProgram(program, {path}, {});
    } else if (methodName == u"Print") {
        // Print, Email and Browse discard the result code; only ShellExecute hands it back to the
        // script.
        if (ReadResolvedPath(slot0, path)) ShellRunOperation(QStringLiteral("print"), path, {}, {}, 1);
    } else if (methodName == u"Email") {
        QString address;
        if (GetStringArgument(slot0, address))
            ShellRunOperation(QStringLiteral("open"), QStringLiteral("mailto:") + address, {}, {}, 1);
    } else if (methodName == u"Browse") {
        if (ReadResolvedPath(slot0, path)) ShellRunOperation(QStringLiteral("explore"), path, {}, {}, 1);
    } else if (methodName == u"ShellExecute") {
        QString operation, parameters, directory;
        int32_t showCmd = 1;
        // The operation and file must be readable and count at least 5. The parameters, directory
        // and showCmd reads that follow are not checked, so a failed read does not stop the call.
        if (count < 5 || !GetStringArgument(slot0, operation) || !ReadResolvedPath(slot1, path)) return;
        GetStringArgument(MethodSlot(args, count, 2), parameters);
        ReadResolvedPath(MethodSlot(args, count, 3), directory);
        GetIntegerArgument(MethodSlot(args, count, 4), showCmd);
        const int32_t result = ShellRunOperation(operation, path, parameters, directory, showCmd);
        // The code goes to slot 5, the Result row that follows the five inputs.
        SetIntegerResult(MethodSlot(args, count, 5), result);
    } else if (methodName == u"FindExecutable") {
        QString directory;
        if (count < 3 || !ReadResolvedPath(slot0, path)) return;
        ReadResolvedPath(slot1, directory);
        // Slot 2 is written only when a program is found; otherwise it keeps its previous value.
        if (const QString program = FindExecutablePath(path, directory); !program.isEmpty())
            SetStringResult(MethodSlot(args, count, 2), program);
    } else if (methodName == u"FindWindow") {
        QString title;
        if (count >= 2 && GetStringArgument(slot0, title)) SetIntegerResult(slot1, Launcher().FindWindow(title));
    } else if (methodName == u"SetForegroundWindow") {
        int32_t handle = 0;
        if (GetIntegerArgument(slot0, handle)) Launcher().SetForegroundWindow(handle);
    }
}
