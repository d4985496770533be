#pragma once
// Process helpers for hosts.
#include "engine/export.h"

#include <QStringList>

namespace engine {

// The command-line arguments after the program name, decoded as UTF-8 (on every system); an argument
// that cannot be decoded becomes an empty text in its place. A host hands these to the application's
// entry point and gives Qt only the program name, so that options such as "-platform" or "-reverse"
// change nothing.
ENGINE_EXPORT QStringList commandLineArguments(int argc, const char* const* argv);

}  // namespace engine
