/*
 * Converts text between UTF-8 and UTF-16, finds the program's folder, and swaps a registry value
 * for the length of a test. UserRegistryValue reads the old value when built and writes it back,
 * or deletes the value, when destroyed.
 */
#include "windows_test_support.h"

namespace windows_test {

std::wstring wide(const std::string& utf8) {
    // The conversion call fails for a length of 0, so empty text returns early.
    if (utf8.empty()) return {};
    // The first call measures and the second fills. With an explicit length no terminator is
    // counted.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

UserRegistryValue::UserRegistryValue(const wchar_t* key, const wchar_t* name) : m_key(key), m_name(name) {
    DWORD size = 0;
    // RRF_NOEXPAND keeps variables such as %PATH% unexpanded, so the text goes back as it was. On
    // failure m_saved stays empty and the destructor deletes the value.
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &m_type, nullptr, &size) != ERROR_SUCCESS)
        return;
    std::vector<BYTE> bytes(size);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &m_type, bytes.data(), &size) ==
        ERROR_SUCCESS) {
        // The second call sets size to the bytes really copied, which can be fewer than first
        // reported.
        bytes.resize(size);
        m_saved = std::move(bytes);
    }
}

UserRegistryValue::~UserRegistryValue() {
    if (m_saved)
        RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), m_type, m_saved->data(),
                        static_cast<DWORD>(m_saved->size()));
    else
        remove();
}

void UserRegistryValue::setDword(DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), REG_DWORD, &value, sizeof(value));
}

void UserRegistryValue::setText(const wchar_t* value) {
    // The stored size is in bytes and includes the terminator: "0" takes 4.
    RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), REG_SZ, value,
                    static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

void UserRegistryValue::remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str()); }

}  // namespace windows_test
