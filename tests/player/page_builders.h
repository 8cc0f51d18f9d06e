#pragma once
// Building page blobs and project pages in page window tests, and waiting
// (bounded) for what the event loop does.

#include "model/globals.h"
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
