#pragma once
// The project body: the one stored form of the whole project (settings,
// project variables, custom methods and events, database connections, icon,
// project action lists, page headers, the pages' object-name trees and the
// page blobs). The project file and the built executable both hold one.

#include "model/records.h"
#include "platform/streams.h"

#include <QtCore/QString>
#include <utility>
#include <vector>

constexpr int32_t kBodyVersion = 2;
constexpr int32_t kFormHeaderVersion = 2;

// Writes the body of Project. Page blobs not held in memory are copied from
// source (the file the project was read from; may be null). The pages'
// positions and lengths move to the written stream only when the whole write
// succeeded, so a failed write never leaves them pointing into a broken file.
bool WriteProjectBody(TStream& dest, TStream* source, const QString& progressCaption);
// Where every page's blob lies (positions and lengths) and ProjectChanged, as
// they were when taken. A writer whose body was written but whose file never
// became whole (a failed flush or rename) puts them back, so the pages still
// point into the file they were read from and the next save copies the right bytes.
class TPagePlacement {
public:
    TPagePlacement();
    void Restore() const;

private:
    std::vector<std::pair<int32_t, int32_t>> pages_;
    bool projectChanged_;
};
// Reads a body into Project, which the caller has emptied with NewProject.
bool ReadProjectBody(TStream& stream);
bool WriteFormHeader(TStream& stream, const TFormData& formData);
bool ReadFormHeader(TStream& stream, TFormData& formData);
// Appends one page blob to dest: the in-memory blob, else Length bytes of
// source at Position.
bool CopyFormBlob(TStream& dest, const TFormData& formData, TStream* source);
// Empties Project and sets the defaults of a new project. With
// createFirstPage (designer only) the project gets one empty page "Form1".
void NewProject(bool createFirstPage, bool isWeb, TAppScriptType scriptType, int32_t typeDetail);
// Moves one page within Project.Forms; nothing for equal or invalid indexes.
void MoveFormData(int fromIndex, int toIndex);
