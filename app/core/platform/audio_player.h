#pragma once
// Plays short sound assets.
#include <QCoro/QCoroTask>
#include <QString>

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Starts the sound and completes once it has started (not when it ends). The key is relative to the
    // player's folder "assets/" ("audio/beep.wav"); a key already starting with "assets/" is taken as is.
    // An unknown sound fails with PlatformException "asset_not_found".
    virtual QCoro::Task<void> play(QString sound) = 0;
};

// Over the audio player plug-in.
class PlatformAudioPlayer : public AudioPlayer {
public:
    QCoro::Task<void> play(QString sound) override;
};
