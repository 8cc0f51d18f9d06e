/*
 * Both pickers share one helper that puts the filter on a dialog request and asks the dialog
 * service. The filters are "description|patterns" pairs joined by "|", with the patterns of one
 * pair separated by ";".
 */
#include "model/file_pickers.h"

#include "platform/dialogs.h"

const QString RichTextFileFilter = QStringLiteral("Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt");

const QString PictureFileFilter = QStringLiteral(
    "All pictures (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.ico;*.wmf;*.emf;*.tif;*.tiff)"
    "|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.ico;*.wmf;*.emf;*.tif;*.tiff"
    "|Bitmaps (*.bmp)|*.bmp"
    "|JPEG images (*.jpg;*.jpeg)|*.jpg;*.jpeg"
    "|PNG images (*.png)|*.png"
    "|GIF images (*.gif)|*.gif"
    "|Icons (*.ico)|*.ico"
    "|Metafiles (*.wmf;*.emf)|*.wmf;*.emf"
    "|TIFF images (*.tif;*.tiff)|*.tif;*.tiff");

namespace {
bool selectFile(const QString& filter, QString& fileName) {
    TOpenDialogRequest request;
    request.Filter = filter;
    QString chosen;
    // A confirmed dialog that returns an empty name counts as cancelled, so fileName is written
    // only with a real choice.
    if (!Dialogs().OpenFileName(request, chosen) || chosen.isEmpty()) return false;
    fileName = chosen;
    return true;
}
} // namespace

bool SelectRichTextFile(QString& fileName) { return selectFile(RichTextFileFilter, fileName); }

bool SelectPictureFile(QString& fileName) { return selectFile(PictureFileFilter, fileName); }
