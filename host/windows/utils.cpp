/*
 * Connects the process to a console and turns Windows' UTF-16 text into UTF-8. Both console
 * functions first obtain a console, then reopen the standard streams on it, and only then have the
 * engine resync its output; if no console is obtained, the streams stay untouched. The command
 * line is split by the shell and passes through utf16ToUtf8 one argument at a time.
 */
#include "utils.h"

#include <engine/engine_c_api.h>
#include <engine/win32_desktop.h>

#include <windows.h>

#include <shellapi.h>

namespace {
constexpr size_t kMaxUnits = 32767;
}

bool attachParentConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    // A GUI program's streams lead nowhere unless the parent redirected them; those redirections are kept.
    engine::win32::reopenStandardStreamsOnConsole(engine::win32::Reopen::unconnectedOnly);
    morvantel_desktop_resync_output_streams();
    return true;
}

void attachDebugConsole() {
    if (!AllocConsole()) return;
    engine::win32::reopenStandardStreamsOnConsole(engine::win32::Reopen::always);
    morvantel_desktop_resync_output_streams();
}

std::vector<std::string> commandLineArgumentsUtf8() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return {};
    std::vector<std::string> result;
    // Index 0 is the program name. A failed conversion still adds its empty text, so later
    // arguments keep their positions.
    for (int i = 1; i < count; ++i) result.push_back(utf16ToUtf8(arguments[i]));
    // The shell returns the array and its strings as one block, so a single LocalFree releases
    // them all, after the last conversion.
    LocalFree(arguments);
    return result;
}

std::string utf16ToUtf8(const wchar_t* text) {
    if (!text) return {};
    size_t units = 0;
    while (units < kMaxUnits && text[units] != L'\0') ++units;
    if (units == 0) return {};
    const int length = static_cast<int>(units);
    // The first call only measures. With an explicit length no terminator is counted, so the
    // string gets its exact size: L"é" is 1 unit and gives 2 bytes. The flag makes an unpaired
    // surrogate fail instead of becoming a replacement character.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string result(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, result.data(), size, nullptr, nullptr) == 0)
        return {};
    return result;
}
