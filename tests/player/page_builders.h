#pragma once
// Building page blobs and project pages in page window tests, and waiting
// (bounded) for what the event loop does.

#include "model/globals.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "player/page_form_base.h"

#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

// The page's stored block.
inline QByteArray PageBlob(TPageFormBase& page) {
    TMemoryStream s;
    EXPECT_TRUE(page.SaveToStream(s));
    return s.Bytes();
}

// Adds the button "Button1" (97 x 25 at 10, 10) with the caption to the
// page's top level and returns its record.
inline TZxObject& AddButton(TPageFormBase& page, const QString& caption = {}) {
    auto button = NewZxObject();
    button->ObjectName = QStringLiteral("Button1");
    button->ObjectType = otStandardButton;
    button->Left = 10;
    button->Top = 10;
    button->Width = 97;
    button->Height = 25;
    auto block = std::make_unique<TZxStandardButtonBlock>();
    block->Caption = caption;
    button->Properties = std::move(block);
    page.PanelObject->Objects.push_back(std::move(button));
    return *page.PanelObject->Objects.back();
}

// Appends a page to the project, its blob held in memory.
inline void AddProjectPage(const QString& name, const QByteArray& blob) {
    auto form = std::make_unique<TFormData>();
    form->FormName = name;
    form->FormInfoData = blob;
    Project.Forms.push_back(std::move(form));
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        QTest::qWait(10);
    }
    return condition();
}
