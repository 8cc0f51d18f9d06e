#pragma once
// The error boxes of storage and the object classes. Every reader and writer
// that catches a failure reports it once through one of these, with its own
// site code. Boxes are shown in the designer and in desktop players only; the
// player of a web application shows none.

#include <QtCore/QString>

// Site codes of the readers and writers.
namespace site {
constexpr int VariableRecord = 0;  // variables, action-list groups, several class blocks
constexpr int ActionsStringPack = 5501;
constexpr int ActionsStringUnpack = 5502;
constexpr int StatusPanelWrite = 5503;
constexpr int StatusPanelRead = 5504;
constexpr int MenuItemWrite = 5505;
constexpr int MenuItemRead = 5506;
constexpr int ActionWrite = 5509;
constexpr int ActionRead = 5510;
constexpr int ActionsWrite = 5511;
constexpr int ActionsRead = 5512;
constexpr int PictureWrite = 5205;
constexpr int PictureRead = 5206;
constexpr int FontWrite = 5207;
constexpr int FontRead = 5208;
constexpr int StringWrite = 5209;
constexpr int StringRead = 5210;
} // namespace site

// True when boxes may be shown: in the designer, or when the open project is a
// desktop application.
bool ErrorBoxesAllowed();
// Error box with the text, caption "Error".
void ShowErrorMessage(const QString& text);
// The system's message for an error code (at most 256 characters, without
// trailing blanks, line breaks and full stops); safe on any thread.
QString SystemErrorMessage(int systemError);
// What went wrong, for a box: the system's message for a code other than 0;
// for 0 (no system call failed) the message of the exception being handled,
// or "The operation failed", never the system's "Success".
QString FailureText(int systemError);
// The text for a caught failure: FailureText for the code, " (Error Code: ",
// the code, "/", the site, ")."
QString CodedErrorText(int systemError, int site);
// The system error code of the failure being reported. Inside a handler of a
// caught exception: the code of the failed call that raised it (0 when no
// system call failed), never what an unrelated call left behind. Elsewhere:
// the system's last error, for a caller that reports right after the call
// that failed.
int FailureSystemError();
// The error box with CodedErrorText for FailureSystemError and the site.
void ShowCodedError(int site);
// The same with the file name in double quotes first.
void ShowFileError(int site, const QString& fileName);
// "Invalid data, maybe software version problem." with the caption "Data Error".
void ShowDataError();
