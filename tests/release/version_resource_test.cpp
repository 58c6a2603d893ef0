// The version resource as Windows reads it back from the built plug-in: what
// a file's properties dialog and an installer's version check see.
#include "frame/frame_texts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The block that GetFileVersionInfoA fills, read once per test.
std::vector<char> ReadVersionBlock() {
    DWORD ignored = 0;
    // The size comes first because the caller supplies the buffer; zero means the query failed,
    // and the handle parameter carries nothing needed here.
    const DWORD size = GetFileVersionInfoSizeA(PLUGIN_DLL, &ignored);
    if (size == 0) {
        ADD_FAILURE() << "no version resource in " << PLUGIN_DLL << ", error " << GetLastError();
        // ADD_FAILURE records the failure without leaving the function, so the empty vector tells
        // the caller to stop; each test asserts on it before querying.
        return {};
    }
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(PLUGIN_DLL, 0, size, block.data())) {
        ADD_FAILURE() << "GetFileVersionInfoA failed, error " << GetLastError();
        return {};
    }
    return block;
}

// The string of that name under the language and code page that the
// resource's own translation table names first, as readers look it up.
std::string QueryString(std::vector<char> &block, const char *name) {
    WORD *translation = nullptr;
    UINT length = 0;
    // The pointer received points into the block, so the block must outlive its use. The length
    // here is in bytes: one language and code page pair takes 4.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return "<no translation>";
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1],
                  name);
    char *value = nullptr;
    // A failed lookup returns a marker text instead of ending the test, so the caller's comparison
    // shows it and goes on to the next name.
    if (!VerQueryValueA(block.data(), path, reinterpret_cast<void **>(&value), &length))
        return "<missing>";
    return std::string(value);
}

} // namespace

TEST(VersionResource, FixedInfoCarriesTheProjectVersion) {
    std::vector<char> block = ReadVersionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO *info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&info), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));

    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, hence minor before major: version 2.5 would give
    // 0x00020005.
    const DWORD versionHigh = MAKELONG(PLUGIN_VERSION_MINOR, PLUGIN_VERSION_MAJOR);
    // The patch number fills the high word, and the fourth part of the version must be 0.
    const DWORD versionLow = MAKELONG(0, PLUGIN_VERSION_PATCH);
    EXPECT_EQ(info->dwFileVersionMS, versionHigh) << std::hex << info->dwFileVersionMS;
    EXPECT_EQ(info->dwFileVersionLS, versionLow) << std::hex << info->dwFileVersionLS;
    EXPECT_EQ(info->dwProductVersionMS, versionHigh) << std::hex << info->dwProductVersionMS;
    EXPECT_EQ(info->dwProductVersionLS, versionLow) << std::hex << info->dwProductVersionLS;
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(info->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    // Only flags whose bit is also set in the mask are valid, so the others are left out.
    EXPECT_EQ(info->dwFileFlags & info->dwFileFlagsMask, 0u) << "no debug, pre-release or patched flag";
}

TEST(VersionResource, TranslationIsPolishUnicode) {
    std::vector<char> block = ReadVersionBlock();
    ASSERT_FALSE(block.empty());
    WORD *translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    // Exactly one pair is accepted here, while QueryString would take the first of several.
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0415) << std::hex << translation[0];
    // 1200 is the code page number of UTF-16, little-endian.
    EXPECT_EQ(translation[1], 1200) << translation[1];
}

TEST(VersionResource, StringsNameThePlugInAndItsVersion) {
    std::vector<char> block = ReadVersionBlock();
    ASSERT_FALSE(block.empty());
    const struct {
        const char *name;
        std::string expected;
    } cases[] = {
        {"FileDescription", frame_texts::PluginTitle},
        {"ProductName", frame_texts::PluginTitle},
        {"FileVersion", PLUGIN_VERSION},
        {"ProductVersion", PLUGIN_VERSION},
        {"OriginalFilename", "opakzb.dll"},
        {"InternalName", "opakzb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QueryString(block, c.name), c.expected);
    }
}
