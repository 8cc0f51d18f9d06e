#pragma once
// The open dialogs of the hidden shared form: one for rich-text and text
// files, one for pictures. Both go through the dialog service.

#include <QtCore/QString>

// The filters the two dialogs offer.
extern const QString RichTextFileFilter;
extern const QString PictureFileFilter;

// True and the chosen file when the user confirms; fileName is left alone
// when the dialog is cancelled.
bool SelectRichTextFile(QString& fileName);
bool SelectPictureFile(QString& fileName);
