/*
 * Sends the address to the launcher plug-in as text and awaits its yes or no.
 */
#include "core/platform/url_launcher.h"

#include "core/platform/platform_call.h"

#include <engine/plugin_channels.h>

QCoro::Task<bool> PlatformUrlLauncher::launch(QUrl url) {
    // The text is fully encoded, so a space travels as %20.
    const QVariant answer = co_await invokePlatformMethod(QString::fromLatin1(engine::plugins::kUrlLauncherChannel),
                                                          QString::fromLatin1(engine::plugins::kUrlLaunch),
                                                          url.toString(QUrl::FullyEncoded));
    co_return answer.toBool();
}
