/*
 * Decides whether a failed computation runs again, and after what wait, by passing the retry count
 * and the error to a stored function.
 */
#include "core/state/retry_policy.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The type held by an exception_ptr shows only when it is rethrown; a null one counts as
// retryable.
bool esErrorDeProgramacion(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::logic_error&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

RetryPolicy RetryPolicy::standard() {
    return custom([](int retriesDone, const std::exception_ptr& error) -> std::optional<std::chrono::milliseconds> {
        constexpr int maxRetries = 10;
        if (retriesDone < 0 || retriesDone >= maxRetries || esErrorDeProgramacion(error)) return std::nullopt;
        // The shift is capped at 5: retriesDone 2 gives 200 << 2 = 800, 7 gives 200 << 5 = 6400.
        const long long ms = 200LL << std::min(retriesDone, 5);  // 200 .. 6400
        return std::chrono::milliseconds(ms);
    });
}

RetryPolicy RetryPolicy::none() { return RetryPolicy{}; }

RetryPolicy RetryPolicy::custom(Delay delay, WhileRetrying whileRetrying) {
    RetryPolicy p;
    p.delay = std::move(delay);
    p.whileRetrying = whileRetrying;
    return p;
}

std::optional<std::chrono::milliseconds> RetryPolicy::next(int retriesDone, const std::exception_ptr& error) const {
    if (!delay) return std::nullopt;
    return delay(retriesDone, error);
}
