/*
 * Stores and loads the whole project body in one stream. writeBody and ReadProjectBody must keep
 * the same field order. Page headers are written twice: first with the old placements, then, once
 * every page blob has been copied, with the real offsets at the remembered header position. Those
 * offsets reach Project.Forms only after the whole write succeeds, and TPagePlacement keeps a
 * snapshot so file-level writers can undo them. Reading branches on the stored version and fills
 * defaults for fields that older bodies lack.
 */
#include "model/project_body.h"

#include "model/action_records.h"
#include "model/db_connection.h"
#include "model/errors.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/object_records.h"
#include "model/services.h"
#include "model/stream_primitives.h"
#include "model/read_pool.h"
#include "model/string_pool.h"

#include <limits>

namespace {
// Place numbers handed to Guarded and ShowCodedError, so that a failure can be told apart by where
// it happened.
constexpr int kSiteHeaderWrite = 5519;
constexpr int kSiteHeaderRead = 5520;
constexpr int kSiteCopyBlob = 5521;
constexpr int kSiteBodyWrite = 5522;
constexpr int kSiteBodyRead = 5523;

// The least number of stored bytes per form header and per connection, handed to ReadCount with
// each count read. The connection figure adds to 19.
constexpr int64_t kMinFormHeaderBytes = 16;
constexpr int64_t kMinConnectionBytes = 4 + 4 + 4 + 1 + 4 + 1 + 1;

// A position or length stored as int32 in the headers.
int32_t storedOffset(int64_t value) {
    // Headers keep offsets as int32. A blob that starts beyond 2^31 - 1 bytes, or a negative
    // value, fails the write instead of wrapping.
    if (value < 0 || value > std::numeric_limits<int32_t>::max())
        throw EWriteError(QStringLiteral("The project is too large to store"));
    return static_cast<int32_t>(value);
}

// Used both by NewProject and for version 0 bodies, which store no login texts.
void setLoginDefaults(TZentrixProject& p) {
    p.UserName.clear();
    p.UserLabel = QStringLiteral("User name:");
    p.Password.clear();
    p.PasswordLabel = QStringLiteral("Password:");
    p.LoginErrorMessage = QStringLiteral("Invalid user name or password.");
    p.TerminateMessage = QStringLiteral("Good bye.");
    p.LoginTitle = QStringLiteral("Login:");
    p.LoginButtonCaption = QStringLiteral("Login");
    p.CancelButtonCaption = QStringLiteral("Cancel");
}

// The array order is the stored order of the nine login strings, shared by writer and reader.
// Reordering it changes the file format. Indexes are not checked, and callers pass only 0 to 8.
QString* loginStrings(TZentrixProject& p, int i) {
    QString* s[] = {&p.UserName, &p.UserLabel, &p.Password, &p.PasswordLabel, &p.LoginErrorMessage,
                    &p.TerminateMessage, &p.LoginTitle, &p.LoginButtonCaption, &p.CancelButtonCaption};
    return s[i];
}

QString* fileStrings(TZentrixProject& p, int i) {
    QString* s[] = {&p.AppFileDescription, &p.AppCompanyName, &p.AppLegalCopyright, &p.AppFileName,
                    &p.AppOutputDir};
    return s[i];
}

int32_t* versionNumbers(TZentrixProject& p, int i) {
    int32_t* v[] = {&p.AppFileVersionMajor, &p.AppFileVersionMinor, &p.AppFileVersionRelease,
                    &p.AppFileVersionBuild};
    return v[i];
}

TGeneralForm& generalForm() {
    if (!GeneralForm) throw Exception(QStringLiteral("The shared form does not exist"));
    return *GeneralForm;
}

// The position and length are passed in rather than taken from f. This lets writeBody write the
// new placement while f still holds the old one that the copy reads from.
bool writeFormHeader(TStream& s, const TFormData& f, int32_t position, int32_t length) {
    return Guarded(kSiteHeaderWrite, [&] {
        s.WriteInt32(kFormHeaderVersion);
        s.WriteInt32(f.WebFormDataPosition);
        if (!WriteStreamString(s, f.WebFormCaption)) return false;
        s.WriteInt32(f.WebFormColor);
        s.WriteInt32(f.WebFormObjectsPosition);
        if (!WriteStreamString(s, f.FormName)) return false;
        s.WriteInt32(position);
        s.WriteInt32(length);
        return true;
    });
}

// placed receives, per page, the start and byte length of its blob in dest. Every early false
// leaves dest half written.
bool writeBody(TStream& dest, TStream* source, std::vector<std::pair<int32_t, int32_t>>& placed) {
    TZentrixProject& p = Project;
    dest.WriteInt32(kBodyVersion);
    dest.WriteInt32(static_cast<int32_t>(p.Variables.size()));
    for (const auto& v : p.Variables)
        if (!WriteVariable(dest, *v)) return false;
    if (!WriteActionsGroup(dest, p.CustomMethods) || !WriteActionsGroup(dest, p.CustomEvents)) return false;

    dest.WriteByte(p.ApplicationType);
    dest.WriteInt32(p.WebSessionTimeout);
    dest.WriteUInt32(p.WebPort);
    for (int i = 0; i < 9; ++i)
        if (!WriteStreamString(dest, *loginStrings(p, i))) return false;

    if (!WriteStreamString(dest, p.AppTitle)) return false;
    dest.WriteByte(p.AppScriptType);
    dest.WriteDouble(p.Reserved1);
    dest.WriteInt32(p.ApplicationTypeDetail);
    for (int i = 0; i < 5; ++i)
        if (!WriteStreamString(dest, *fileStrings(p, i))) return false;
    for (int i = 0; i < 4; ++i) dest.WriteInt32(*versionNumbers(p, i));

    // Connections are stored from GeneralForm, which generalForm requires to exist. A missing form
    // throws, and WriteProjectBody's catch reports it.
    const auto& connections = generalForm().DBConnections;
    dest.WriteInt32(static_cast<int32_t>(connections.size()));
    for (const auto& c : connections)
        if (!c->SaveToStream(dest)) return false;

    dest.WriteInt32(static_cast<int32_t>(p.AppIconFileStream.size()));
    dest.WriteBytes(p.AppIconFileStream);

    if (!WriteActions(dest, p.OnStartActions) || !WriteActions(dest, p.OnExitActions) ||
        !WriteActions(dest, p.ReservedActions))
        return false;

    const int pages = static_cast<int>(p.Forms.size());
    dest.WriteInt32(pages);
    const int64_t headersAt = dest.Position();
    // The headers are written twice: now with the old positions (their size
    // does not depend on them) and at the end with the final ones.
    for (const auto& f : p.Forms)
        if (!WriteFormHeader(dest, *f)) return false;
    for (const auto& f : p.Forms)
        if (!WriteObjectInfo(dest, f->ObjectInfo)) return false;
    placed.clear();
    // Each page advances the progress bar. Its blob comes from memory or is copied from source,
    // and its placement is measured from dest's positions.
    for (int i = 0; i < pages; ++i) {
        DesignerServices().DoProgressPosition(i);
        const int64_t start = dest.Position();
        if (!CopyFormBlob(dest, *p.Forms[i], source)) return false;
        placed.emplace_back(storedOffset(start), storedOffset(dest.Position() - start));
    }
    const int64_t end = dest.Position();
    dest.SetPosition(headersAt);
    for (int i = 0; i < pages; ++i)
        if (!writeFormHeader(dest, *p.Forms[i], placed[i].first, placed[i].second)) return false;
    // Going back to the end leaves the stream after the body. A caller appending more, such as the
    // executable trailer, relies on this.
    dest.SetPosition(end);
    return true;
}
} // namespace

bool WriteProjectBody(TStream& dest, TStream* source, const QString& progressCaption) {
    DesignerServices().ShowProgress(progressCaption, static_cast<int>(Project.Forms.size()));
    std::vector<std::pair<int32_t, int32_t>> placed;
    bool ok = false;
    try {
        ok = writeBody(dest, source, placed);
    } catch (...) {
        DesignerServices().CloseProgress();
        ShowCodedError(kSiteBodyWrite);
        return false;
    }
    DesignerServices().CloseProgress();
    if (!ok) return false;
    // Project.Forms is updated only here, after success. A failed write leaves every page pointing
    // into source, which the next save copies from.
    for (size_t i = 0; i < placed.size(); ++i) {
        Project.Forms[i]->Position = placed[i].first;
        Project.Forms[i]->Length = placed[i].second;
    }
    ProjectChanged = false;
    return true;
}

// The constructor snapshots every page's placement and ProjectChanged. Restore puts back only as
// many pages as both lists have.
TPagePlacement::TPagePlacement() : projectChanged_(ProjectChanged) {
    for (const auto& f : Project.Forms) pages_.emplace_back(f->Position, f->Length);
}

void TPagePlacement::Restore() const {
    for (size_t i = 0; i < pages_.size() && i < Project.Forms.size(); ++i) {
        Project.Forms[i]->Position = pages_[i].first;
        Project.Forms[i]->Length = pages_[i].second;
    }
    ProjectChanged = projectChanged_;
}

bool ReadProjectBody(TStream& s) {
    // The pool scope lasts for the whole read, including the connections and the page headers.
    const TReadPoolScope pooled;
    TZentrixProject& p = Project;
    return Guarded(kSiteBodyRead, [&] {
        const int32_t version = s.ReadInt32();
        // Only versions 0 to kBodyVersion are read. Anything else shows the data error and returns
        // false without changing Project.
        if (version < 0 || version > kBodyVersion) {
            ShowDataError();
            return false;
        }
        for (auto& v : p.Variables) DisposeVariable(v);
        p.Variables.clear();
        // Version 2 added the variables and custom groups. Version 1 added the application type,
        // web settings and login texts. Version 0 gets timeout 10, port 8888 and the default login
        // texts.
        if (version >= 2) {
            BodyVariablesPosition = s.Position();
            if (!ReadVariableList(s, p.Variables)) return false;
            if (!ReadActionsGroup(s, p.CustomMethods) || !ReadActionsGroup(s, p.CustomEvents)) return false;
        }
        if (version >= 1) {
            // A byte outside the enum's count throws EInvalidData, which Guarded turns into a
            // failed read.
            const auto type = ToEnum<TApplicationType>(s.ReadByte(), kApplicationTypeCount);
            if (!type) throw EInvalidData(QStringLiteral("Invalid application type"));
            p.ApplicationType = *type;
            p.WebSessionTimeout = s.ReadInt32();
            p.WebPort = s.ReadUInt32();
            for (int i = 0; i < 9; ++i)
                if (!ReadStreamString(s, *loginStrings(p, i))) return false;
        } else {
            p.ApplicationType = atNormal;
            p.WebSessionTimeout = 10;
            p.WebPort = 8888;
            setLoginDefaults(p);
        }

        if (!ReadStreamString(s, p.AppTitle)) return false;
        const auto script = ToEnum<TAppScriptType>(s.ReadByte(), kAppScriptTypeCount);
        if (!script) throw EInvalidData(QStringLiteral("Invalid script type"));
        p.AppScriptType = *script;
        p.Reserved1 = s.ReadDouble();
        p.ApplicationTypeDetail = s.ReadInt32();
        for (int i = 0; i < 5; ++i)
            if (!ReadStreamString(s, *fileStrings(p, i))) return false;
        for (int i = 0; i < 4; ++i) *versionNumbers(p, i) = s.ReadInt32();

        BodyDBConnectionsPosition = s.Position();
        const int32_t connections = s.ReadCount(kMinConnectionBytes);
        // Connections are appended to GeneralForm's list, not replacing it. The list is empty only
        // if NewProject has already closed and removed them.
        auto& list = generalForm().DBConnections;
        for (int32_t i = 0; i < connections; ++i) {
            auto c = std::make_unique<TZxDBConnection>();
            if (!c->LoadFromStream(s)) return false;
            list.push_back(std::move(c));
            // a connection stored as connected is opened now; a failed open
            // shows its box and reading goes on
            if (list.back()->DBConnected) list.back()->DoOpen(1);
        }

        const int32_t iconSize = s.ReadInt32();
        p.AppIconFileStream = s.ReadBytes(iconSize);

        if (!ReadActions(s, p.OnStartActions) || !ReadActions(s, p.OnExitActions) ||
            !ReadActions(s, p.ReservedActions))
            return false;

        // Pages are created first, named "Unknown", and their headers are read in a second pass. A
        // header read that fails leaves later pages named "Unknown".
        const int32_t pages = s.ReadCount(kMinFormHeaderBytes);
        p.Forms.clear();
        for (int32_t i = 0; i < pages; ++i) {
            auto f = std::make_unique<TFormData>();
            f->FormName = QStringLiteral("Unknown");
            p.Forms.push_back(std::move(f));
        }
        for (auto& f : p.Forms)
            if (!ReadFormHeader(s, *f)) return false;
        // Only the designer reads the object-name trees. The player stops after the headers and
        // later reaches each page blob by its stored position.
        if (IsDesigner)
            for (auto& f : p.Forms)
                if (!ReadObjectInfo(s, f->ObjectInfo)) return false;
        ProjectChanged = false;
        return true;
    });
}

bool WriteFormHeader(TStream& s, const TFormData& f) {
    return writeFormHeader(s, f, f.Position, f.Length);
}

bool ReadFormHeader(TStream& s, TFormData& f) {
    return Guarded(kSiteHeaderRead, [&] {
        const int32_t version = s.ReadInt32();
        if (version < 0 || version > kFormHeaderVersion) {
            ShowDataError();
            return false;
        }
        // Version 2 added the web data position, and version 1 added the web caption, colour and
        // objects position. Older headers get empty or zero values.
        f.WebFormDataPosition = version >= 2 ? s.ReadInt32() : 0;
        if (version >= 1) {
            if (!ReadStreamString(s, f.WebFormCaption)) return false;
            f.WebFormColor = s.ReadInt32();
            f.WebFormObjectsPosition = s.ReadInt32();
        } else {
            f.WebFormCaption.clear();
            f.WebFormColor = 0;
            f.WebFormObjectsPosition = 0;
        }
        if (!ReadStreamString(s, f.FormName)) return false;
        f.Position = s.ReadInt32();
        f.Length = s.ReadInt32();
        return true;
    });
}

bool CopyFormBlob(TStream& dest, const TFormData& f, TStream* source) {
    return Guarded(kSiteCopyBlob, [&] {
        // A blob kept in memory wins over the source file, even when the file is present.
        if (f.FormInfoData) {
            dest.WriteBytes(*f.FormInfoData);
            return true;
        }
        if (source) {
            // The sum is taken in 64 bits so a large Position plus Length cannot overflow.
            // Position 100 with Length 50 in a 120-byte source throws.
            if (f.Position < 0 || f.Length < 0 || int64_t(f.Position) + f.Length > source->Size())
                throw EReadError(QStringLiteral("Page data lies outside its file"));
            source->SetPosition(f.Position);
            if (f.Length > 0) dest.CopyFrom(*source, f.Length);
            return true;
        }
        ShowErrorMessage(QStringLiteral("System Error, \"OrgStream\" Error!"));
        return false;
    });
}

void NewProject(bool createFirstPage, bool isWeb, TAppScriptType scriptType, int32_t typeDetail) {
    TZentrixProject& p = Project;
    for (auto& v : p.Variables) DisposeVariable(v);
    p.Variables.clear();
    ClearActionsGroup(p.CustomMethods);
    ClearActionsGroup(p.CustomEvents);

    // A web project gets "Web Application" whatever typeDetail is. Detail 0 or 1 gives the desktop
    // title, 2 the menu title, and any other value "Application".
    if (isWeb)
        p.AppTitle = QStringLiteral("Web Application");
    else if (typeDetail == 0 || typeDetail == 1)
        p.AppTitle = QStringLiteral("Desktop Application");
    else if (typeDetail == 2)
        p.AppTitle = QStringLiteral("Zentrix CD Menu");
    else
        p.AppTitle = QStringLiteral("Application");

    p.AppScriptType = scriptType;
    p.ApplicationTypeDetail = typeDetail;
    p.Reserved1 = 0.0;
    for (int i = 0; i < 5; ++i) fileStrings(p, i)->clear();
    p.AppFileVersionMajor = 1;
    p.AppFileVersionMinor = 0;
    p.AppFileVersionRelease = 0;
    p.AppFileVersionBuild = 0;
    p.ApplicationType = isWeb ? atWebStandAlone : atNormal;
    p.WebSessionTimeout = 10;
    p.WebPort = 8888;
    setLoginDefaults(p);

    if (GeneralForm) {
        auto& list = GeneralForm->DBConnections;
        // Each connection is closed before it is removed, from last to first.
        while (!list.empty()) {
            list.back()->DoClose();
            list.pop_back();
        }
    }
    p.AppIconFileStream.clear();
    p.Forms.clear();
    p.PageFile.reset();  // the closed project's file is not held open
    ClearActions(p.OnStartActions);
    ClearActions(p.OnExitActions);
    ClearActions(p.ReservedActions);
    // the closed project's texts are free for the next one
    ReclaimStringBlocks();

    if (createFirstPage) {
        auto page = std::make_unique<TFormData>();
        page->FormName = QStringLiteral("Form1");
        page->ObjectInfo.ObjectName = QStringLiteral("Unknown");
        p.Forms.push_back(std::move(page));
        DesignerServices().InitFirstPage(*p.Forms.back());
        // A project with a fresh first page counts as changed, so it is offered for saving.
        // Without createFirstPage the flag is left as it was.
        ProjectChanged = true;
    }
}

void MoveFormData(int fromIndex, int toIndex) {
    auto& forms = Project.Forms;
    const int count = static_cast<int>(forms.size());
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
    auto page = std::move(forms[fromIndex]);
    // The insert index applies to the shortened vector. With [A,B,C,D], moving 0 to 2 gives
    // [B,C,D] and then [B,C,A,D], so A ends at index 2.
    forms.erase(forms.begin() + fromIndex);
    forms.insert(forms.begin() + toIndex, std::move(page));
}
