// The project's page of the grid: title, icon, version texts and numbers,
// output name, variables and custom methods, login texts (list syntax),
// database connections and the web settings (web projects).

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/row_kinds.h"
#include "model/globals.h"
#include "model/services.h"
#include "platform/dialogs.h"
#include "player/password_hash.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QTreeWidget>

namespace {
// The whole file, or nothing when it cannot be opened or read to its end.
std::optional<QByteArray> readWholeFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The size is taken before reading, so a read that stops short (a 4096-byte icon returning
    // 4000 bytes, say) fails the comparison below and the whole file is refused.
    const qint64 size = file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != size) return std::nullopt;
    return bytes;
}

// Shows "[Default]" while no icon bytes are stored and "[Icon]" once any are; the button handler
// calls it again after every load attempt, so a failed load keeps the earlier label.
QString iconText() { return Project.AppIconFileStream.isEmpty() ? QStringLiteral("[Default]") : QStringLiteral("[Icon]"); }
} // namespace

// Each row's handlers hold references to fields of the global Project, so an edit writes straight
// into the project and marks it changed; the row-number members set here are each taken just
// before their row is pushed.
void TPropertyInspector::showProjectProperties(TRows& rows) {
    // A plain text row bound by reference to one Project string; every edit overwrites the field
    // and marks the project changed.
    auto text = [this](const QString& key, QString& field) {
        return TypedRow(key, field, [this, &field](const QString& t) {
            field = t;
            setProjectChanged();
        });
    };
    // The getter reads the field on each call, so the cell follows the stored value; the setter
    // narrows to 32 bits and relies on the bounds to keep the value in range.
    auto number = [this](const QString& key, int32_t& field, TIntBounds bounds) {
        return IntRow(
            key, [&field] { return int64_t(field); },
            [this, &field](int64_t v) {
                field = static_cast<int32_t>(v);
                setProjectChanged();
            },
            bounds);
    };
    // As the web bounds below show, the upper limit comes first: each version part runs from 0 to
    // 65535.
    const TIntBounds version{65535, 0};

    rows.push_back(TypedRow(QStringLiteral("ApplicationTitle"), Project.AppTitle, [this](const QString& t) {
        Project.AppTitle = t;
        // The tree's root caption is rebuilt from the new title with a suffix for web projects; an
        // empty tree is skipped.
        if (QTreeWidgetItem* root = main_.TreeView1->topLevelItem(0))
            root->setText(0, t + (Project.ApplicationType == atWebStandAlone ? QStringLiteral(" [Project (Web)]")
                                                                             : QStringLiteral(" [Project]")));
        setProjectChanged();
    }));
    rows.push_back(ButtonRow(QStringLiteral("ApplicationIcon"), iconText(), [this](QString& cell) {
        TOpenDialogRequest request;
        request.Filter = QStringLiteral("Icons (*.ico)|*.ico");
        QString fileName;
        // A cancelled dialog or a path that is not a file returns false, leaving the cell, the
        // icon and the changed flag untouched.
        if (!Dialogs().OpenFileName(request, fileName) || !QFileInfo(fileName).isFile()) return false;
        // the icon is replaced only by a file read to its end: a partial icon
        // would be embedded by the build
        if (const auto bytes = readWholeFile(fileName))
            Project.AppIconFileStream = *bytes;
        else
            MessageDlg(QStringLiteral("Error"), QStringLiteral("Failed to load Icon file."), mtError);
        // Refreshed even when the load failed, so the label keeps matching what is stored.
        cell = iconText();
        setProjectChanged();
        return true;
    }));
    rows.push_back(text(QStringLiteral("Description"), Project.AppFileDescription));
    rows.push_back(text(QStringLiteral("CompanyName"), Project.AppCompanyName));
    rows.push_back(text(QStringLiteral("LegalCopyright"), Project.AppLegalCopyright));
    rows.push_back(number(QStringLiteral("VersionMajor"), Project.AppFileVersionMajor, version));
    rows.push_back(number(QStringLiteral("VersionMinor"), Project.AppFileVersionMinor, version));
    rows.push_back(number(QStringLiteral("VersionRelease"), Project.AppFileVersionRelease, version));
    rows.push_back(number(QStringLiteral("VersionBuild"), Project.AppFileVersionBuild, version));
    rows.push_back(text(QStringLiteral("OutputFileName"), Project.AppFileName));

    VariableRow = nextRow(rows);
    rows.push_back(ButtonRow(QStringLiteral("Variables"), CollectionRowText(!Project.Variables.empty(), QStringLiteral("Variables")),
                             [this](QString& cell) {
                                 // A cancelled editor returns false and the cell keeps its old
                                 // label; on success the label is recomputed from whether any
                                 // variables now exist.
                                 if (!Editors().EditVariables(nullptr, nullptr)) return false;
                                 cell = CollectionRowText(!Project.Variables.empty(), QStringLiteral("Variables"));
                                 setProjectChanged();
                                 return true;
                             }));
    rows.push_back(ButtonRow(QStringLiteral("CustomMethods"),
                             CollectionRowText(!Project.CustomMethods.ActionsGroup.empty(), QStringLiteral("Methods")),
                             [this](QString& cell) {
                                 if (!Editors().EditCustomMethods(true, Project.CustomMethods)) return false;
                                 cell = CollectionRowText(!Project.CustomMethods.ActionsGroup.empty(),
                                                          QStringLiteral("Methods"));
                                 setProjectChanged();
                                 return true;
                             }));

    // The login rows exist only when the project has no script type, so their row number is set
    // only then.
    if (Project.AppScriptType == apstNone) {
        SecurityRow = nextRow(rows);
        rows.push_back(text(QStringLiteral("Username"), Project.UserName));
        rows.push_back(text(QStringLiteral("UsernameLabel"), Project.UserLabel));
        // the password is kept as a salted hash; the cell never shows what
        // is stored, and typed text is hashed once when the cell is left
        TPropertyRow password;
        password.Key = QStringLiteral("Password");
        password.Secret = true;
        // Empty typed text leaves the hash empty and stores it, clearing the password; a failed
        // hash of non-empty text is refused and the earlier hash is kept.
        password.Validate = [this](QString& typed) {
            QString hash, why;
            if (!typed.isEmpty() && (hash = HashLoginPassword(typed, kLoginPasswordIterations, &why)).isEmpty()) {
                // a login that no password matches would lock the owner out
                MessageDlg(QStringLiteral("Password"), QStringLiteral("The password is not stored. %1").arg(why), mtError);
                return false;
            }
            Project.Password = hash;
            // The model's Leave writes this cleared text back into the cell, so neither the typed
            // password nor its hash is shown.
            typed.clear();
            setProjectChanged();
            return true;
        };
        rows.push_back(std::move(password));
        rows.push_back(text(QStringLiteral("PasswordLabel"), Project.PasswordLabel));
        rows.push_back(text(QStringLiteral("LoginErrorMessage"), Project.LoginErrorMessage));
        rows.push_back(text(QStringLiteral("LoginTitle"), Project.LoginTitle));
        rows.push_back(text(QStringLiteral("LoginButtonCaption"), Project.LoginButtonCaption));
        rows.push_back(text(QStringLiteral("CancelButtonCaption"), Project.CancelButtonCaption));
    }

    DatabaseRow = nextRow(rows);
    TPropertyRow database = ButtonRow(QStringLiteral("Database"), QStringLiteral("[Connections]"), [this](QString& cell) {
        // The label is reset before the dialog opens, so text typed in this cell is dropped
        // whenever the button is pressed.
        cell = QStringLiteral("[Connections]");
        if (!PropertyDialogs().EditDBConnections()) return false;
        // The edit form is refreshed after connections change; a cancelled dialog skips both the
        // refresh and the changed flag.
        main_.EditForm().DoRefresh();
        setProjectChanged();
        return true;
    });
    database.ReadOnly = false;  // typing is allowed and changes nothing
    rows.push_back(std::move(database));

    // Port, session timeout and terminate message are offered only to stand-alone web projects.
    if (Project.ApplicationType == atWebStandAlone) {
        WebRow = nextRow(rows);
        rows.push_back(IntRow(
            QStringLiteral("WebPort"), [] { return int64_t(Project.WebPort); },
            [this](int64_t v) {
                // The bounds below keep the port between 1024 and 65535, so the unsigned cast
                // never receives a negative value.
                Project.WebPort = static_cast<uint32_t>(v);
                setProjectChanged();
            },
            {65535, 1024}));
        // A session timeout runs from 1 to 65535 minutes; zero is refused by the bounds.
        rows.push_back(number(QStringLiteral("SessionTimeout(m)"), Project.WebSessionTimeout, {65535, 1}));
        rows.push_back(text(QStringLiteral("TerminateMessage"), Project.TerminateMessage));
    }
}
