#pragma once
// A plug-in whose work needs heavy libraries (sound, PDF, printing) comes in two parts: the library the host
// links registers the channel, and its backend beside it, linked with those libraries, is loaded at the first
// call, so that nothing of them is loaded at start.
#include <QString>

namespace engine {
class PluginRegistrar;
}

namespace plugin_common {

// Answers `channel` by loading `backend` (a library name, in the folder of this plug-in) at the first call and
// calling its `registerFunction` (void(engine::PluginRegistrar*)), which takes over the channel: that call and
// every later one reach the backend's handler. A backend that cannot be loaded answers the error "unavailable"
// (and is tried again at the next call).
void registerOnFirstCall(engine::PluginRegistrar* registrar, const QString& channel, const QString& backend,
                         const char* registerFunction);

}  // namespace plugin_common
