#pragma once
// How a failing asynchronous provider is computed again: the wait before each new attempt, or none.
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

// What the value of an asynchronous provider shows while a retry is pending.
enum class WhileRetrying {
    showError,    // the error at once (keeping the previous value); the retry runs in the background
    stayLoading,  // loading until an attempt succeeds or no retry follows; only then the error
};

struct RetryPolicy {
    // Given the retries already made (0 after the first failure) and the failure: the wait before the
    // next attempt, or nullopt to stop. An empty function never retries.
    using Delay =
        std::function<std::optional<std::chrono::milliseconds>(int retriesDone, const std::exception_ptr& error)>;

    Delay delay{};
    WhileRetrying whileRetrying = WhileRetrying::showError;

    // 10 retries, 200 ms doubling up to 6.4 s (200, 400, 800, 1600, 3200, 6400, 6400, ...). Logic errors
    // (std::logic_error: bugs, a disposed provider, a dependency cycle) are not retried.
    static RetryPolicy standard();
    static RetryPolicy none();
    static RetryPolicy custom(Delay delay, WhileRetrying whileRetrying = WhileRetrying::showError);

    std::optional<std::chrono::milliseconds> next(int retriesDone, const std::exception_ptr& error) const;
};
