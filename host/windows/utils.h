#pragma once
// Console, command line and text conversion of the Windows host.
#include <string>
#include <vector>

// Started from a console: standard output and error go to it. False when there is no parent console.
bool attachParentConsole();

// Allocates a console and sends standard output and error to it (the host's and the engine's).
void attachDebugConsole();

// The process's command-line arguments without the program name, in UTF-8; an argument that cannot be
// converted becomes an empty text in its place.
std::vector<std::string> commandLineArgumentsUtf8();

// UTF-8 of at most the first 32,767 units of a zero-terminated UTF-16 text; empty for none, for an empty
// text and when the text cannot be converted (an unpaired surrogate).
std::string utf16ToUtf8(const wchar_t* text);
