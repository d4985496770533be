#include "audio_player_backend.h"

#include <engine/assets.h>
#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

using namespace engine;

// Plays short sounds from the asset folder. One effect per sound, kept loaded for the next time.
class AudioPlayerPlugin : public QObject {
public:
    explicit AudioPlayerPlugin(PluginRegistrar* registrar) : QObject(registrar) {
        PlatformChannel(QString::fromLatin1(plugins::kAudioPlayerChannel), registrar->messenger())
            .setMethodCallHandler([this](const MethodCall& call, MethodReply reply) { handle(call, reply); }, this);
    }

private:
    void handle(const MethodCall& call, const MethodReply& reply) {
        if (call.method != QLatin1String(plugins::kAudioPlay)) {
            reply.notImplemented();
            return;
        }
        const QString key = call.argument.toString();
        const QString path = resolve(key);
        if (path.isEmpty()) {
            reply.error(QStringLiteral("asset_not_found"), QStringLiteral("No sound asset %1").arg(key));
            return;
        }
        QSoundEffect*& effect = m_effects[path];
        if (!effect) {
            effect = new QSoundEffect(this);
            effect->setSource(QUrl::fromLocalFile(path));
        }
        // A sound still loading starts once loaded; one already playing starts again.
        effect->stop();
        effect->play();
        reply.success(true);
    }

    // The player's folder is "assets/" inside the asset folder; a key already under it is taken as is.
    // Keys never leave the asset folder.
    static QString resolve(const QString& key) {
        const QString clean = QDir::cleanPath(key);
        if (key.isEmpty() || QDir::isAbsolutePath(clean) || clean == QLatin1String("..") ||
            clean.startsWith(QLatin1String("../")))
            return {};
        QStringList candidates;
        if (!clean.startsWith(QLatin1String("assets/"))) candidates << QStringLiteral("assets/") + clean;
        candidates << clean;
        for (const QString& candidate : candidates) {
            const QString path = assetPath(candidate);
            if (QFileInfo(path).isFile()) return path;
        }
        return {};
    }

    QHash<QString, QSoundEffect*> m_effects;
};

}  // namespace

extern "C" void morvantel_audio_player_backend_register(engine::PluginRegistrar* registrar) {
    if (registrar) new AudioPlayerPlugin(registrar);
}
