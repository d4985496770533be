#pragma once
// The value of an asynchronous provider: loading, data or error, keeping the previous value while it
// reloads and after an error, so a screen can go on showing what it had.
#include <QString>

#include <QCoro/QCoroTask>

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// How `AsyncValue::when` picks its branch.
struct WhenOptions {
    bool skipLoadingOnRefresh = true;  // invalidate/refresh/retry: keep showing the data (or the error)
    bool skipLoadingOnReload = false;  // a watched dependency changed: show loading
    bool skipError = false;            // an error with a previous value: show the value
};

template <typename T>
class AsyncValue {
public:
    using ValueType = T;

    // --- Making values ---------------------------------------------------------------------------
    // A default-constructed value is loading.
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.m_loading = false;
        v.m_value.emplace(std::move(value));
        return v;
    }
    static AsyncValue error(std::exception_ptr failure) {
        AsyncValue v;
        v.m_loading = false;
        v.m_error = failure ? std::move(failure)
                            : std::make_exception_ptr(std::logic_error("AsyncValue::error without an exception"));
        return v;
    }
    template <typename E>
    requires std::derived_from<std::decay_t<E>, std::exception>
    static AsyncValue error(E&& failure) { return error(std::make_exception_ptr(std::forward<E>(failure))); }

    // Runs the task and captures its outcome (value or exception) as data or error; never throws.
    static QCoro::Task<AsyncValue> guard(QCoro::Task<T> task) {
        std::exception_ptr failure;
        try {
            T value = co_await std::move(task);
            co_return AsyncValue::data(std::move(value));
        } catch (...) {
            failure = std::current_exception();
        }
        co_return AsyncValue::error(failure);
    }
    // Same for a callable returning QCoro::Task<T> (or T); a synchronous throw is captured too.
    template <typename F>
    requires std::invocable<F&>
    static QCoro::Task<AsyncValue> guard(F fn) {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<F&>, QCoro::Task<T>>) {
                T value = co_await fn();
                co_return AsyncValue::data(std::move(value));
            } else {
                co_return AsyncValue::data(fn());
            }
        } catch (...) {
            failure = std::current_exception();
        }
        co_return AsyncValue::error(failure);
    }

    // A loading or error value that keeps the value (and error) of `previous`. `isRefresh` false marks a
    // reload caused by a changed dependency (see isReloading). Data values are returned unchanged.
    AsyncValue copyWithPrevious(const AsyncValue& previous, bool isRefresh = true) const {
        if (!m_loading && !m_error) return *this;
        AsyncValue v = *this;
        if (!v.m_value && previous.m_value) v.m_value = previous.m_value;
        if (m_loading) {
            if (!v.m_error) v.m_error = previous.m_error;
            v.m_reloading = !isRefresh;
        }
        return v;
    }

    // --- Reading ---------------------------------------------------------------------------------
    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return static_cast<bool>(m_error); }
    // Loading again while keeping an earlier value or error: invalidate, refresh or a retry.
    bool isRefreshing() const { return m_loading && (hasValue() || hasError()) && !m_reloading; }
    // Loading again because a watched dependency changed, keeping the earlier value or error.
    bool isReloading() const { return m_loading && (hasValue() || hasError()) && m_reloading; }

    // The value (also the previous one while loading or after an error). Without a value it rethrows the
    // error, or throws std::logic_error while loading.
    const T& value() const {
        if (m_value) return *m_value;
        if (m_error) std::rethrow_exception(m_error);
        throw std::logic_error("AsyncValue::value() while loading");
    }
    const T* valueOrNull() const { return m_value ? &*m_value : nullptr; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    const std::exception_ptr& error() const { return m_error; }
    // The error's text: what() of a std::exception, empty without an error.
    QString errorText() const {
        if (!m_error) return {};
        try {
            std::rethrow_exception(m_error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
        }
        return QStringLiteral("Error desconocido");
    }
    // The error as E when it is one (it lives as long as this value), else nullptr.
    template <typename E>
    const E* errorAs() const {
        if (!m_error) return nullptr;
        try {
            std::rethrow_exception(m_error);
        } catch (const E& e) {
            return &e;
        } catch (...) {
        }
        return nullptr;
    }

    // Picks one branch like a screen does: loading (unless skipped, see WhenOptions), error, data.
    // `onError` takes the std::exception_ptr, or the error's text as a QString, or nothing.
    template <typename D, typename E, typename L>
    decltype(auto) when(D&& onData, E&& onError, L&& onLoading, WhenOptions options = {}) const {
        if (m_loading) {
            const bool skip = isRefreshing()  ? options.skipLoadingOnRefresh
                              : isReloading() ? options.skipLoadingOnReload
                                              : false;
            if (!skip) return onLoading();
        }
        if (m_error && (!hasValue() || !options.skipError)) {
            if constexpr (std::is_invocable_v<E, const std::exception_ptr&>) {
                return onError(m_error);
            } else if constexpr (std::is_invocable_v<E, const QString&>) {
                return onError(errorText());
            } else {
                return onError();
            }
        }
        return onData(*m_value);
    }

    // The same state with the value mapped through `fn`.
    template <typename F>
    auto whenData(F&& fn) const -> AsyncValue<std::decay_t<std::invoke_result_t<F, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        AsyncValue<U> out;
        out.m_loading = m_loading;
        out.m_reloading = m_reloading;
        out.m_error = m_error;
        if (m_value) out.m_value.emplace(fn(*m_value));
        return out;
    }

    friend bool operator==(const AsyncValue& a, const AsyncValue& b) requires std::equality_comparable<T> {
        return a.m_loading == b.m_loading && a.m_reloading == b.m_reloading && a.m_error == b.m_error &&
               a.m_value == b.m_value;
    }

private:
    template <typename>
    friend class AsyncValue;

    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_reloading = false;
};
