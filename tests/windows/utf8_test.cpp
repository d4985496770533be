/*
 * Checks utf16ToUtf8 against expected bytes: whole characters, text that cannot be converted, the
 * end of the text, a null pointer and the length limit.
 */
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Conversion {
    const char* what;
    std::wstring utf16;
    std::string utf8;
};

TEST(Utf16ToUtf8Test, ConvertsWholeCharactersAndGivesEmptyTextForWhatCannotBeConverted) {
    const Conversion cases[] = {
        {"empty", L"", ""},
        {"Spanish", L"a\u00f1o", "a\xc3\xb1o"},
        {"Japanese", L"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"a surrogate pair", L"\U0001F600", "\xf0\x9f\x98\x80"},
        {"a lone high surrogate", std::wstring(1, wchar_t(0xD800)), ""},
        {"a lone low surrogate inside text", std::wstring(L"ab") + wchar_t(0xDC00) + L"cd", ""},
        {"up to the terminating zero", std::wstring(L"ab\0cd", 5), "ab"},
    };
    // Only a pointer is passed, so the five units of "ab\0cd" are read up to the zero and give
    // "ab".
    for (const Conversion& c : cases) EXPECT_EQ(utf16ToUtf8(c.utf16.c_str()), c.utf8) << c.what;
    EXPECT_EQ(utf16ToUtf8(nullptr), "");
}

TEST(Utf16ToUtf8Test, TakesAtMostTheFirst32767Units) {
    const std::wstring longText(40000, L'x');
    EXPECT_EQ(utf16ToUtf8(longText.c_str()), std::string(32767, 'x'));
    // Two-byte characters: the cut counts UTF-16 units, not bytes.
    const std::wstring enes(32768, wchar_t(0x00F1));
    // Of 32768 units 32767 are kept, each two bytes long: 65534 bytes.
    EXPECT_EQ(utf16ToUtf8(enes.c_str()).size(), 2u * 32767u);
}

}  // namespace
