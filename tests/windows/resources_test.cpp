// The resources of quelvora.exe read back with Windows' own calls, as the application reads its version block.
#include "windows_test_support.h"

#include <morvantel/build_config.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using windows_test::programFolder;
using windows_test::utf8;

std::wstring program() { return programFolder() + L"\\quelvora.exe"; }

// Owns a copy of the program's whole version resource. The pointers given by value() point into
// m_data, so they are good only while the block lives.
class VersionBlock {
public:
    VersionBlock() {
        DWORD unused = 0;
        // A size of 0 means that no version resource was found; m_data then stays empty and read()
        // gives false.
        const DWORD size = GetFileVersionInfoSizeW(program().c_str(), &unused);
        m_data.resize(size);
        m_read = size > 0 && GetFileVersionInfoW(program().c_str(), 0, size, m_data.data());
    }
    bool read() const { return m_read; }
    // Gives nullptr for a path that is not in the block and also for an entry of length 0, so
    // callers have one failure to check.
    const void* value(const std::wstring& path) const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(m_data.data(), path.c_str(), &value, &length) || length == 0) return nullptr;
        return value;
    }
    // The table's name is the language and the code page in hexadecimal: 0409 and 04e4, which is
    // 1252 in decimal. It has to agree with the Translation pair checked in the test, or every
    // text would come back as "(missing)".
    std::string text(const wchar_t* name) const {
        const auto* v = static_cast<const wchar_t*>(value(std::wstring(L"\\StringFileInfo\\040904e4\\") + name));
        return v ? utf8(v) : std::string("(missing)");
    }

private:
    std::vector<BYTE> m_data;
    bool m_read = false;
};

TEST(ResourcesTest, TheVersionBlockCarriesTheBuildSettingsTheApplicationReads) {
    const VersionBlock block;
    // Ends the test here on failure, because the lookups below need a filled buffer.
    ASSERT_TRUE(block.read());
    const auto* translation = static_cast<const WORD*>(block.value(L"\\VarFileInfo\\Translation"));
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    // With version "1.2.3" and build number 45 this is "1.2.3+45". The fixed block is compared
    // with the same text further down, so the version must be three plain numbers, each fitting in
    // 16 bits.
    const std::string version = std::string(MORVANTEL_VERSION) + "+" + std::to_string(MORVANTEL_BUILD_NUMBER);
    const struct {
        const wchar_t* name;
        std::string expected;
    } strings[] = {
        {L"CompanyName", MORVANTEL_COMPANY_NAME},
        {L"ProductName", MORVANTEL_PRODUCT_NAME},
        {L"FileDescription", MORVANTEL_PRODUCT_NAME},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"InternalName", "quelvora"},
        {L"OriginalFilename", "quelvora.exe"},
    };
    for (const auto& s : strings) EXPECT_EQ(block.text(s.name), s.expected) << utf8(s.name);
    EXPECT_STREQ(MORVANTEL_PRODUCT_NAME, "Morvantel");  // the window's title, which is not read from here

    // The root path gives the binary part of the block, whose numbers are stored apart from the
    // texts above and could differ from them.
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block.value(L"\\"));
    ASSERT_NE(fixed, nullptr);
    char numbers[64];
    // Each DWORD packs two numbers: 0x00010002 in dwFileVersionMS prints as 1.2.
    std::snprintf(numbers, sizeof numbers, "%u.%u.%u+%u", HIWORD(fixed->dwFileVersionMS),
                  LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, version);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// Maps the program as data only: its code does not run and its DLLs are not loaded, so the
// resources can be read without the engine.
class ResourcesFromModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExW(program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

    // Copies by the resource's size, not up to a zero, so binary images stay whole. A resource
    // that is not found gives an empty string.
    std::string bytes(const wchar_t* name, const wchar_t* type) const {
        HRSRC resource = FindResourceW(module, name, type);
        if (!resource) return {};
        HGLOBAL loaded = LoadResource(module, resource);
        return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
    }

    HMODULE module = nullptr;
};

// A resource with a numeric id passes that id in the pointer itself, so it is kept as a number and
// never dereferenced.
BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(reinterpret_cast<ULONG_PTR>(name));
    return TRUE;
}

TEST_F(ResourcesFromModuleTest, OneManifestRunsAsInvokerPerMonitorAwareOnWindows10) {
    std::vector<ULONG_PTR> names;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(24), collectName, reinterpret_cast<LONG_PTR>(&names));
    // A second manifest (a default one linked by the toolchain) would make the program fail to start.
    EXPECT_EQ(names, std::vector<ULONG_PTR>{1});
    const std::string manifest = bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    for (const char* expected : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2</dpiAwareness>",
                                 "supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\""})
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
}

#pragma pack(push, 2)
// With 2-byte packing an entry takes 14 bytes and id lies at offset 12; default alignment would
// pad it to 16.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colors;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
// Entries start at offset 6, right after the three WORDs, so a group of one image takes 20 bytes.
struct IconGroup {
    WORD reserved;
    WORD type;
    WORD count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// Bytes 00 00 01 00 give 256. The casts keep a byte of 0x80 or more from being sign-extended into
// the higher bits. The caller makes sure that at + 3 is inside the string.
unsigned bigEndian(const std::string& s, size_t at) {
    return (unsigned char)s[at] << 24 | (unsigned char)s[at + 1] << 16 | (unsigned char)s[at + 2] << 8 |
           (unsigned char)s[at + 3];
}

TEST_F(ResourcesFromModuleTest, IconGroup101HoldsOne256PixelImageOf32Bits) {
    const std::string group = bytes(MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
    ASSERT_GE(group.size(), sizeof(IconGroup));
    IconGroup header;
    std::memcpy(&header, group.data(), sizeof header);
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(header.count, 1);
    const IconGroupEntry& entry = header.entries[0];
    EXPECT_EQ(entry.width, 0);  // 0 stands for 256
    EXPECT_EQ(entry.height, 0);
    EXPECT_EQ(entry.bitCount, 32);

    // The group only describes its images; the pixels are in a separate icon resource, named by
    // the entry's id.
    const std::string image = bytes(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));
    ASSERT_EQ(image.size(), entry.bytes);
    // A PNG image: its header chunk gives 256 x 256, 8 bits per channel, with alpha.
    ASSERT_GE(image.size(), 33u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(image.substr(12, 4), "IHDR");
    // After the 8-byte signature come the chunk's length (4) and its name (4), so the width is at
    // 16, the height at 20, the bit depth at 24 and the colour type at 25.
    EXPECT_EQ(bigEndian(image, 16), 256u);
    EXPECT_EQ(bigEndian(image, 20), 256u);
    EXPECT_EQ(image[24], 8);
    EXPECT_EQ(image[25], 6);

    // Has Windows itself build the icon, which the header checks alone do not prove possible.
    EXPECT_NE(LoadImageW(module, MAKEINTRESOURCEW(101), IMAGE_ICON, 256, 256, 0), nullptr);
}

}  // namespace
