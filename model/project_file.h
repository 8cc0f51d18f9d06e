#pragma once
// The two containers of a project body: the designer's project file (".zqm")
// and the tail of a built executable; and fetching one page's blob on demand
// from either, or from the designer's memory.

#include "model/page_form.h"
#include "model/records.h"

#include <QtCore/QString>

constexpr int32_t kProjectFileMagic = 2138442;
constexpr int32_t kProjectFileVersion = 0;
constexpr int32_t kAppendedProjectMagic = 563489;

// Writes the project file. Page blobs not held in memory are copied from
// sourceFileName (the previous project file; may be empty or the same path).
// The file is written beside its final place and renamed over it only when
// complete, so a failed save never loses the old file; the pages' positions
// and the changed flag move to the new file only once it is in its place.
bool WriteProjectFile(const QString& fileName, const QString& sourceFileName);
// Empties the project and reads a project file into it.
bool ReadProjectFile(const QString& fileName);
// Appends the project to an executable the build has just copied. A failed
// append (also one whose bytes cannot be flushed to the disk, reported with
// the file's name) cuts the file back to the executable's own length and
// leaves the pages' positions and the changed flag as they were.
bool AppendProjectToExe(const QString& exeFileName, const QString& sourceFileName);
// Player start: empties the project and reads the project appended to fileName.
bool LoadProjectFromExe(const QString& fileName);
// Reads one page blob from ProjectFileName into a page form or a web page form.
// length, when the caller knows it, is how long the page form's blob is: it is
// then brought in with one read (never beyond the end of the file).
bool ReadPageBlob(IPageForm* pageForm, IWebPageForm* webForm, int64_t position, bool isGotoPage,
                  int64_t dataPosition, int64_t length = -1);
// Loads one page into a page form: from its in-memory blob, else from the file.
bool LoadPageData(const TFormData* formData, IPageForm* form, bool isGotoPage);
