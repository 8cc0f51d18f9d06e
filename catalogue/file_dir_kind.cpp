/*
 * Serves the FileAndDir kind: a table of method names and argument rows, and an executor that
 * dispatches by name in desktop projects. Path arguments go through ReadPath, which converts the
 * written text with LocalPath; an unreadable path makes the method do nothing, and most methods
 * also ignore an empty path. Folder listings, copying and ini access run in helpers. The ini
 * methods first read a file, section and identifier through ReadIniKey and then work on a TIniFile
 * for that file. GetSpecialFolder's argument rows are built at call time from the special folders
 * that currently resolve.
 */
#include "catalogue/file_dir_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/ini_file.h"
#include "catalogue/method_rows.h"
#include "model/folders.h"
#include "model/globals.h"
#include "model/paths.h"
#include "model/known_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace {
// "GetSpecialFolder" builds its first row itself (the folders that resolve now).
const TMethodRows kMethods[] = {
    {"ApplicationDir", {"vsor:~~Arg1(DirString)"}},
    {"GetSpecialFolder", {"vsor:~~ResultFolderPath(String)"}},
    {"CreateDir", {"sor:~~Dir(String)"}},
    {"DirExists", {"sor:~~Dir(String)", "vbor:~~ResultExists(bool)"}},
    {"FileExists", {"sor:~~FileName(String)", "vbor:~~ResultExists(bool)"}},
    {"GetFolderNames", {"sor:~~Dir(String)", "vsor:~~ResultFolderNames(String)"}},
    {"GetFileNames", {"sor:~~Dir(String)", "vsor:~~ResultFileNames(String)"}},
    {"Copy", {"sor:~~SourceFileOrDir(String)", "sor:~~TargetDir(String)"}},
    {"RemoveDir", {"sor:~~Dir(String)"}},
    {"DeleteFile", {"sor:~~File(String)"}},
    {"IniFileWrite",
     {"sor:~~Arg1(IniFileNameString)", "sor:~~Arg2(SectionString)", "sor:~~Arg3(IdentString)", "so:~~Arg4(AsString)",
      "io:~~Arg5(AsInteger)", "fo:~~Arg6(AsFloat)", "bo:~~Arg7(AsBoolean)", "co:~~Arg8(AsColor)",
      "do:~~Arg9(AsDateTime)"}},
    {"IniFileRead",
     {"sor:~~Arg1(IniFileNameString)", "sor:~~Arg2(SectionString)", "sor:~~Arg3(IdentString)",
      "vso:~~Arg4(AsString)", "vio:~~Arg5(AsInteger)", "vfo:~~Arg6(AsFloat)", "vbo:~~Arg7(AsBoolean)",
      "vco:~~Arg8(AsColor)", "vdo:~~Arg9(AsDateTime)"}},
};

// The "Id" row of "GetSpecialFolder": the names of the folders that resolve
// now offered as choices.
QString SpecialFolderIdRow() {
    // A folder whose path currently resolves to empty is left out of the choices.
    QStringList names;
    // In a script-type project each folder name is wrapped in double quotes.
    const bool script = Project.AppScriptType == apstScript;
    for (const TSpecialFolderInfo& info : SpecialFolders) {
        if (SpecialFolderPathByName(u'[' + info.FolderName + u']').isEmpty()) continue;
        names << (script ? u'"' + info.FolderName + u'"' : info.FolderName);
    }
    // With no resolving folder the row has no choice list; otherwise the names are joined by
    // commas after "~e", so folders A and B give "sor:~eA,B~~Id(String)".
    if (names.isEmpty()) return QStringLiteral("sor:~~Id(String)");
    return QStringLiteral("sor:~e") + names.join(u',') + QStringLiteral("~~Id(String)");
}

QString WithoutTrailingSeparator(QString path) {
    // Only one trailing separator is removed, and a one-character path such as "/" keeps it;
    // "C:/dir/" becomes "C:/dir".
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\'))) path.chop(1);
    return path;
}

// The folder part of a file name, without the separator that ends it.
QString FolderOf(const QString& fileName) {
    // Whichever separator comes last counts, so "a\b/c.txt" gives "a\b"; a name with no separator
    // gives ''.
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : fileName.left(slash);
}

// A path argument: '' when omitted or unreadable (the caller then does nothing).
bool ReadPath(TVariable* v, QString& path) {
    QString text;
    // An omitted or unreadable argument returns false before path is assigned.
    if (!GetStringArgument(v, text)) return false;
    path = LocalPath(text);
    return true;
}


void Copy(const QString& source, QString target) {
    // The target must be an existing folder; otherwise nothing is copied.
    if (!QFileInfo(target).isDir()) return;
    target = WithoutTrailingSeparator(target);
    // The item's name is what follows the last '/' only; "C:/a/b.txt" copied into "D:/t/" lands at
    // "D:/t/b.txt", and a source ending in '/' has an empty name, so the copy goes into the target
    // itself.
    const QString name = source.mid(source.lastIndexOf(u'/') + 1);
    const QString dest = name.isEmpty() ? target : target + u'/' + name;
    const QFileInfo from(source);
    if (from.isDir()) {
        // A link to a folder is never followed; CopyFolder refuses a target
        // inside the source and creates the missing folders.
        if (!from.isSymLink()) CopyFolder(source, dest, true);
    } else if (from.isFile()) {
        // A source that is neither a folder nor a file is ignored.
        CopyFileReplacing(source, dest);
    }
}

void GetFolderNamesOrFileNames(TMethodArgs& args, int count, bool foldersOnly) {
    QString folder;
    // Both the folder slot and the result slot are required.
    if (count < 2 || !ReadPath(MethodSlot(args, count, 0), folder)) return;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    QStringList names;
    GetFolderItems(folder, foldersOnly, true, names);
    QString text;
    // Each name is followed by CR LF, so the last line also ends with one; a folder with no
    // matching items gives ''.
    for (const QString& name : names) text += name + QStringLiteral("\r\n");
    SetStringResult(MethodSlot(args, count, 1), text);
}

// File name, section and identifier of the ini methods: all readable and not empty.
bool ReadIniKey(TMethodArgs& args, int count, QString& file, QString& section, QString& ident) {
    // File, section and identifier take slots 0 to 2, and at least one value slot must follow.
    if (count < 4) return false;
    if (!ReadPath(MethodSlot(args, count, 0), file) || file.isEmpty()) return false;
    if (!GetStringArgument(MethodSlot(args, count, 1), section) || section.isEmpty()) return false;
    return GetStringArgument(MethodSlot(args, count, 2), ident) && !ident.isEmpty();
}

void IniFileWrite(TMethodArgs& args, int count) {
    QString file, section, ident;
    if (!ReadIniKey(args, count, file, section, ident)) return;
    TIniFile ini(file);
    QString text;
    int32_t integer = 0;
    double number = 0;
    bool flag = false;
    // A colour is written as an integer, and IniFileRead reads it back with ReadInteger; the float
    // and date-time slots share the number variable, which is safe because only one branch runs.
    TColor color = 0;
    // The first value slot that is present and readable is written.
    if (GetStringArgument(MethodSlot(args, count, 3), text))
        ini.WriteString(section, ident, text);
    else if (GetIntegerArgument(MethodSlot(args, count, 4), integer))
        ini.WriteInteger(section, ident, integer);
    else if (GetFloatArgument(MethodSlot(args, count, 5), number))
        ini.WriteFloat(section, ident, number);
    else if (GetBooleanArgument(MethodSlot(args, count, 6), flag))
        ini.WriteBool(section, ident, flag);
    else if (GetColorArgument(MethodSlot(args, count, 7), color))
        ini.WriteInteger(section, ident, color);
    else if (GetDateTimeArgument(MethodSlot(args, count, 8), number))
        ini.WriteDateTime(section, ident, number);
}

void IniFileRead(TMethodArgs& args, int count) {
    QString file, section, ident;
    if (!ReadIniKey(args, count, file, section, ident)) return;
    const TIniFile ini(file);
    // Every value slot given is filled; its current value is the default.
    if (TVariable* v = MethodSlot(args, count, 3); !IsArgumentOmitted(v)) {
        QString def;
        if (GetStringArgument(v, def)) SetStringResult(v, ini.ReadString(section, ident, def));
    }
    if (TVariable* v = MethodSlot(args, count, 4); !IsArgumentOmitted(v)) {
        int32_t def = 0;
        if (GetIntegerArgument(v, def)) SetIntegerResult(v, ini.ReadInteger(section, ident, def));
    }
    if (TVariable* v = MethodSlot(args, count, 5); !IsArgumentOmitted(v)) {
        double def = 0;
        if (GetFloatArgument(v, def)) SetFloatResult(v, ini.ReadFloat(section, ident, def));
    }
    if (TVariable* v = MethodSlot(args, count, 6); !IsArgumentOmitted(v)) {
        bool def = false;
        if (GetBooleanArgument(v, def)) SetBooleanResult(v, ini.ReadBool(section, ident, def));
    }
    if (TVariable* v = MethodSlot(args, count, 7); !IsArgumentOmitted(v)) {
        TColor def = 0;
        if (GetColorArgument(v, def)) SetColorResult(v, ini.ReadInteger(section, ident, def));
    }
    if (TVariable* v = MethodSlot(args, count, 8); !IsArgumentOmitted(v)) {
        double def = 0;
        if (GetDateTimeArgument(v, def)) SetDateTimeResult(v, ini.ReadDateTime(section, ident, def));
    }
}
} // namespace

// A web project gets no names.
void FileAndDirGetMethodNames(QStringList& list, bool isWeb) {
    if (isWeb) return;
    AppendMethodNames(list, kMethods);
}

void FileAndDirGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb) {
    if (isWeb) return;
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    // The Id row goes before the table's result row, so slot 0 is the id and slot 1 the result.
    if (methodName == u"GetSpecialFolder") rows << SpecialFolderIdRow();
    AppendMethodRows(rows, *method);
}

void FileAndDirExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    TVariable* slot0 = MethodSlot(args, count, 0);
    TVariable* slot1 = MethodSlot(args, count, 1);
    QString path;
    if (methodName == u"ApplicationDir") {
        // In the designer this is the project file's folder, and at run time the executable's
        // folder, with any trailing separator removed.
        const QString folder = IsDesigner ? FolderOf(ProjectFileName) : ExeDir;
        SetStringResult(slot0, WithoutTrailingSeparator(folder));
    } else if (methodName == u"GetSpecialFolder") {
        QString id;
        // Both the id slot and the result slot are required.
        if (count < 2 || !GetStringArgument(slot0, id)) return;
        QString found;
        for (const TSpecialFolderInfo& info : SpecialFolders)
            if (info.FolderName.toLower() == id.toLower()) {
                found = SpecialFolderPath(info.FolderId);
                break;
            }
        SetStringResult(slot1, found);
    } else if (methodName == u"CreateDir") {
        // mkpath also creates missing parent folders; a failure is not reported.
        if (ReadPath(slot0, path) && !path.isEmpty()) QDir().mkpath(path);
    } else if (methodName == u"DirExists") {
        // An empty path reports false instead of testing the current folder.
        if (count >= 2 && ReadPath(slot0, path)) SetBooleanResult(slot1, !path.isEmpty() && QFileInfo(path).isDir());
    } else if (methodName == u"FileExists") {
        if (count >= 2 && ReadPath(slot0, path)) SetBooleanResult(slot1, !path.isEmpty() && QFileInfo(path).isFile());
    } else if (methodName == u"GetFolderNames") {
        GetFolderNamesOrFileNames(args, count, true);
    } else if (methodName == u"GetFileNames") {
        GetFolderNamesOrFileNames(args, count, false);
    } else if (methodName == u"Copy") {
        QString target;
        // An empty source does nothing; the check on the target is made inside Copy.
        if (count >= 2 && ReadPath(slot0, path) && ReadPath(slot1, target) && !path.isEmpty()) Copy(path, target);
    } else if (methodName == u"RemoveDir") {
        // QDir::rmdir removes only an empty folder, and a failure is not reported.
        if (ReadPath(slot0, path) && !path.isEmpty()) QDir().rmdir(path);
    } else if (methodName == u"DeleteFile") {
        // Only files (and links): a folder is never removed here.
        if (ReadPath(slot0, path) && !path.isEmpty() && (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink()))
            QFile::remove(path);
    } else if (methodName == u"IniFileWrite") {
        IniFileWrite(args, count);
    } else if (methodName == u"IniFileRead") {
        IniFileRead(args, count);
    }
}
