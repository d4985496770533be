#include "core/platform/platform_call.h"

#include <coroutine>
#include <optional>

namespace {

// Suspends until the channel's answer arrives (always later, on the event loop; a dropped call is answered
// with an error, so the coroutine is always resumed).
struct ChannelAnswer {
    engine::PlatformChannel channel;
    QString method;
    QVariant argument;
    std::optional<engine::MethodResult> result;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        channel.invokeMethod(method, argument, [this, waiting](const engine::MethodResult& answer) {
            result = answer;
            waiting.resume();
        });
    }
    engine::MethodResult await_resume() { return *result; }
};

}  // namespace

QCoro::Task<QVariant> invokePlatformMethod(QString channel, QString method, QVariant argument) {
    // A named awaiter: temporaries inside a co_await expression are not safe with every compiler in use.
    ChannelAnswer answer{engine::PlatformChannel(std::move(channel)), std::move(method), std::move(argument), {}};
    const engine::MethodResult result = co_await answer;
    if (!result.isSuccess()) throw PlatformException(result.errorCode(), result.errorMessage(), result.errorDetails());
    co_return result.value();
}
