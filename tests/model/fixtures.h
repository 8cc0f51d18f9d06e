#pragma once
// Small records shared by the model tests.

#include "model/actions.h"
#include "model/errors.h"
#include "model/globals.h"
#include "platform/streams.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

inline QByteArray PngBytes(int w = 2, int h = 2) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

inline PVariable IntVar(const QString& name, int v) {
    auto p = NewVariable(name, vtInteger);
    p->IntValue = v;
    return p;
}

// A list with locals (one of them an array), a name, and an action with a
// picture, a font and nested then/else lists.
inline TZxActions RichActions() {
    TZxActions list;
    list.StringParam = QStringLiteral("Save");
    list.Variables.ArrayValue.push_back(IntVar("i", 42));
    auto arr = NewVariable("a", vtArray);
    arr->ArrayValue.push_back(IntVar("", 1));
    list.Variables.ArrayValue.push_back(arr);

    TZxAction a;
    a.Command = ctIfThenElse;
    a.Param1 = QStringLiteral("~i");
    a.Param2 = QStringLiteral("=");
    a.Param3 = QStringLiteral("42");
    a.OptionBool = true;
    a.OptionInt = -7;
    auto g = CreateGraphic(TGraphicClass::PngImage);
    g->LoadFromBytes(PngBytes());
    a.Picture.emplace(std::move(g));
    a.Font = TFont{QStringLiteral("Arial"), clRed, 12, 1, fsBold};
    TZxAction inner;
    inner.Command = ctMessage;
    inner.Param1 = QStringLiteral("yes");
    a.Actions1.Edit().Actions.push_back(inner);
    inner.Param1 = QStringLiteral("no");
    a.Actions2.Edit().Actions.push_back(inner);
    list.Actions.push_back(a);

    TZxAction b;
    b.Command = ctExit;
    list.Actions.push_back(b);
    return list;
}

template <typename Writer> QByteArray Written(Writer&& write) {
    TMemoryStream s;
    EXPECT_TRUE(write(s));
    return s.Bytes();
}

// A kind block's stored bytes.
template <typename Block> QByteArray BlockBytes(const Block& b) {
    TMemoryStream s;
    EXPECT_TRUE(b.SaveToStream(s));
    return s.Bytes();
}

// A kind block written and read back; the read takes every byte.
template <typename Block> Block Reloaded(const Block& b) {
    TMemoryStream s(BlockBytes(b));
    Block back;
    EXPECT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(s.Remaining(), 0);
    return back;
}

// The site code at the end of an error box's text: "... (Error Code: C/S).".
inline int SiteOf(const TMessageBoxRequest& box) {
    static const QRegularExpression re(QStringLiteral("/(\\d+)\\)\\.$"));
    const auto m = re.match(box.Text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Runs every test as a desktop player of a desktop project (boxes shown) and
// restores the globals afterwards.
class ModelTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        IsDesigner = false;
        Project.ApplicationType = atNormal;
    }
    void TearDown() override {
        Project.ApplicationType = atNormal;
        DialogTest::TearDown();
    }
};
