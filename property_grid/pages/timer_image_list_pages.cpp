// The pages of the icon-only kinds: the image list with its tray-icon rows,
// and the timer. The tray rows only store their values: the designer shows
// no tray icon.

#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "controls/timer_image_list_controls.h"
#include "model/kinds/choice.h"
#include "model/kinds/timer_image_list.h"
#include "platform/dialogs.h"

namespace {
using L = TZxImageListBlock;

// The views that share the list show its pictures as they are now.
void picturesChanged(TKindPage& page) {
    // Only an image-list control is told; other controls are left as they are.
    if (auto* list = dynamic_cast<TZxImageList*>(page.Control())) list->NotifyPicturesChanged();
}

// A list holding pictures is emptied only when the user agrees.
bool mayEmpty(const L& b, const QString& caption) {
    // An empty list is never asked about and may always be emptied.
    return b.Images.Count() == 0 ||
           MessageDlg(caption, QStringLiteral("Delete all the images from the image list?"), mtConfirmation, mbYesNo) ==
               mrYes;
}

// "ImageWidth" and "ImageHeight": a new size empties the list.
TPropertyRow imageSizeRow(TKindPage& page, const QString& key, int TImageList::*side) {
    TPropertyRow row;
    row.Key = key;
    row.Value = QString::number(page.Block<L>().Images.*side);
    row.Validate = [&page, key, side](QString& text) {
        L& b = page.Block<L>();
        // Accepts any whole number from 1 upward.
        const auto value = StringToInt(text, {std::nullopt, 1});
        // The size changes only when the text is valid, differs from the current size and the user
        // agrees to lose the pictures; a refusal leaves list and size unchanged.
        if (value && *value != b.Images.*side && mayEmpty(b, key)) {
            b.Images.Images.clear();
            b.Images.*side = static_cast<int>(*value);
            picturesChanged(page);
            page.Changed(TRepaint::Yes);
        }
        // The cell always ends showing the current size, e.g. typing 0 fails to parse and puts the
        // old size back.
        text = QString::number(b.Images.*side);
        // Reports whether the text parsed, not whether the size changed, so a refused change still
        // returns true.
        return value.has_value();
    };
    return row;
}
} // namespace

void ShowImageListProperties(TKindPage& page) {
    TPropertyRow transparent = ButtonRow(QStringLiteral("TransparentColor"), ColorRowText(page.Block<L>().TransparentColor),
                       [&page](QString& cell) {
                           L& b = page.Block<L>();
                           TColor color = b.TransparentColor;
                           // A cancelled picker or an unchanged colour ends here before any
                           // question is asked.
                           if (!Editors().SelectColor(color) || color == b.TransparentColor) return false;
                           if (!mayEmpty(b, QStringLiteral("TransparentColor"))) return false;
                           // As with a new size, a new transparent colour drops every stored
                           // picture.
                           b.Images.Images.clear();
                           b.TransparentColor = color;
                           cell = ColorRowText(color);
                           picturesChanged(page);
                           page.Changed(TRepaint::Yes);
                           return true;
                       });
    transparent.SwatchColor = [&page] { return page.Block<L>().TransparentColor; };
    page.Add(std::move(transparent));
    page.Add(imageSizeRow(page, QStringLiteral("ImageWidth"), &TImageList::Width));
    page.Add(imageSizeRow(page, QStringLiteral("ImageHeight"), &TImageList::Height));
    // The marker is computed again after editing, so the cell follows whether the list now holds
    // pictures.
    auto marker = [&page] { return CollectionRowText(page.Block<L>().Images.Count() > 0, QStringLiteral("Images")); };
    page.Add(ButtonRow(QStringLiteral("Images"), marker(), [&page, marker](QString& cell) {
        L& b = page.Block<L>();
        // The editor works on the block's images in place and gets the list's transparent colour.
        if (!Editors().EditImageList(b.Images, b.TransparentColor)) return false;
        cell = marker();
        picturesChanged(page);
        page.Changed(TRepaint::Yes);
        return true;
    }));
    // Records where the tray rows start before the first of them is added.
    page.Inspector.TrayIconRow = page.NextRow();
    page.Add(page.Bool<L>(QStringLiteral("SystemTrayIcon"), &L::Tray_Visible, TRepaint::No));
    // The icon index may be 0 or more and the animation interval 1 or more; neither has an upper
    // bound.
    page.Add(page.Int<L>(QStringLiteral("TrayIconIndex"), &L::Tray_IconIndex, {std::nullopt, 0}, TRepaint::No));
    page.Add(page.Text<L>(QStringLiteral("TrayIconBalloonTitle"), &L::Tray_BalloonTitle, TRepaint::No));
    page.Add(page.Text<L>(QStringLiteral("TrayIconBalloonHint"), &L::Tray_BalloonHint, TRepaint::No));
    page.Add(page.Bool<L>(QStringLiteral("TrayIconAnimate"), &L::Tray_Animate, TRepaint::No));
    page.Add(page.Int<L>(QStringLiteral("TrayIconAnimateInterval(ms)"), &L::Tray_AnimateInterval, {std::nullopt, 1},
                         TRepaint::No));
}

void ShowTimerProperties(TKindPage& page) {
    using B = TZxTimerBlock;
    page.Add(page.Bool<B>(QStringLiteral("Enabled"), &B::Enabled));
    // The interval must be at least 1; there is no upper bound.
    page.Add(page.Int<B>(QStringLiteral("Interval"), &B::Interval, {std::nullopt, 1}));
}
