// Runs the built quelvora.exe over the stand-in engine and plug-ins, in a throw-away copy of its folder, and
// reads what the stand-in engine recorded.
#include "standin/standin_report.h"
#include "windows_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using windows_test::kDesktopKey;
using windows_test::programFolder;
using windows_test::UserRegistryValue;
using windows_test::utf8;
using windows_test::wide;

constexpr DWORD kDllNotFound = 0xC0000135;  // STATUS_DLL_NOT_FOUND: the loader refused the program

const wchar_t* const kTreeFiles[] = {
    L"quelvora.exe",
    L"engine.dll",
    L"audio_player_plugin.dll",
    L"connectivity_plugin.dll",
    L"secure_store_plugin.dll",
    L"printing_plugin.dll",
    L"sqlite_carrier_plugin.dll",
    L"url_launcher_plugin.dll",
};

// One argument as CommandLineToArgvW reads it back: quoted, with its quotes and the backslashes before them escaped.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"quelvora-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        copyTree();
        reportPath = folder + L"\\report.txt";
    }

    void TearDown() override {
        for (const wchar_t* file : kTreeFiles) DeleteFileW((folder + L"\\" + file).c_str());
        DeleteFileW(reportPath.c_str());
        RemoveDirectoryW(folder.c_str());
        SetEnvironmentVariableW(L"MORVANTEL_STANDIN_MODE", nullptr);
        SetEnvironmentVariableW(L"MORVANTEL_STANDIN_REPORT", nullptr);
    }

    // The program's exit code. Started as from the desktop (no console) and from another folder, so that its
    // paths come from its own folder; with debug, under this test as its debugger.
    DWORD run(const std::vector<std::wstring>& arguments, const wchar_t* mode = L"", bool debug = false) {
        SetEnvironmentVariableW(L"MORVANTEL_STANDIN_MODE", mode);
        SetEnvironmentVariableW(L"MORVANTEL_STANDIN_REPORT", reportPath.c_str());
        std::wstring commandLine = quoted(folder + L"\\quelvora.exe");
        for (const std::wstring& a : arguments) commandLine += L" " + quoted(a);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const DWORD flags = DETACHED_PROCESS | (debug ? DEBUG_ONLY_THIS_PROCESS : 0);
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, temp, &startup,
                            &process)) {
            ADD_FAILURE() << "quelvora.exe did not start: " << GetLastError();
            return ~0u;
        }
        if (debug) debugUntilExit();
        // A safety net against a hung program, not a speed check.
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 99);
            ADD_FAILURE() << "quelvora.exe did not end";
        }
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }

    // The debugger's side: lets every event go on (the program's own exceptions to the program).
    static void debugUntilExit() {
        DEBUG_EVENT event;
        while (WaitForDebugEvent(&event, 60000)) {
            DWORD status = DBG_CONTINUE;
            switch (event.dwDebugEventCode) {
            case EXCEPTION_DEBUG_EVENT:
                if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                    status = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case CREATE_PROCESS_DEBUG_EVENT:
                CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                CloseHandle(event.u.LoadDll.hFile);
                break;
            default:
                break;
            }
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
            if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) return;
        }
        ADD_FAILURE() << "no end of the debugged program";
    }

    // The stand-in engine's lines, in order.
    std::vector<std::pair<std::string, std::string>> report() const {
        std::vector<std::pair<std::string, std::string>> lines;
        std::ifstream file(reportPath.c_str(), std::ios::binary);
        std::string line;
        while (std::getline(file, line)) {
            const size_t equals = line.find('=');
            lines.emplace_back(line.substr(0, equals), equals == std::string::npos ? "" : line.substr(equals + 1));
        }
        return lines;
    }
    std::vector<std::string> values(const std::string& key) const {
        std::vector<std::string> out;
        for (const auto& [k, v] : report())
            if (k == key) out.push_back(v);
        return out;
    }
    std::string value(const std::string& key) const {
        const auto all = values(key);
        return all.size() == 1 ? all.front() : "(" + std::to_string(all.size()) + " values)";
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& line : report()) out.push_back(line.first);
        return out;
    }
    void copyTree() {
        for (const wchar_t* file : kTreeFiles)
            ASSERT_TRUE(CopyFileW((programFolder() + L"\\" + file).c_str(), (folder + L"\\" + file).c_str(), FALSE))
                << utf8(file);
    }
    bool removeFromTree(const wchar_t* file) { return DeleteFileW((folder + L"\\" + file).c_str()) != FALSE; }

    static inline int counter = 0;
    std::wstring folder;
    std::wstring reportPath;
};

TEST_F(ProgramTest, ArgumentsReachTheEntryPointAsExactUtf8InOrder) {
    const std::wstring loneSurrogate(1, wchar_t(0xD800));
    const std::vector<std::pair<std::wstring, std::string>> arguments = {
        {L"a\u00f1o", "a\xc3\xb1o"},
        {L"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
        {L"\U0001F600", "\xf0\x9f\x98\x80"},
        {L"", ""},
        {L"dos palabras", "dos palabras"},
        {L"dice \"hola\" C:\\ruta\\", "dice \"hola\" C:\\ruta\\"},
        {loneSurrogate, ""},  // cannot be converted: an empty text in its place
        {L"-platform", "-platform"},
    };
    std::vector<std::wstring> given;
    std::vector<std::string> expected;
    for (const auto& [utf16, bytes] : arguments) {
        given.push_back(utf16);
        expected.push_back(standin::hex(bytes));
    }
    ASSERT_EQ(run(given), 0u);
    EXPECT_EQ(values("arg"), expected);
    EXPECT_EQ(value("argv-end"), "null");
}

TEST_F(ProgramTest, StartsTheEngineOnTheDataFolderAndShowsTheWindowAtTheFirstFrame) {
    UserRegistryValue logPixels(kDesktopKey, L"LogPixels");
    logPixels.setDword(96);
    ASSERT_EQ(run({}), 0u);
    EXPECT_EQ(value("assets"), "data\\assets");
    EXPECT_EQ(value("icu"), "data\\icudtl.dat");
    EXPECT_EQ(value("library"), "data\\app.dll");
    EXPECT_EQ(value("entrypoint"), "");
    EXPECT_TRUE(values("arg").empty());
    EXPECT_EQ(values("plugin"), (std::vector<std::string>{"audio_player", "connectivity", "secure_store", "printing",
                                                          "sqlite3", "url_launcher"}));
    EXPECT_EQ(value("title"), "Morvantel");

    // The engine is asked to make its view the child of the window, still hidden; the first frame is rendered
    // while it is hidden and shows it.
    EXPECT_EQ(value("embedded"), "RUNNER_WIN32_WINDOW,hidden");
    EXPECT_EQ(value("frame"), "hidden");
    EXPECT_EQ(value("shown"), "visible");
    // The view: a child of the window created at the client size, filling it, with the focus.
    int left = -1, top = -1, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(value("client").c_str(), "%d,%d,%d,%d", &left, &top, &width, &height), 4);
    EXPECT_EQ(value("size"), std::to_string(width) + "x" + std::to_string(height));
    EXPECT_EQ(value("view"), value("client"));
    EXPECT_EQ(value("parent"), "top-level");
    EXPECT_EQ(value("focus"), "view");

    // A font change is offered to the engine first, then the engine reloads the fonts; closing stops it.
    const std::vector<std::string> order = keys();
    const auto at = [&](const char* key) { return std::find(order.begin(), order.end(), key) - order.begin(); };
    EXPECT_LT(at("offered"), at("fonts"));
    EXPECT_LT(at("fonts"), static_cast<long>(order.size()));
    EXPECT_EQ(order.back(), "destroyed");
}

TEST_F(ProgramTest, AConsoleOnlyUnderADebuggerWhenThereIsNoParentConsole) {
    for (const bool debug : {false, true}) {
        DeleteFileW(reportPath.c_str());
        ASSERT_EQ(run({}, L"", debug), 0u) << debug;
        // The engine is asked to put its streams on the console once one was allocated.
        EXPECT_EQ(values("streams"), debug ? std::vector<std::string>{"resynced"} : std::vector<std::string>{})
            << debug;
    }
}

TEST_F(ProgramTest, TheWindowRectangleIsScaledByTheMonitorsDpi) {
    UserRegistryValue logPixels(kDesktopKey, L"LogPixels");
    const struct {
        DWORD dpi;
        const char* window;
    } cases[] = {{96, "10,10,1280,720"}, {120, "12,12,1600,900"}, {144, "15,15,1920,1080"}};
    for (const auto& c : cases) {
        logPixels.setDword(c.dpi);
        DeleteFileW(reportPath.c_str());
        ASSERT_EQ(run({}), 0u) << c.dpi;
        EXPECT_EQ(value("window"), c.window) << c.dpi;
    }
}

TEST_F(ProgramTest, EndsWithOneWhenTheViewCannotBeMadeOrTheStartUpIsGivenUp) {
    const struct {
        const wchar_t* mode;
        const char* what;
    } cases[] = {
        {L"no-engine", "no engine"},
        {L"no-view", "no view"},
        {L"no-embedding", "the view cannot be made the window's child"},
        {L"startup-fails", "the application gave up its start-up"},
    };
    for (const auto& c : cases) {
        DeleteFileW(reportPath.c_str());
        EXPECT_EQ(run({}, c.mode), 1u) << c.what;
        EXPECT_TRUE(values("shown").empty()) << c.what;   // nothing was ever shown
        EXPECT_EQ(keys().back(), "destroyed") << c.what;  // and the engine was released
    }
    EXPECT_EQ(value("startup"), "failed");
}

TEST_F(ProgramTest, WindowsRefusesToStartTheProgramWithoutTheEngineOrAPlugIn) {
    for (const wchar_t* file : {L"engine.dll", L"printing_plugin.dll"}) {
        copyTree();
        ASSERT_TRUE(removeFromTree(file));
        DeleteFileW(reportPath.c_str());
        EXPECT_EQ(run({}), kDllNotFound) << utf8(file);
        EXPECT_TRUE(report().empty()) << utf8(file);
    }
}

}  // namespace
