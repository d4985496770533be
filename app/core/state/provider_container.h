#pragma once
// ProviderContainer: where the values of the providers live. See state.h for the whole picture.
#include "core/state/detail/overrides.h"
#include "core/state/detail/provider_element.h"

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

class WidgetRef;

struct ProviderContainerOptions {
    // Off: no provider is retried after a failure, whatever its policy (tests).
    bool retries = true;
    // Maps every retry wait before its timer starts (e.g. to 1 ms, or to record the ladder in a test).
    std::function<std::chrono::milliseconds(std::chrono::milliseconds)> retryDelay{};
    // Where the retry timers come from (a FakeTimerSource in tests); null counts as the real one.
    TimerSource* timers = &SystemTimerSource::instance();
};

// A replacement for one provider, one family member or a whole family in one container. Made by the
// providers' overrideWith(...) / overrideWithValue(...).
class Override {
public:
    Override(state_internal::ElementKey key, bool wholeFamily, std::shared_ptr<const state_internal::OverrideBase> impl)
        : m_key(std::move(key)), m_wholeFamily(wholeFamily), m_impl(std::move(impl)) {}

private:
    friend class ProviderContainer;
    state_internal::ElementKey m_key;
    bool m_wholeFamily;
    std::shared_ptr<const state_internal::OverrideBase> m_impl;
};

class ProviderContainer {
public:
    explicit ProviderContainer(ProviderContainerOptions options = {}, std::vector<Override> overrides = {});
    explicit ProviderContainer(std::initializer_list<Override> overrides);
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;
    // Disposes every provider (their onDispose callbacks run).
    ~ProviderContainer();

    // Same results as Ref::read / Ref::refresh (see ref.h); reading does not keep an auto-dispose
    // provider alive past the next event-loop turn.
    template <ProviderLike P>
    decltype(auto) read(const P& provider);
    template <typename P>
    auto& read(const NotifierView<P>& notifier);
    template <typename P>
    auto read(const FutureView<P>& future);

    // onChange(previous, next) or onChange(next), synchronously on every change, while the subscription lives.
    template <ProviderLike P, typename F>
    ProviderSubscription listen(const P& provider, F&& onChange);

    template <typename P>
    void invalidate(const P& providerOrFamily);
    template <ProviderLike P>
    decltype(auto) refresh(const P& provider);

    // Whether the provider (or family member) currently has a live instance here.
    template <ProviderLike P>
    bool exists(const P& provider) const {
        return m_elements.find(provider.elementKey()) != m_elements.end();
    }

    // Disposes every provider, dependents before what they depend on (else newest first), then lets
    // their values go in the same order; later reads throw ProviderDisposedError.
    void dispose();
    bool isDisposed() const { return m_disposed; }
    const ProviderContainerOptions& options() const { return m_options; }

    // The process-wide container that widgets use by default (set by start-up and by tests).
    static ProviderContainer& current();  // std::logic_error when none is set
    static ProviderContainer* currentOrNull();
    // Returns the previous one.
    static ProviderContainer* setCurrent(ProviderContainer* container);

private:
    friend class state_internal::ElementBase;
    friend struct state_internal::RefState;
    friend class Ref;
    friend class WidgetRef;

    template <ProviderLike P>
    std::shared_ptr<typename P::Element> obtain(const P& provider);
    std::shared_ptr<state_internal::ElementBase> find(const state_internal::ElementKey& key) const;
    state_internal::OverrideLookup overridesFor(const state_internal::ElementKey& key) const;
    void adopt(const std::shared_ptr<state_internal::ElementBase>& element);
    void checkAlive() const;
    void invalidateFamily(const void* family);
    void forgetUnlistened(const std::shared_ptr<state_internal::ElementBase>& element);

    // Called by elements.
    void noteStale(const std::shared_ptr<state_internal::ElementBase>& element);
    void scheduleDisposalCheck(const std::shared_ptr<state_internal::ElementBase>& element);
    void post(std::function<void()> call);
    void drain();
    quint64 epoch() const { return m_epoch; }
    void flush();
    void processDisposals();
    void runLater(std::function<void()> call);

    ProviderContainerOptions m_options;
    std::unordered_map<state_internal::ElementKey, std::shared_ptr<state_internal::ElementBase>,
                       state_internal::ElementKeyHash>
        m_elements;
    std::unordered_map<state_internal::ElementKey, std::shared_ptr<const state_internal::OverrideBase>,
                       state_internal::ElementKeyHash>
        m_overrides;
    std::unordered_map<const void*, std::shared_ptr<const state_internal::OverrideBase>> m_familyOverrides;

    std::deque<std::function<void()>> m_pending;
    bool m_delivering = false;
    std::vector<std::weak_ptr<state_internal::ElementBase>> m_staleQueue;
    bool m_flushPosted = false;
    bool m_flushing = false;
    std::vector<std::weak_ptr<state_internal::ElementBase>> m_disposalQueue;
    bool m_disposalPosted = false;
    quint64 m_epoch = 1;
    quint64 m_nextSequence = 1;
    bool m_disposed = false;
    std::unique_ptr<QObject> m_context;                      // receiver of the posted turns; gone with the container
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // WidgetRef tells a living container by it

    static ProviderContainer* s_current;
};

// Owns a container and makes it the current one for its lifetime (tests, tools). The previous current
// container is restored afterwards.
class ScopedContainer {
public:
    explicit ScopedContainer(ProviderContainerOptions options = {}, std::vector<Override> overrides = {});
    explicit ScopedContainer(std::initializer_list<Override> overrides);
    ScopedContainer(const ScopedContainer&) = delete;
    ScopedContainer& operator=(const ScopedContainer&) = delete;
    ~ScopedContainer();

    ProviderContainer& container() { return m_container; }
    ProviderContainer* operator->() { return &m_container; }
    ProviderContainer& operator*() { return m_container; }

private:
    ProviderContainer m_container;
    ProviderContainer* m_previous;
};
