/*
 * Forwards the sound key unchanged in one plug-in call; play completes when that call is answered.
 */
#include "core/platform/audio_player.h"

#include "core/platform/platform_call.h"

#include <engine/plugin_channels.h>

QCoro::Task<void> PlatformAudioPlayer::play(QString sound) {
    co_await invokePlatformMethod(QString::fromLatin1(engine::plugins::kAudioPlayerChannel),
                                  QString::fromLatin1(engine::plugins::kAudioPlay), sound);
}
