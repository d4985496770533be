#include "first_call_loader.h"

#include <engine/binary_messenger.h>
#include <engine/platform_channel.h>
#include <engine/plugin_registrar.h>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <memory>

namespace plugin_common {
namespace {

// The folder of the library this code is linked into: the plug-in's, where its backend lies.
QString pluginFolder() {
#if defined(Q_OS_WIN)
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&pluginFolder), &module) ||
        !GetModuleFileNameW(module, path, MAX_PATH))
        return {};
    return QFileInfo(QString::fromWCharArray(path)).absolutePath();
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&pluginFolder), &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

using RegisterFunction = void (*)(engine::PluginRegistrar*);

}  // namespace

void registerOnFirstCall(engine::PluginRegistrar* registrar, const QString& channel, const QString& backend,
                         const char* registerFunction) {
    if (!registrar) return;
    QPointer<engine::PluginRegistrar> owner(registrar);
    auto tookOver = std::make_shared<bool>(false);
    auto handler = [owner, channel, backend, symbol = QByteArray(registerFunction), tookOver](
                       const engine::MethodCall& call, engine::MethodReply reply) {
        if (!owner) return reply.notImplemented();
        // Registered, yet this handler is still the channel's: the call would come back here for ever.
        if (*tookOver) return reply.error(QStringLiteral("unavailable"), backend + QStringLiteral(" kept no handler"));
        QLibrary library(QDir(pluginFolder()).filePath(backend));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        auto registerBackend = reinterpret_cast<RegisterFunction>(library.resolve(symbol.constData()));
        if (!registerBackend) return reply.error(QStringLiteral("unavailable"), library.errorString());
        registerBackend(owner);
        *tookOver = true;
        // The backend's handler answers this first call too, on the event loop like every call.
        owner->messenger()->invokeMethod(
            channel, call, [reply](const engine::MethodResult& result) { reply.send(result); }, owner);
    };
    engine::PlatformChannel(channel, registrar->messenger()).setMethodCallHandler(std::move(handler), registrar);
}

}  // namespace plugin_common
