#pragma once
// Opening the files that hold projects. A file can be briefly locked or busy
// (writing an executable that is still running fails with ETXTBSY), so the
// openers used by the player and the build retry a bounded number of times,
// a second apart. The counts and the pause are settings, so tests need not wait.

#include "platform/streams.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

struct TOpenRetries {
    int ExeReadAttempts = 28;  // the player opening its own executable
    int WriteAttempts = 21;    // the build opening the executable it writes
    int PauseMs = 1000;
    // Waits between attempts; null sleeps for PauseMs.
    std::function<void(int ms)> Sleep;
};
TOpenRetries& OpenRetries();

// One attempt each; null instead of a failure (errno tells why).
std::unique_ptr<TFileStream> TryOpenForWrite(const QString& fileName);
// Opens for reading. The running executable is opened through /proc/self/exe,
// so a rebuild that replaces the file on disk while this copy runs never makes
// it read the new file at its old offsets.
std::unique_ptr<TFileStream> TryOpenExeForRead(const QString& fileName);
std::unique_ptr<TFileStream> TryOpenPageSource(const QString& fileName);
// Calls opener up to attempts times, pausing between failures.
std::unique_ptr<TFileStream> OpenWithRetries(const std::function<std::unique_ptr<TFileStream>()>& opener, int attempts);

// The path of the running executable ("" when it cannot be told).
QString RunningExecutablePath();
