// The kit's file layer: handles, end-of-file answers and the line reader's contract.
#include <gtest/gtest.h>

#include "kit/files.h"
#include "test_support.h"

namespace {

// Reads a file's lines with a buffer of the given size, the way the game's readers loop.
std::vector<std::string> Lines(const std::string& bytes, int bufferSize) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("text"), bytes);
    CFileLayer files;
    int handle = files.Open(dir.File("text"));
    EXPECT_GT(handle, 0);
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
    while (files.Eof(handle) == 0) {
        int n = files.ReadLine(buffer.data(), bufferSize, handle);
        EXPECT_GE(n, 0);
        EXPECT_EQ(buffer[static_cast<std::size_t>(n)], '\0');
        lines.emplace_back(buffer.data(), static_cast<std::size_t>(n));
    }
    files.Close(handle);
    return lines;
}

using Strings = std::vector<std::string>;

TEST(FilesTest, LinesEndAtCrLfOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        Strings lines;
    } cases[] = {
        {"two lines", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"no final CR LF", "ab\r\ncd", {"ab", "cd"}},
        {"one CR LF", "\r\n", {""}},
        {"empty file", "", {}},
        {"blank line kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"LF alone is a byte", "ab\ncd\nef\r\ngh", {"ab\ncd\nef", "gh"}},
        {"CR alone is a byte", "a\rb\r\n", {"a\rb"}},
        {"zero bytes are bytes", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes, 600), c.lines) << c.name;
}

TEST(FilesTest, LongLinesArriveInPieces) {
    std::string line(700, 'x');
    EXPECT_EQ(Lines(line + "\r\n", 600), (Strings{std::string(599, 'x'), std::string(101, 'x')}));
    // A lead byte as byte 599 waits for the next piece, with its second byte.
    std::string sjis = std::string(598, 'x') + "\x82\xA0" + std::string(100, 'y');
    EXPECT_EQ(Lines(sjis, 600), (Strings{std::string(598, 'x'), "\x82\xA0" + std::string(100, 'y')}));
    // A CR that ends a full piece leaves its LF to start the next piece as an ordinary byte.
    std::string split = std::string(598, 'x') + "\r\nz";
    EXPECT_EQ(Lines(split, 600), (Strings{std::string(598, 'x') + "\r", "\nz"}));
}

TEST(FilesTest, TwoByteCharactersAreNotSplitOrMistakenForLineEnds) {
    // 0x81 0x0D is one character: its second byte is not the CR of a line end.
    EXPECT_EQ(Lines("\x81\r\nb\r\n", 600), (Strings{"\x81\r\nb"}));
    // A lead byte that really ends the file is kept, never left waiting for ever.
    EXPECT_EQ(Lines("ab\x82", 600), (Strings{"ab\x82"}));
    // A buffer of two bytes still moves on through a lead byte.
    EXPECT_EQ(Lines("\x82\xA0", 2), (Strings{"\x82", "\xA0"}));
}

TEST(FilesTest, HandlesAndFailures) {
    test::CScratchDir dir;
    test::WriteFile(dir.File("five"), "12345");
    CFileLayer files;
    EXPECT_EQ(files.Open(dir.File("missing")), 0);
    EXPECT_EQ(files.Size(dir.File("missing")), -1);
    EXPECT_EQ(files.Open(dir.path), 0);  // a folder is no file
    EXPECT_EQ(files.Size(dir.path), -1);
    EXPECT_EQ(files.Size(dir.File("five")), 5);
    EXPECT_EQ(files.Eof(0), -1);
    EXPECT_EQ(files.Eof(12345), -1);
    char buffer[8] = {};
    EXPECT_EQ(files.ReadLine(buffer, sizeof buffer, 0), -1);

    int handle = files.Open(dir.File("five"));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(files.Eof(handle), 0);
    EXPECT_EQ(files.Read(buffer, 3, handle), 3);
    EXPECT_EQ(std::string(buffer, 3), "123");
    EXPECT_EQ(files.Read(buffer, 8, handle), 2);
    EXPECT_EQ(files.Eof(handle), 1);
    EXPECT_EQ(files.ReadLine(buffer, sizeof buffer, handle), -1);
    EXPECT_EQ(files.Close(handle), 0);
    EXPECT_EQ(files.Close(handle), -1);
    EXPECT_EQ(files.Eof(handle), -1);
    EXPECT_EQ(files.OpenCount(), 0u);
}

TEST(FilesTest, WholeFilesReadExactly) {
    test::CScratchDir dir;
    std::string large(200000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 256);
    for (const std::string& bytes : {std::string(), std::string("x"), large}) {
        test::WriteFile(dir.File("whole"), bytes);
        std::vector<std::uint8_t> read{1, 2, 3};
        ASSERT_TRUE(CFileLayer::ReadPlainFile(dir.File("whole"), read));
        EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << bytes.size() << " bytes";
    }
#ifndef _WIN32
    // The file system gives such files the size 0; they are read to their real end all the same.
    std::vector<std::uint8_t> status;
    ASSERT_TRUE(CFileLayer::ReadPlainFile("/proc/self/status", status));
    EXPECT_NE(std::string(status.begin(), status.end()).find("Name:"), std::string::npos);
#endif
}

}  // namespace
