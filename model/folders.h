#pragma once
// Copying and listing folders. Paths are local paths (see LocalPath).

#include <QtCore/QString>
#include <QtCore/QStringList>

// Copies the tree of source into dest: sub-folders are created as needed and
// files copied; an existing file is replaced only when overwrite is true, even
// when it is read-only, and keeps the source file's permissions. A replaced
// file is written beside the old one and renamed over it, so a failed copy
// never leaves a damaged file behind. Symbolic links to folders are skipped,
// not followed. dest is created when missing.
// Refused (nothing happens, false) when source is not a folder and when dest
// is source itself or lies inside it, which would copy without end. Otherwise
// true when every entry was copied.
bool CopyFolder(const QString& source, const QString& dest, bool overwrite);

// Fills list with the names of folder's sub-folders (foldersOnly) or of its
// other entries, in name order without regard to case (letters compared in
// upper case, as the platform's file system lists them). A file named exactly
// "autorun.exe" is left out unless includeStartExe. A missing folder leaves
// the list empty.
void GetFolderItems(const QString& folder, bool foldersOnly, bool includeStartExe, QStringList& list);

// Copies one file over dest (created or replaced) through a temporary file
// renamed into place, so a failed copy never leaves half a file; dest takes
// the source's permissions.
bool CopyFileReplacing(const QString& source, const QString& dest);
