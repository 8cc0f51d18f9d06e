#pragma once
// Files in tests: random bytes, a file's bytes read and written whole, and a
// body run with files limited in size, so that a write fails as on a full disk.

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

// n bytes from a generator seeded with seed: the same bytes every run.
inline QByteArray RandomBytes(int n, quint32 seed) {
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b) c = char(rng.bounded(256));
    return b;
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file whole, making its folder first.
inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Runs body with files limited to `bytes` bytes: a write beyond fails as on a
// full disk (even for root, whom a read-only folder does not stop).
template <typename Body> auto WithFileSizeLimit(rlim_t bytes, Body&& body) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    auto result = body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}
