#include "url_launcher_plugin.h"

#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>

#include <QDesktopServices>
#include <QUrl>
#include <QtDebug>

namespace {

using namespace engine;

// Only what the application opens: web pages (WhatsApp links included), mail and phone links. Addresses come
// partly from the backend's answers, so other schemes (file:, custom handlers) are refused.
bool allowed(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    return scheme == QLatin1String("mailto") || scheme == QLatin1String("tel") || scheme == QLatin1String("whatsapp");
}

void handle(const MethodCall& call, const MethodReply& reply) {
    if (call.method != QLatin1String(plugins::kUrlLaunch)) {
        reply.notImplemented();
        return;
    }
    const QUrl url(call.argument.toString(), QUrl::StrictMode);
    if (!allowed(url)) {
        qWarning().noquote() << "url_launcher: refused" << url.toDisplayString();
        reply.success(false);
        return;
    }
    reply.success(QDesktopServices::openUrl(url));
}

}  // namespace

extern "C" void morvantel_url_launcher_register(engine::PluginRegistrar* registrar) {
    if (!registrar) return;
    PlatformChannel(QString::fromLatin1(plugins::kUrlLauncherChannel), registrar->messenger())
        .setMethodCallHandler(&handle, registrar);
}
