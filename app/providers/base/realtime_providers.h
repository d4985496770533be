#pragma once
// The realtime client that each pairing or phone-scan dialog makes for itself (one per dialog): this build's
// realtime server on the timers it is given. Tests point it at their own server.
#include "core/platform/timers.h"
#include "core/realtime/realtime_config.h"
#include "core/realtime/reverb_client.h"
#include "core/state/state.h"

#include <functional>
#include <memory>

using FabricaDeReverbClient = std::function<std::unique_ptr<ReverbClient>(TimerSource& timers)>;

inline const auto fabricaDeReverbClientProvider =
    Provider<FabricaDeReverbClient>([](Ref&) {
        return FabricaDeReverbClient(
            [](TimerSource& timers) { return std::make_unique<ReverbClient>(RealtimeConfig(), timers); });
    }).named(QStringLiteral("fabricaDeReverbClient"));
