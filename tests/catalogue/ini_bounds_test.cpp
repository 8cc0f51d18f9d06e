// Reading an ini file takes memory in proportion to the file, never to the
// bound on its size.

#include "catalogue/ini_text.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>

// The sanitizer's allocation hooks, present when the tests run under it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {
size_t largestAllocation = 0;
void noteAllocation(const volatile void*, size_t size) {
    if (size > largestAllocation) largestAllocation = size;
}
void noteFree(const volatile void*) {}
} // namespace

TEST(IniBounds, ASmallFileIsReadWithABufferOfItsOwnSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("small.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Section]\r\nKey=Value\r\n");
    }
    if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "needs the sanitizer's allocation hooks";
    __sanitizer_install_malloc_and_free_hooks(&noteAllocation, &noteFree);
    largestAllocation = 0;
    TIniText text;
    const bool loaded = text.Load(path);
    const size_t largest = largestAllocation;
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_LT(largest, size_t(64 * 1024));  // was the whole 16 MiB bound
}

TEST(IniBounds, AFileOverTheBoundIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((16 << 20) + 1));  // sparse
    }
    TIniText text;
    EXPECT_FALSE(text.Load(path));
    EXPECT_EQ(text.LineCount(), 0);
}
