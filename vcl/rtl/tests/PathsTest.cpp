/*
 * Checks how paths split into folder, directory, name and extension, and how extensions and
 * trailing backslashes are changed.
 */
#include "rtl/Paths.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(Paths, PiecesOfAPath) {
    // The folder keeps its trailing backslash and the directory drops it, except after a drive
    // root, where it stays; the extension is taken from the name alone, so a dot in a folder never
    // counts, and only the last dot does.
    struct {
        const char* path;
        const char* folder;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\dir\\sub\\file.txt", "C:\\dir\\sub\\", "C:\\dir\\sub", "file.txt", ".txt"},
        {"C:\\file", "C:\\", "C:\\", "file", ""},
        {"C:file.ini", "C:", "C:", "file.ini", ".ini"},
        {"file", "", "", "file", ""},
        {"C:\\dir.d\\file", "C:\\dir.d\\", "C:\\dir.d", "file", ""},
        {"a.tar.gz", "", "", "a.tar.gz", ".gz"},
        {"\\\\server\\share\\x.y", "\\\\server\\share\\", "\\\\server\\share", "x.y", ".y"},
        {"C:\\dir\\", "C:\\dir\\", "C:\\dir", "", ""},
        {"", "", "", "", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
}

TEST(Paths, ExtensionsAndTrailingSeparators) {
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\c.txt", ".ini"), "C:\\a.b\\c.ini");
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\c", ".ini"), "C:\\a.b\\c.ini");
    // An empty extension removes the old one together with its dot.
    EXPECT_EQ(ChangeFileExt("c.txt", ""), "c");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x"), "C:\\x\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x\\"), "C:\\x\\");
    // An empty path still gets a lone separator.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\x\\"), "C:\\x");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\x"), "C:\\x");
}
