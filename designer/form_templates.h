#pragma once
// Form templates: a page saved to a file of its own with a thumbnail, to be
// loaded later into a page of any project of a fitting kind. Templates are
// the files "001", "002", ... of two folders: those that come with the
// program in "Templates" beside it, which is never written (an installed
// program's folder is read-only), and the user's own in the user data folder.
//
// File layout (little-endian):
//   0   int32  magic 234568231
//   4   uint8  1 when made from a web project
//   5   uint8  syntax of that project (0 list, 1 script)
//   6   int32  its ApplicationTypeDetail (stored, never compared)
//   10  int32  offset of the thumbnail from the start of the file
//   14  ...    the page blob
//   ...        the thumbnail, a BMP file image

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtCore/QSize>
#include <cstdint>

class TPageFormBase;

constexpr int32_t kFormTemplateMagic = 234568231;
constexpr int kTemplateIconWidth = 128;
constexpr int kTemplateIconHeight = 96;

// ExeDir + "/Templates": the templates that come with the program.
QString ShippedTemplatesFolder();
// The user's templates: "Brevanto/Quellarium/Templates" in the user's data
// folder; '' when the system names none. Not created here.
QString UserTemplatesFolder();
// folder + "/" + the first of "001", "002", ... (more digits above 999) that
// does not exist there.
QString NextTemplateFileName(const QString& folder);

// Writes the template; false without a form or thumbnail, or when the page
// cannot be written (a file error has been reported, internal number 109);
// a failed write leaves the file it would replace as it was.
bool WriteFormTemplate(const QString& fileName, TPageFormBase* form, const QImage& thumbnail, bool web,
                       int32_t syntax, int32_t typeDetail);
// Reads the template's page into form, which keeps its caption. Loading (not
// preview) refuses a template of the other application type, and one of list
// syntax for a project of script syntax, each with its box. Reports a wrong
// magic ("File format error.") and file errors (110). A damaged page leaves
// the form as it was (its objects are read anew from what it held).
bool ReadFormTemplate(const QString& fileName, TPageFormBase* form, bool projectWeb, bool preview,
                      int32_t projectTypeDetail, int32_t projectSyntax);
// The template's thumbnail; false, silently, for a file that is not a
// template; a damaged thumbnail reports a file error (111).
bool ReadTemplateThumbnail(const QString& fileName, QImage& thumbnail);

// The size a page picture of this size is drawn at inside the thumbnail:
// its own when it fits 123 x 91, else scaled down keeping its proportions.
QSize TemplatePictureSize(QSize page);
// The thumbnail: white inside a frame of $E6E6E6, the page picture fitted
// and centred, the project kind's badge at 0, 1.
QImage CreateTemplateIcon(const QImage& pagePicture, const QImage& badge);
