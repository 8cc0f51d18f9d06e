// The pages of the kinds that render their own picture and fade it: fade
// button, shape, balloon, note and slide show, each ending with the fade
// group. Applying a row re-applies the block to the control, which renders
// its picture again. The slide show's rows only store their values: the
// designer neither lists its folder nor plays it.

#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "controls/slide_show_control.h"
#include "model/kinds/fading.h"
#include "platform/dialogs.h"

namespace {
// "Text": the caption through the text editor; "[Text]" or "[None]".
template <typename B, typename F> TPropertyRow captionTextRow(TKindPage& page, F caption) {
    // Built as a lambda so that the cell is worked out from the block as it stands when called.
    // That covers both the first text of the row and the text after a confirmed edit.
    auto marker = [&page, caption] {
        return CollectionRowText(!std::invoke(caption, page.Block<B>()).isEmpty(), QStringLiteral("Text"));
    };
    return ButtonRow(QStringLiteral("Text"), marker(), [&page, caption, marker](QString& cell) {
        // The control is asked to store its properties before the caption is read. This way the
        // editor opens on what the control holds now.
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        QString text = std::invoke(caption, page.Block<B>());
        // When the editor is cancelled, the row returns false and leaves the block, the cell and
        // the page as they were.
        if (!Editors().EditText(text)) return false;
        // The caption may be a member pointer, as for the balloon and the note, or a lambda that
        // returns a reference into the block's Look, as for the shape. std::invoke handles both,
        // and the assignment writes through the returned reference.
        page.Edit<B>([&](B& b) { std::invoke(caption, b) = text; });
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    });
}

// The folder browser, starting at folder; true and the chosen folder when confirmed.
bool getFolder(QString& folder) { return Dialogs().SelectFolder({QString(), folder}, folder); }

// A slide-show field: stored in the block and the control, nothing else.
template <typename T> void setSlideShow(TKindPage& page, T TZxSlideShowBlock::*field, T TZxSlideShow::*live, T value,
                                        TRepaint repaint) {
    // Stores the value in the block, then copies it to the control's own member only when the
    // dynamic_cast finds a TZxSlideShow. Without a control, or with one of another type, only the
    // block changes. The repaint choice is passed on to Changed.
    page.Block<TZxSlideShowBlock>().*field = value;
    if (auto* show = dynamic_cast<TZxSlideShow*>(page.Control())) show->*live = value;
    page.Changed(repaint);
}

// Only these five layouts are the ordinary choices. The stretched centred layout is passed
// separately at the one Pick call that uses this list.
const TWords<TImageLayout> kImageLayouts = {{QStringLiteral("Left"), ilLeft},
                                            {QStringLiteral("Top"), ilTop},
                                            {QStringLiteral("Right"), ilRight},
                                            {QStringLiteral("Bottom"), ilBottom},
                                            {QStringLiteral("Center"), ilCenter}};
} // namespace

void ShowFadeButtonProperties(TKindPage& page) {
    using B = TZxFadeButtonBlock;
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Picture<B>(QStringLiteral("Image"), &B::Picture));
    // a stretched centred picture is shown, not offered
    page.Add(page.Pick<B>(QStringLiteral("ImageLayout"), kImageLayouts, &B::Layout, TRepaint::Yes,
                          TWords<TImageLayout>{{QStringLiteral("Stretch"), ilCenterStretch}}));
    // The row is called "Spacing" but is stored in the block's Space member.
    page.Add(page.Int<B>(QStringLiteral("Spacing"), &B::Space));
    page.Add(page.Int<B>(QStringLiteral("Margin"), &B::Margin, {std::nullopt, 0}));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::BackColor));
    page.Add(page.Color<B>(QStringLiteral("BorderColor"), &B::BorderColor));
    ShowFadeParamProperties(page);
}

void ShowShapeProperties(TKindPage& page) {
    using B = TZxShapeBlock;
    // Turns a TFrameLook member pointer into an accessor that returns a reference into b.Look. The
    // generic row helpers can then reach the nested look fields the same way they reach direct
    // block members. For example, look(&TFrameLook::Margin) yields a callable that returns
    // b.Look.Margin.
    auto look = [](auto member) { return [member](B& b) -> auto& { return b.Look.*member; }; };
    // The shape's caption lives inside the look, so the accessor is passed here, whereas the
    // balloon and the note pass &B::Caption.
    page.Add(captionTextRow<B>(page, look(&TFrameLook::Caption)));
    page.Add(page.Font<B>(QStringLiteral("Font"), look(&TFrameLook::Font)));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), look(&TFrameLook::Font)));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), look(&TFrameLook::Alignment)));
    page.Add(page.Pick<B>(QStringLiteral("Layout"), LayoutWords(), look(&TFrameLook::Layout)));
    page.Add(page.Int<B>(QStringLiteral("Margin"), look(&TFrameLook::Margin), {std::nullopt, 0}));
    // NextRow is read before the Add below, so ShapeRow holds the index that the "Shape" row
    // takes.
    page.Inspector.ShapeRow = page.NextRow();
    // The stored codes are not contiguous. "None" is -1, the four outlines are 0 to 3, and the two
    // lines are 34 and 35. The list order is only the order shown.
    page.Add(page.Pick<B>(QStringLiteral("Shape"),
                          TWords<int32_t>{{QStringLiteral("None"), -1},
                                          {QStringLiteral("Rectangle"), 0},
                                          {QStringLiteral("RoundRect"), 1},
                                          {QStringLiteral("Ellipse"), 2},
                                          {QStringLiteral("Diamond"), 3},
                                          {QStringLiteral("HorizontalLine"), 34},
                                          {QStringLiteral("VerticalLine"), 35}},
                          look(&TFrameLook::Shape)));
    page.Add(page.Color<B>(QStringLiteral("PenColor"), look(&TFrameLook::BorderColor)));
    page.Add(page.Int<B>(QStringLiteral("PenWidth"), look(&TFrameLook::BorderWidth), {std::nullopt, 0}));
    page.Add(page.Color<B>(QStringLiteral("BrushColor"), look(&TFrameLook::Color)));
    // "Clear" is stored as 1001 although it is listed second. The eight gradients are 1 to 8, and
    // "Solid" is 0, all in the look's Gradient field.
    page.Add(page.Pick<B>(QStringLiteral("BrushStyle"),
                          TWords<int32_t>{{QStringLiteral("Solid"), 0},
                                          {QStringLiteral("Clear"), 1001},
                                          {QStringLiteral("GradientTopBottom"), 1},
                                          {QStringLiteral("GradientBottomTop"), 2},
                                          {QStringLiteral("GradientLeftRight"), 3},
                                          {QStringLiteral("GradientRightLeft"), 4},
                                          {QStringLiteral("GradientMiddleTopBottom"), 5},
                                          {QStringLiteral("GradientTopBottomMiddle"), 6},
                                          {QStringLiteral("GradientMiddleLeftRight"), 7},
                                          {QStringLiteral("GradientLeftRightMiddle"), 8}},
                          look(&TFrameLook::Gradient)));
    page.Add(page.Color<B>(QStringLiteral("GradientColor"), look(&TFrameLook::GradientColor)));
    page.Add(page.Int<B>(QStringLiteral("Round"), look(&TFrameLook::Round), {std::nullopt, 0}));
    page.Add(page.Picture<B>(QStringLiteral("Image"), look(&TFrameLook::Picture)));
    page.Add(page.WindowTitleBar());
    ShowFadeParamProperties(page);
}

void ShowBalloonProperties(TKindPage& page) {
    using B = TZxBalloonBlock;
    page.Add(captionTextRow<B>(page, &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), &B::Alignment));
    page.Add(page.Pick<B>(QStringLiteral("Layout"), LayoutWords(), &B::Layout));
    page.Add(page.Int<B>(QStringLiteral("Margin"), &B::Margin, {std::nullopt, 0}));
    // Filled below from the word list, so each arrow's code is its position in that list.
    TWords<int32_t> arrows;
    const QStringList arrowWords = {QStringLiteral("None"),     QStringLiteral("LeftDown"),   QStringLiteral("LeftUp"),
                                    QStringLiteral("TopLeft"),  QStringLiteral("TopRight"),   QStringLiteral("RightUp"),
                                    QStringLiteral("RightDown"), QStringLiteral("BottomRight"), QStringLiteral("BottomLeft")};
    // Each code is the word's index: "None" is 0, "LeftDown" is 1, and so on up to "BottomLeft",
    // which is 8.
    for (int32_t code = 0; code < arrowWords.size(); ++code) arrows.emplace_back(arrowWords[code], code);
    page.Add(page.Pick<B>(QStringLiteral("Arrow"), arrows, &B::Arrow));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Color<B>(QStringLiteral("BorderColor"), &B::BorderColor));
    ShowFadeParamProperties(page);
}

void ShowNoteProperties(TKindPage& page) {
    using B = TZxNoteBlock;
    page.Add(captionTextRow<B>(page, &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), &B::Alignment));
    page.Add(page.Int<B>(QStringLiteral("Margin"), &B::Margin, {std::nullopt, 0}));
    // the twelve arrows are codes 0 to 11, then "None", "Bind" and "Pad"
    TWords<int32_t> graphics = {{QStringLiteral("None"), 12}, {QStringLiteral("Bind"), 13}, {QStringLiteral("Pad"), 14}};
    const QStringList arrowWords = {
        QStringLiteral("ArrowLeftBottomCorner"), QStringLiteral("ArrowLeftBottom"),   QStringLiteral("ArrowLeftTop"),
        QStringLiteral("ArrowLeftTopCorner"),    QStringLiteral("ArrowTopLeft"),      QStringLiteral("ArrowTopRight"),
        QStringLiteral("ArrowTopRightCorner"),   QStringLiteral("ArrowRightTop"),     QStringLiteral("ArrowRightBottom"),
        QStringLiteral("ArrowRightBottmCorner"), QStringLiteral("ArrowBottomRight"), QStringLiteral("ArrowBottomLeft")};
    // Appended after the three fixed entries, so the list shows "None", "Bind" and "Pad" first.
    // Each arrow still takes its index as its code; for example "ArrowTopLeft" gets 4.
    for (int32_t code = 0; code < arrowWords.size(); ++code) graphics.emplace_back(arrowWords[code], code);
    page.Add(page.Pick<B>(QStringLiteral("Graphic"), graphics, &B::Graphic));
    page.Add(page.Bool<B>(QStringLiteral("Flat"), &B::Flat));
    page.Add(page.Bool<B>(QStringLiteral("Shadow"), &B::Shadow));
    page.Add(page.Int<B>(QStringLiteral("Round"), &B::Round, {std::nullopt, 0}));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::BackColor));
    ShowFadeParamProperties(page);
}

void ShowSlideShowProperties(TKindPage& page) {
    using B = TZxSlideShowBlock;
    using S = TZxSlideShow;
    // Read only for the rows' first values. Every handler looks the block up again through page.
    const B& b = page.Block<B>();
    // A typed folder is stored as it stands, with no repaint.
    TPropertyRow folder = TypedRow(QStringLiteral("Folder"), b.Folder, [&page](const QString& t) {
        setSlideShow(page, &B::Folder, &S::Folder, t, TRepaint::No);
    });
    folder.EditStyle = TEditStyle::Ellipsis;
    // the chosen folder goes into the cell, which stores it as typed
    folder.Edit = [&page](QString& cell) {
        QString chosen = page.Block<B>().Folder;
        // Cancelling the browser leaves both the cell and the stored folder unchanged.
        if (!getFolder(chosen)) return false;
        cell = chosen;
        setSlideShow(page, &B::Folder, &S::Folder, chosen, TRepaint::No);
        return true;
    };
    page.Add(std::move(folder));
    // The int64_t entered in the row is narrowed with static_cast to the int32_t of the block and
    // control fields. Of the slide show's four rows, this is the only one that repaints.
    page.Add(IntRow(
        QStringLiteral("Interval (ms)"), [&page]() -> int64_t { return page.Block<B>().Interval; },
        [&page](int64_t v) { setSlideShow(page, &B::Interval, &S::Interval, static_cast<int32_t>(v), TRepaint::Yes); },
        {std::nullopt, 0}));
    page.Add(BoolRow(QStringLiteral("Play"), b.Play,
                     [&page](bool v) { setSlideShow(page, &B::Play, &S::Play, v, TRepaint::No); }));
    page.Add(BoolRow(QStringLiteral("Loop"), b.Loop,
                     [&page](bool v) { setSlideShow(page, &B::Loop, &S::Loop, v, TRepaint::No); }));
    // The fade group comes last, as on the other pages of this file.
    ShowFadeParamProperties(page);
}
