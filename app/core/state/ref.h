#pragma once
// Ref: what a provider's computation (and a notifier) uses to reach other providers. See state.h.
#include "core/state/retry_policy.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class ProviderContainer;

// A Ref was used after its evaluation was superseded (a newer one runs) or its provider was disposed,
// or a provider was read from a disposed container.
class ProviderDisposedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Providers that watch each other in a circle.
class ProviderCycleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Declared with a provider (see the builders `.autoDispose()`, `.retry(...)`, `.named(...)`).
struct ProviderOptions {
    bool autoDispose = false;            // disposed one event-loop turn after its last listener leaves
    std::optional<RetryPolicy> retry{};  // none: RetryPolicy::standard()
    QString name{};                      // for log lines only
};

namespace state_internal {
struct ListenerNodeBase;
struct RefState;
class ElementBase;
}  // namespace state_internal

template <typename P>
class NotifierView;
template <typename P>
class FutureView;

// Anything that names one provider instance: a provider object or a family member.
template <typename P>
concept ProviderLike = requires(const P& p) {
    typename P::Kind;
    p.elementKey();
};
// A family object (all its members at once).
template <typename F>
concept FamilyLike = requires(const F& f) {
    f.familyId();
};
// Plain providers (their object is handed out as T&; see Ref::readShared).
template <typename P>
concept PlainProviderLike = ProviderLike<P> && P::Kind::isPlain;

// A non-owning handle on a subscription (from WidgetRef): it can end it early.
class SubscriptionHandle {
public:
    SubscriptionHandle() = default;
    void close();
    bool active() const;

private:
    friend class ProviderSubscription;
    explicit SubscriptionHandle(std::weak_ptr<state_internal::ListenerNodeBase> node) : m_node(std::move(node)) {}
    std::weak_ptr<state_internal::ListenerNodeBase> m_node;
};

// A listener on a provider; it ends when this object is destroyed or closed. Move-only.
class [[nodiscard]] ProviderSubscription {
public:
    ProviderSubscription() = default;
    explicit ProviderSubscription(std::shared_ptr<state_internal::ListenerNodeBase> node) : m_node(std::move(node)) {}
    ProviderSubscription(ProviderSubscription&&) noexcept = default;
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ProviderSubscription(const ProviderSubscription&) = delete;
    ProviderSubscription& operator=(const ProviderSubscription&) = delete;
    ~ProviderSubscription();

    void close();
    bool active() const;
    SubscriptionHandle handle() const { return SubscriptionHandle(m_node); }

private:
    std::shared_ptr<state_internal::ListenerNodeBase> m_node;
};

// Handed to a provider's computation (valid for that whole evaluation, also across co_await) and held by
// every notifier (valid until its provider is disposed). Using it after that throws ProviderDisposedError.
//
// What read/watch give, by kind:
//   Provider<T>                       T&  (the object the provider built; changing it notifies nobody)
//   FutureProvider<T>, StreamProvider<T>   const AsyncValue<T>&
//   NotifierProvider<N>               const N::State&        p.notifier() -> N&
//   AsyncNotifierProvider<N>          const AsyncValue<N::State>&   p.notifier() -> N&
//   p.future() (async kinds)          QCoro::Task<T>: the next settled value (throws its error)
// An awaited future always completes: invalidated meanwhile, with the newest evaluation's value or
// error (it is rebuilt for the waiter, listened to or not); disposed, with ProviderDisposedError.
// References stay valid until the provider changes; copy what you keep across a co_await. A plain
// provider's object stays alive until the reading evaluation's coroutine ends (for a notifier's ref():
// while a keepAlive() taken before it was rebuilt is held).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // The provider's value, and this provider is rebuilt when it changes.
    template <ProviderLike P>
    decltype(auto) watch(const P& provider);
    // The next settled value (rebuilt when the provider changes); a failure that only repeats this
    // dependency's error is not retried here (the dependency retries).
    template <typename P>
    auto watch(const FutureView<P>& future);

    // The provider's value, without a dependency. `read(p.notifier())` gives the notifier object.
    template <ProviderLike P>
    decltype(auto) read(const P& provider);
    template <typename P>
    auto& read(const NotifierView<P>& notifier);
    template <typename P>
    auto read(const FutureView<P>& future);

    // A plain provider's object as a shared pointer, for a service that keeps it.
    template <PlainProviderLike P>
    auto watchShared(const P& provider);
    template <PlainProviderLike P>
    auto readShared(const P& provider);

    // Calls onChange(previous, next) (or onChange(next)) on every change of the provider, synchronously,
    // until this evaluation ends (rebuild or dispose).
    template <ProviderLike P, typename F>
    void listen(const P& provider, F&& onChange);

    // Marks a provider, a family member or a whole family stale: rebuilt on the next event-loop turn when
    // someone listens or awaits its future, else on its next read. A result still in flight is dropped.
    template <typename P>
    void invalidate(const P& providerOrFamily);
    // Recomputes now. Plain and notifier kinds give the new value; asynchronous kinds give a
    // QCoro::Task<T> that completes when the new evaluation settles (throws its error).
    template <ProviderLike P>
    decltype(auto) refresh(const P& provider);

    void invalidateSelf();
    // Runs when this evaluation ends: before the provider is rebuilt, and when it is disposed.
    // (For a notifier's own ref(): when the provider is disposed.)
    void onDispose(std::function<void()> callback);
    // Whether this Ref may still be used.
    bool mounted() const;
    ProviderContainer& container() const;

private:
    friend struct state_internal::RefState;
    explicit Ref(state_internal::RefState& state) : m_state(&state) {}
    state_internal::ElementBase& live() const;

    state_internal::RefState* m_state;
};
