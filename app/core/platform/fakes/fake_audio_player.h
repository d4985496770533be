#pragma once
// Test double of AudioPlayer: records every sound; fails with `failure` when it is set.
#include "core/platform/audio_player.h"
#include "core/platform/platform_exception.h"

#include <QStringList>

#include <optional>

class FakeAudioPlayer : public AudioPlayer {
public:
    QCoro::Task<void> play(QString sound) override {
        played << sound;
        if (failure) throw *failure;
        co_return;
    }

    QStringList played;
    std::optional<PlatformException> failure;
};
