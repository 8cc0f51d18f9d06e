#pragma once
// Dropping a file or folder from the folder browser onto an object: which
// kinds take what, and the project-relative form of a dropped path in a
// CD-menu project. Free of widgets.

#include "model/types.h"

#include <QtCore/QString>

// The MIME type under which the folder browser's drag carries the dropped
// item: its full path as UTF-8, then a line feed and "1" for a folder or "0"
// for a file.
extern const char* const kShellItemMimeType;

// The MIME type under which the templates list's drag carries the dragged
// template's file path as UTF-8.
extern const char* const kTemplateItemMimeType;

struct TShellItem {
    QString Path;
    bool IsFolder = false;
};
QByteArray EncodeShellItem(const TShellItem& item);
// False for bytes that are not such an item.
bool DecodeShellItem(const QByteArray& bytes, TShellItem& item);

// gif, png, jpg, jpeg, bmp, tif, tiff, ico, emf and wmf, in any letter case.
bool IsPictureFile(const QString& path);
// Whether an object of the kind takes the item: never when it no longer
// exists; in a web project only images and shapes take pictures.
bool IsAcceptFileDrop(TObjectType kind, const QString& path, bool isFolder, bool webProject);
// The path as a CD-menu project stores it: "\" and the rest below the
// project's folder, compared as canonical paths, exactly; '' when the item is
// outside that folder or the project has no file.
QString DropRelativePath(const QString& path, const QString& projectFile);
