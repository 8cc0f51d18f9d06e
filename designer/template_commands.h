#pragma once
// The main window's template commands: add the edited page as a template,
// replace or delete the selected template, load it into the edited page,
// preview it as a live page. Add writes into the user's templates folder of
// the templates list (made when missing); Replace and Delete act on the
// user's templates only, never on those that come with the program.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class TMainForm;
class TZentrixForm;

class TTemplateCommands : public QObject {
    Q_OBJECT
public:
    explicit TTemplateCommands(TMainForm& main);

    void AddTemplate1Click();
    void ReplaceTemplate1Click();
    void DeleteTemplate1Click();
    void LoadTemplate1Click();
    void PreviewTemplate1Click();

    // The modal run of a template preview; RunPageModally unless set.
    std::function<void(TZentrixForm&)> RunPreview;

private:
    // The thumbnail of the edited page with the project kind's badge.
    QImage templateIcon();
    // Writes the edited page into fileName and lists the templates again.
    void writeTemplate(const QString& fileName);
    QString selected() const;
    // The selected template when it is one of the user's in an existing folder; else ''.
    QString selectedUserTemplate() const;

    TMainForm& main_;
};

TTemplateCommands* InstallTemplateCommands(TMainForm& main);
