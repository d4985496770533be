#pragma once
// Helpers of the host's tests under wine: texts, the test program's folder and registry values set for one test.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace windows_test {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);

// The folder of the running test program, where quelvora.exe and its libraries are built.
std::wstring programFolder();

// A DWORD or text value of the current user's registry set for the life of the object, then put back as it was.
class UserRegistryValue {
public:
    UserRegistryValue(const wchar_t* key, const wchar_t* name);
    ~UserRegistryValue();
    UserRegistryValue(const UserRegistryValue&) = delete;
    UserRegistryValue& operator=(const UserRegistryValue&) = delete;

    void setDword(DWORD value);
    void setText(const wchar_t* value);
    void remove();

private:
    std::wstring m_key;
    std::wstring m_name;
    DWORD m_type = REG_NONE;
    std::optional<std::vector<BYTE>> m_saved;  // the earlier value, none when there was none
};

inline constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const wchar_t* kDesktopKey = L"Control Panel\\Desktop";

}  // namespace windows_test
