// The object property commands on every kind, in a desktop page window and
// in a web page alike: the kinds each command names change, the others stay
// as they were, and both executors give the same stored result.

#include "controls/container_controls.h"
#include "controls/image_controls.h"
#include "controls/timer_image_list_controls.h"
#include "model/general_form.h"
#include "model/kind_block.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"
#include "model/property_commands.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/page_objects.h"
#include "model/kinds/grid_navigator.h"
#include "web/html_writer.h"
#include "web/user_session.h"
#include "web/web_controls.h"
#include "web/web_data.h"
#include "web/web_form.h"

#include <QtCore/QBuffer>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {
// Kinds whose controls start an engine of their own (web engine, media,
// PDF): no property command but the enabled one names them, and that one
// acts on any kind alike.
bool startsAnEngine(TObjectType kind) {
    return kind == otWebBrowser || kind == otMediaPlayer || kind == otFlashPlayer || kind == otPDFReader;
}

QString objectName(int kind) { return QStringLiteral("Object%1").arg(kind); }

// A page with one object of every kind (a tab sheet on a tab notebook of its own).
void FillEveryKind(TPageFormBase& page) {
    page.InitForm(QStringLiteral("Kinds"));
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = static_cast<TObjectType>(k);
        if (startsAnEngine(kind) || kind == otTabSheet) continue;
        TZxObject& o = AddObject(page, objectName(k), kind, 10 + (k % 8) * 130, 10 + (k / 8) * 40, CreateKindBlock(kind));
        if (kind == otTabNotebook) {
            auto sheet = NewZxObject();
            sheet->ObjectName = objectName(otTabSheet);
            sheet->ObjectType = otTabSheet;
            sheet->Align = alClient;
            sheet->Properties = CreateKindBlock(otTabSheet);
            o.Objects.push_back(std::move(sheet));
        }
    }
}

// The page's objects as a web page reads them: the top-level objects of
// the kinds a web page shows.
QByteArray WebObjects(TPageFormBase& page) {
    std::vector<TZxObject*> shown;
    for (auto& o : page.PanelObject->Objects)
        if (HasWebTwin(o->ObjectType) || HasWebDataTwin(o->ObjectType)) shown.push_back(o.get());
    TMemoryStream s;
    s.WriteInt32(int32_t(shown.size()));
    for (TZxObject* o : shown) EXPECT_TRUE(WriteZxObject(s, *o, false));
    return s.Bytes();
}

TPicture RedPicture() {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    auto graphic = CreateGraphic(TGraphicClass::PngImage);
    graphic->LoadFromBytes(bytes);
    return TPicture(std::move(graphic));
}

// What a property command left in an object's record and block.
struct TOutcome {
    bool Enabled = true;
    std::optional<TFont> Font;
    std::optional<TColor> Color;
    std::optional<QString> Text;
    bool Picture = false;
    bool operator==(const TOutcome&) const = default;
};

TOutcome OutcomeOf(TZxObject& o, bool enabled, bool picture) {
    TOutcome r;
    r.Enabled = enabled;
    if (TFont* f = BlockFontOf(*o.Properties)) r.Font = *f;
    if (TColor* c = BlockColorOf(*o.Properties)) r.Color = *c;
    if (QString* t = BlockTextOf(*o.Properties)) r.Text = *t;
    r.Picture = picture;
    return r;
}

TZxAction PropertyAction(TCommandType command, int kind) {
    TZxAction a = Command(command, QStringLiteral("new text"), objectName(kind), 0x123456);
    a.OptionBool = false;
    if (command == ctSetObjectFont) a.Font = TFont{QStringLiteral("Courier New"), 0x0000FF, 17, 1, fsBold};
    if (command == ctSetObjectImage) a.Picture = RedPicture();
    return a;
}

constexpr TCommandType kPropertyCommands[] = {ctSetObjectEnabled, ctSetObjectFont, ctSetObjectColor, ctSetObjectText,
                                             ctSetObjectImage};
} // namespace

class PropertyCommands : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        if (!GeneralForm) GeneralForm = std::make_unique<TGeneralForm>();
        TerminateFlag = false;
        // script syntax: the tab sheet inside its notebook is found by its own name
        Project.AppScriptType = apstScript;
        TestDialogs().AllowAny();
        TPageFormBase page;
        FillEveryKind(page);
        webObjects = WebObjects(page);
        AddProjectPage(QStringLiteral("Kinds"), PageBlob(page));
    }
    void TearDown() override {
        IsDesigner = false;
        Project.AppScriptType = apstNone;
        Project.Forms.clear();
        ModelTest::TearDown();
    }

    // The desktop outcome of one command on the object of that kind.
    static TOutcome Desktop(TCommandType command, int kind, TZentrixForm& form) {
        TZxActions list = List({PropertyAction(command, kind)});
        RunActionsFromEvent(&list, &form, &list.Variables);
        TZxObject* o = form.GetZxObjectFromName(objectName(kind));
        auto* image = dynamic_cast<TZxImage*>(ObjectControlOf(*o));
        const bool picture = image && static_cast<TZxImageBlock&>(*o->Properties).Picture.HasGraphic();
        return OutcomeOf(*o, ObjectControlOf(*o)->Widget()->isEnabled(), picture);
    }

    QByteArray webObjects;
};

TEST_F(PropertyCommands, EveryKindAsTheTableSaysOnTheDesktopAndTheWebAlike) {
    for (const TCommandType command : kPropertyCommands) {
        TZentrixForm desktop;
        ASSERT_TRUE(desktop.LoadPage(0));
        // a session without a project file (opened once, as in the designer)
        // shows no page of its own; its form reads the same objects
        IsDesigner = true;
        TWebUserSession session;
        IsDesigner = false;
        TCurrentSessionScope scope(&session);
        TWebForm& web = *session.WebForm;
        TMemoryStream objects(webObjects);
        ASSERT_TRUE(web.LoadFromStream(objects));
        for (int k = 0; k < kObjectTypeCount; ++k) {
            const auto kind = static_cast<TObjectType>(k);
            if (startsAnEngine(kind)) continue;
            SCOPED_TRACE(QStringLiteral("command %1, kind %2").arg(int(command)).arg(ObjectTypeName(kind)).toStdString());
            TZxObject* record = desktop.GetZxObjectFromName(objectName(k));
            ASSERT_NE(record, nullptr);
            const TOutcome before = OutcomeOf(*record, true, false);
            const TOutcome after = Desktop(command, k, desktop);
            const bool acts = PropertyCommandActsOn(command, kind);
            TOutcome expected = before;
            if (acts) {
                switch (command) {
                case ctSetObjectEnabled: expected.Enabled = false; break;
                case ctSetObjectFont: expected.Font = TFont{QStringLiteral("Courier New"), 0x0000FF, 17, 1, fsBold}; break;
                case ctSetObjectColor: expected.Color = 0x123456; break;
                case ctSetObjectText: expected.Text = QStringLiteral("new text"); break;
                default: expected.Picture = true; break;
                }
            }
            EXPECT_EQ(after, expected);

            TZxObject* twinRecord = web.GetZxObjectFromName(objectName(k));
            TWebControl* twin = twinRecord ? web.ControlOf(twinRecord) : nullptr;
            if (!twin) continue;  // a kind a web page does not show
            web.DoAction(PropertyAction(command, k), nullptr);
            EXPECT_EQ(OutcomeOf(*twinRecord, twinRecord->Enable, !twin->WebPicture().isNull()), after);
        }
    }
}

TEST_F(PropertyCommands, TheNewKindsShowWhatTheCommandsSet) {
    TZentrixForm form;
    ASSERT_TRUE(form.LoadPage(0));
    TZxAction timerOff = PropertyAction(ctSetObjectEnabled, otTimer);
    TZxActions list = List({timerOff, PropertyAction(ctSetObjectText, otTabSheet),
                            PropertyAction(ctSetObjectText, otGroupBox), PropertyAction(ctSetObjectText, otImageButton),
                            PropertyAction(ctSetObjectImage, otImage)});
    RunActionsFromEvent(&list, &form, &list.Variables);
    const auto control = [&](int kind) { return ObjectControlOf(*form.GetZxObjectFromName(objectName(kind))); };
    EXPECT_FALSE(dynamic_cast<TZxTimer*>(control(otTimer))->TimerEnabled());
    auto* notebook = dynamic_cast<TZxTabNotebook*>(control(otTabNotebook));
    EXPECT_EQ(notebook->PageControl().tabText(0), QStringLiteral("new text"));
    EXPECT_EQ(dynamic_cast<TZxGroupBox*>(control(otGroupBox))->title(), QStringLiteral("new text"));
    auto* image = dynamic_cast<TZxImage*>(control(otImage));
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));

    // an image command without a picture clears the image
    TZxActions clear = List({Command(ctSetObjectImage, {}, objectName(otImage))});
    RunActionsFromEvent(&clear, &form, &clear.Variables);
    EXPECT_FALSE(static_cast<TZxImageBlock&>(*image->ZxObject->Properties).Picture.HasGraphic());
}

TEST_F(PropertyCommands, WebGridScrollsInItsBoxOnlyWithUseFrame) {
    for (const bool frame : {false, true}) {
        auto record = NewZxObject();
        record->ObjectType = otDBGrid;
        auto block = std::make_unique<TZxDBGridBlock>();
        block->WebUseFrame = frame;
        record->Properties = std::move(block);
        auto twin = CreateWebDataControl(*record, 0);
        ASSERT_NE(twin, nullptr);
        THtmlWriter w;
        twin->Render(w);
        EXPECT_TRUE(w.Html().contains(frame ? QStringLiteral("overflow:auto") : QStringLiteral("overflow:visible")))
            << w.Html().toStdString();
    }
}
