#pragma once
// What the method catalogue's web branches reach: the page of the calling
// session (as a method receiver) and its message queue.

#include "catalogue/host.h"

#include <QtCore/QObject>

class TWebForm;

// The web page form as the catalogue's page receiver ("~Form", the App kind's
// page methods). Lives with its form, on the session's executor thread.
class TWebPageObject final : public QObject, public ICataloguePage {
public:
    explicit TWebPageObject(TWebForm& form) : form_(form) {}
    QString PageCaption() const override;
    void SetPageCaption(const QString& caption) override;
    void ClosePage() override;
    void ShowPage(int pageIndex, bool asSub) override;
    bool CallCustomMethod(const QString& methodName) override;
    void EndSession() override;

private:
    TWebForm& form_;
};

class TWebCatalogueHost final : public ICatalogueHost {
public:
    QObject* CallingPage() override;
    void ShowWebMessage(const QString& text) override;
    bool SetWebControlFlag(QObject* control, TControlFlag flag, bool value) override;
    std::optional<bool> GetWebControlFlag(QObject* control, TControlFlag flag) override;
};
