#pragma once
// The special-folder table: the 57 well-known folders a project can name as
// "[Name]" in a path or pass to the folder methods. Each resolves to its
// nearest counterpart among the XDG base and user directories; folders that
// have none here (the virtual shell folders, the system's own folders) resolve
// to ''. docs/platform.md lists the mapping.

#include "model/types.h"

#include <QtCore/QString>

// Fills SpecialFolders: row i holds the i-th TSpecialFolder and its name
// without the "sf" prefix.
void InitSpecialFolders();

// The folder's path without a trailing "/", or '' when it has no counterpart.
// Looked up each time, so it follows changes of the XDG settings.
QString SpecialFolderPath(TSpecialFolder folder);

// The default project folder: "Brevanto Vantermill Projects" in the user's
// documents folder (MyDocumentsDir); '' while there is no documents folder.
QString ProjectsFolderPath();
// The default project folder when it exists, else ''. With make, a missing
// one is made first (as an installation would have made it), so that the
// project file dialogs start there rather than in the working folder.
QString ProjectsFolder(bool make = false);

// For "[" + a FolderName of SpecialFolders (exact case) + "]": that folder's
// path. '' for any other text.
QString SpecialFolderPathByName(const QString& text);
