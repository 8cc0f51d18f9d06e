#pragma once
// Paths written relative to the project. Stored paths keep the backslashes
// they were written with ("\pics\logo.png", ".\help.rtf"); the results below
// are strings in that same form, and ResolveLocalPath turns one into a path
// this system's file functions accept.

#include <QtCore/QString>

// A path that begins with "\" or "." is joined to the base folder: the folder
// of the project file in the designer, the executable's folder in the player.
// Any other path (empty, absolute, a bare name) is returned unchanged. In the
// designer, before the project has been saved, the result is '' and, when
// showMessage is true, an information box names the context and the path.
QString ResolveRelativePath(const QString& path, const QString& context, bool showMessage);

// The project-relative form of a path inside the saved project's folder: "\"
// and the rest of the path with backslashes, or "\" for the folder itself. The
// folder is compared without regard to case. '' for any other path, and when
// the project has not been saved.
QString MakeRelativePath(const QString& path);

// A path as the file system here expects it: backslashes become "/";
// nothing else changes, so a name keeps a trailing dot ("report." is not
// "report").
QString LocalPath(const QString& path);

// A path as the user or a stored property wrote it, made a path for the disk.
// One that begins with "\" or "." is joined to the base folder
// (ResolveRelativePath; '' when that gives '') and read the way stored paths
// were always read: besides the separators, a folder or file name other than
// "." and ".." loses its trailing dots (".\help.rtf" joined to "/app" reads
// as "/app/help.rtf"). Any other path goes through LocalPath alone.
QString ResolveLocalPath(const QString& path, const QString& context, bool showMessage);
