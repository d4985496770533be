#pragma once
// Internals of the state container: the live instance ("element") of a provider inside a container,
// with its value, listeners, dependencies, evaluations and retries. Code outside core/state never
// names these types; it goes through Ref, ProviderContainer and WidgetRef.
#include "core/state/async_value.h"
#include "core/state/ref.h"
#include "core/platform/timers.h"

#include <QHash>
#include <QtGlobal>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace state_internal {

// ---- Identity --------------------------------------------------------------------------------------

// A family argument, compared with == and hashed with qHash or std::hash when the type has one.
class ArgKey {
public:
    virtual ~ArgKey() = default;
    virtual std::size_t hash() const = 0;
    virtual bool equals(const ArgKey& other) const = 0;
};

template <typename A>
concept QtHashable = requires(const A& a) {
    { qHash(a) } -> std::convertible_to<std::size_t>;
};
template <typename A>
concept StdHashable = requires(const A& a) {
    { std::hash<A>{}(a) } -> std::convertible_to<std::size_t>;
};

template <typename A>
class TypedArgKey final : public ArgKey {
public:
    explicit TypedArgKey(A v) : value(std::move(v)) {}
    std::size_t hash() const override {
        if constexpr (QtHashable<A>) {
            return static_cast<std::size_t>(qHash(value));
        } else if constexpr (StdHashable<A>) {
            return std::hash<A>{}(value);
        } else {
            return 0;  // equality only: members are told apart by ==
        }
    }
    bool equals(const ArgKey& other) const override {
        if (typeid(other) != typeid(*this)) return false;
        return static_cast<const TypedArgKey&>(other).value == value;
    }
    const A value;
};

// A provider's identity: its address (a family's address for a member) plus the member's argument.
struct ElementKey {
    const void* provider = nullptr;
    std::shared_ptr<const ArgKey> arg;

    bool operator==(const ElementKey& o) const {
        if (provider != o.provider) return false;
        if (!arg || !o.arg) return !arg && !o.arg;
        return arg->equals(*o.arg);
    }
};
struct ElementKeyHash {
    std::size_t operator()(const ElementKey& k) const {
        const std::size_t h = std::hash<const void*>{}(k.provider);
        return k.arg ? h ^ (k.arg->hash() * 0x9e3779b97f4a7c15ULL + 0x7f4a7c15ULL) : h;
    }
};

// ---- Listeners and evaluations ------------------------------------------------------------------------

enum class BuildReason { first, invalidated, dependencyChanged, retry };

struct ListenerNodeBase {
    virtual ~ListenerNodeBase() = default;
    std::weak_ptr<ElementBase> element;
    bool active = true;
};

template <typename V>
struct ListenerNode final : ListenerNodeBase {
    std::function<void(const V& previous, const V& next)> onChange;
};

void closeListener(const std::shared_ptr<ListenerNodeBase>& node);

// One evaluation of a provider (or a notifier's own, provider-long scope), owning its Ref.
struct RefState : std::enable_shared_from_this<RefState> {
    RefState(std::weak_ptr<ElementBase> element, ProviderContainer& container, quint64 generation, bool elementScoped);
    RefState(const RefState&) = delete;
    RefState& operator=(const RefState&) = delete;
    ~RefState();

    ElementBase& live();  // the element, or ProviderDisposedError
    bool mounted() const;
    // Dispose callbacks, then its ref.listen subscriptions. What it retained stays: a coroutine of the
    // evaluation (or a notifier's method) may still be suspended inside it.
    void end();
    void retain(const void* key, std::shared_ptr<void> object);
    // A notifier's keepAlive(): the owner, plus every object this ref stops retaining while it is held.
    template <typename T>
    std::shared_ptr<T> keepAlive(std::shared_ptr<T> owner);
    std::shared_ptr<RefState> shared() { return shared_from_this(); }

    struct Keeper {
        std::shared_ptr<void> owner;
        std::vector<std::shared_ptr<void>> objects;
    };

    std::weak_ptr<ElementBase> element;
    ProviderContainer* container;
    quint64 generation;
    bool elementScoped;
    bool ended = false;
    std::vector<std::function<void()>> disposeCallbacks;
    std::vector<ProviderSubscription> subscriptions;
    // Objects of plain providers read through this ref. An evaluation keeps all it read until its
    // coroutine ends (cleared there, or with this object); a notifier's ref keeps the newest per
    // provider for the notifier's life and hands older ones to the keepers held at the time.
    std::vector<std::pair<const void*, std::shared_ptr<void>>> retained;
    std::vector<std::weak_ptr<Keeper>> keepers;
    // The error of a dependency awaited through .future(): a failure that is only that is not retried.
    std::exception_ptr dependencyError;
    Ref ref{*this};
};

template <typename T>
std::shared_ptr<T> RefState::keepAlive(std::shared_ptr<T> owner) {
    auto keeper = std::make_shared<Keeper>();
    T* object = owner.get();
    keeper->owner = std::move(owner);
    std::erase_if(keepers, [](const std::weak_ptr<Keeper>& k) { return k.expired(); });
    keepers.push_back(keeper);
    return std::shared_ptr<T>(std::move(keeper), object);  // shares the keeper's life
}

// ---- Elements --------------------------------------------------------------------------------------

class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ProviderContainer& container, ElementKey key, const ProviderOptions& options);
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;
    virtual ~ElementBase();

    ProviderContainer& container() const { return *m_container; }
    const ElementKey& key() const { return m_key; }
    QString displayName() const;
    bool isDisposed() const { return m_disposed; }
    bool isDirty() const { return m_dirty; }
    bool autoDisposes() const { return m_autoDispose; }
    quint64 generation() const { return m_generation; }
    quint64 sequence() const { return m_sequence; }
    void setSequence(quint64 s) { m_sequence = s; }

    // Builds or rebuilds when stale (also when a dependency is stale and changes). A plain provider's
    // failure is thrown here, to the reader.
    void ensureFresh();
    void markDirty(BuildReason reason);
    void dependOn(ElementBase& dependency);
    // Has a listener or a reader awaiting its next settled value, or a dependent that has one (then it
    // is rebuilt eagerly: an awaited future always completes).
    bool isActive() const;
    bool hasListenersOrDependents() const { return !m_listeners.empty() || !m_dependents.empty(); }
    bool hasDependents() const { return !m_dependents.empty(); }
    void registerListener(std::shared_ptr<ListenerNodeBase> node);
    void removeListener(const ListenerNodeBase* node);
    void dispose();
    // After disposal: lets the value go (the container does it in the order it disposed).
    virtual void releaseValue() {}

protected:
    virtual bool hasValue() const = 0;
    virtual bool hasWaiters() const { return false; }
    virtual void build(BuildReason reason, const std::shared_ptr<RefState>& evaluation) = 0;
    virtual void onDisposed() {}

    // After every new value: dependents become stale, a failure is over.
    void valueChanged();
    std::vector<std::shared_ptr<ListenerNodeBase>> listenersSnapshot() const { return m_listeners; }
    void post(std::function<void()> call);
    void drain();

    const RetryPolicy& retryPolicy() const;
    // The wait before the next retry (container options applied), or none.
    std::optional<std::chrono::milliseconds> nextRetryDelay(const std::exception_ptr& error) const;
    void scheduleRetry(std::chrono::milliseconds delay);
    void cancelRetry();
    void resetRetries() { m_retries = 0; }
    void bumpGeneration() { ++m_generation; }

private:
    void rebuildNow(BuildReason reason);
    std::shared_ptr<RefState> beginEvaluation();
    void endEvaluation();
    void clearDependencies();
    bool reaches(const ElementBase* target) const;
    void onRetryTimeout();

    ProviderContainer* m_container;
    ElementKey m_key;
    bool m_autoDispose;
    std::optional<RetryPolicy> m_retry;
    QString m_name;
    quint64 m_sequence = 0;

    bool m_dirty = true;
    BuildReason m_dirtyReason = BuildReason::first;
    bool m_failed = false;
    bool m_building = false;
    bool m_disposed = false;
    quint64 m_generation = 0;
    quint64 m_freshEpoch = 0;

    std::vector<ElementBase*> m_dependencies;
    std::vector<ElementBase*> m_dependents;
    std::vector<std::shared_ptr<ListenerNodeBase>> m_listeners;
    std::shared_ptr<RefState> m_evaluation;

    int m_retries = 0;
    quint64 m_retryGeneration = 0;
    TimerHandle m_retryTimer;
};

// An element with a value of type V, kept as a shared snapshot so that listeners see stable values.
template <typename V>
class ValueElement : public ElementBase {
public:
    using ElementBase::ElementBase;

    const std::shared_ptr<V>& snapshot() const { return m_value; }
    V& current() const {
        if (!m_value) throw std::logic_error("state: provider has no value yet");
        return *m_value;
    }

    std::shared_ptr<ListenerNodeBase> addListener(std::function<void(const V&, const V&)> onChange) {
        auto node = std::make_shared<ListenerNode<V>>();
        node->element = weak_from_this();
        node->onChange = std::move(onChange);
        registerListener(node);
        return node;
    }

    // Replaces the value; dependents go stale and every listener is told, in order, synchronously.
    void setValue(std::shared_ptr<V> next) {
        auto previous = std::exchange(m_value, std::move(next));
        valueChanged();
        if (!previous) return;
        const auto current = m_value;
        for (const auto& node : listenersSnapshot()) {
            post([node, previous, current] {
                if (node->active) static_cast<ListenerNode<V>&>(*node).onChange(*previous, *current);
            });
        }
        drain();
    }

    void releaseValue() override {
        if (this->isDisposed()) m_value.reset();
    }

protected:
    bool hasValue() const override { return m_value != nullptr; }

    std::shared_ptr<V> m_value;
};

// A suspended reader of an asynchronous provider's next settled value.
struct SettleWaiter {
    std::coroutine_handle<> handle;
};

struct SettleAwaiter {
    std::shared_ptr<SettleWaiter> waiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { waiter->handle = h; }
    void await_resume() const noexcept {}
};

void wakeLater(std::vector<std::shared_ptr<SettleWaiter>> waiters);

// Future, stream and async notifier: the value is an AsyncValue<T>, filled by evaluations that end
// later; only the newest evaluation lands.
template <typename T>
class AsyncElement : public ValueElement<AsyncValue<T>> {
    using Base = ValueElement<AsyncValue<T>>;

public:
    using Base::Base;

    void setFixed(AsyncValue<T> value) { m_fixed.emplace(std::move(value)); }

    void land(quint64 generation, T value) {
        if (generation != this->generation() || this->isDisposed()) return;
        m_pending = false;
        this->resetRetries();
        this->setValue(std::make_shared<AsyncValue<T>>(AsyncValue<T>::data(std::move(value))));
        settle();
    }

    void fail(quint64 generation, std::exception_ptr error, bool fromDependency) {
        if (generation != this->generation() || this->isDisposed()) return;
        const auto delay = fromDependency ? std::nullopt : this->nextRetryDelay(error);
        if (delay) {
            this->bumpGeneration();  // this evaluation is over; the retry is the next one
            this->scheduleRetry(*delay);
            if (this->retryPolicy().whileRetrying == WhileRetrying::stayLoading) return;
        } else {
            m_pending = false;
        }
        const auto& previous = this->current();
        this->setValue(std::make_shared<AsyncValue<T>>(AsyncValue<T>::error(error).copyWithPrevious(previous)));
        settle();
    }

    // A state set by a notifier's method: it supersedes a build (or a retry) still pending.
    void setManual(AsyncValue<T> value) {
        if (this->isDisposed()) return;
        if (m_pending) {
            m_pending = false;
            this->bumpGeneration();
            this->cancelRetry();
        }
        const bool settled = !value.isLoading();
        this->setValue(std::make_shared<AsyncValue<T>>(std::move(value)));
        if (settled) settle();
    }

    std::shared_ptr<SettleWaiter> addWaiter() {
        auto w = std::make_shared<SettleWaiter>();
        m_waiters.push_back(w);
        return w;
    }

protected:
    void build(BuildReason reason, const std::shared_ptr<RefState>& evaluation) final {
        if (m_fixed) {
            m_pending = false;
            this->setValue(std::make_shared<AsyncValue<T>>(*m_fixed));
            if (!m_fixed->isLoading()) settle();
            return;
        }
        enterLoading(reason);
        m_pending = true;
        start(evaluation);
    }
    virtual void start(const std::shared_ptr<RefState>& evaluation) = 0;

    void onDisposed() override { wakeLater(std::exchange(m_waiters, {})); }
    bool hasWaiters() const override { return !m_waiters.empty(); }

private:
    void enterLoading(BuildReason reason) {
        const auto& current = this->snapshot();
        if (!current) {
            this->setValue(std::make_shared<AsyncValue<T>>(AsyncValue<T>::loading()));
            return;
        }
        if (reason == BuildReason::retry && current->isLoading() &&
            this->retryPolicy().whileRetrying == WhileRetrying::stayLoading) {
            return;
        }
        const bool isRefresh = reason != BuildReason::dependencyChanged;
        this->setValue(std::make_shared<AsyncValue<T>>(AsyncValue<T>::loading().copyWithPrevious(*current, isRefresh)));
    }

    void settle() {
        auto waiters = std::exchange(m_waiters, {});
        for (auto& w : waiters) {
            this->post([w] {
                if (auto h = std::exchange(w->handle, nullptr)) h.resume();
            });
        }
        this->drain();
    }

    std::optional<AsyncValue<T>> m_fixed;
    bool m_pending = false;
    std::vector<std::shared_ptr<SettleWaiter>> m_waiters;
};

}  // namespace state_internal
