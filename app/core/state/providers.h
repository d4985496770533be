#pragma once
// The providers, their families and the notifier base classes. See state.h for usage; the machinery
// behind them is in detail/.
#include "core/state/detail/provider_kinds.h"

#include <QCoro/QCoroTask>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// What a stream provider's computation emits through; copies are cheap. Values and errors sent by an
// evaluation that is no longer the current one are ignored.
template <typename T>
class StreamSink {
public:
    void add(T value) const;
    void addError(std::exception_ptr error) const;
    template <typename E>
    requires std::derived_from<std::decay_t<E>, std::exception>
    void addError(E&& error) const { addError(std::make_exception_ptr(std::forward<E>(error))); }
    // Whether what is sent now still counts.
    bool active() const;

private:
    friend class state_internal::StreamElement<T>;
    StreamSink(std::weak_ptr<state_internal::StreamElement<T>> element,
               std::shared_ptr<state_internal::RefState> evaluation)
        : m_element(std::move(element)), m_evaluation(std::move(evaluation)) {}
    std::weak_ptr<state_internal::StreamElement<T>> m_element;
    std::shared_ptr<state_internal::RefState> m_evaluation;  // keeps the evaluation's Ref valid (stale: it throws)
};

template <typename S>
void StreamSink<S>::add(S value) const {
    if (auto e = m_element.lock()) e->emitValue(m_evaluation, std::move(value));
}
template <typename S>
void StreamSink<S>::addError(std::exception_ptr error) const {
    if (auto e = m_element.lock()) e->emitError(m_evaluation, std::move(error));
}
template <typename S>
bool StreamSink<S>::active() const {
    auto e = m_element.lock();
    return e && !e->isDisposed() && e->generation() == m_evaluation->generation;
}

// ---- Notifiers ------------------------------------------------------------------------------------------

class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
public:
    NotifierBase(const NotifierBase&) = delete;
    NotifierBase& operator=(const NotifierBase&) = delete;
    virtual ~NotifierBase() = default;

    // Whether its provider still lives (after a co_await, check before touching state).
    bool mounted() const { return m_ref && m_ref->mounted(); }
    // Hold it across co_await in an asynchronous method: the object, and the objects its ref() read,
    // outlive its provider's disposal and a rebuild of what was read.
    std::shared_ptr<NotifierBase> keepAlive() {
        auto self = shared_from_this();
        if (!m_ref) return self;
        return m_ref->keepAlive(std::move(self));
    }

protected:
    NotifierBase() = default;
    // For the methods: read/listen/invalidate other providers; valid until the provider is disposed.
    Ref& ref() const {
        if (!m_ref) throw std::logic_error("state: notifier used before its provider built it");
        return m_ref->ref;
    }

private:
    template <typename, typename>
    friend class state_internal::NotifierSlot;
    std::shared_ptr<state_internal::RefState> m_ref;
};

// State held by a class: build(ref) gives the first state (again after invalidation or a change of what
// it watched); methods call setState, which notifies every listener synchronously, equal value or not.
// One object per provider instance: it survives rebuilds and is dropped when the provider is disposed.
template <typename S>
class Notifier : public NotifierBase {
public:
    using State = S;

    virtual S build(Ref& ref) = 0;

    const S& state() const {
        if (auto e = m_element.lock(); e && e->snapshot()) return *e->snapshot();
        if (m_last) return *m_last;
        throw std::logic_error("state: notifier state read before build finished");
    }
    void setState(S value) {
        auto e = m_element.lock();
        if (!e || e->isDisposed()) return;  // the provider is gone: nobody listens
        e->setValue(std::make_shared<S>(std::move(value)));
    }
    // setState(fn(state())).
    template <typename F>
    void update(F&& fn) {
        setState(std::forward<F>(fn)(state()));
    }

private:
    template <typename, typename>
    friend class state_internal::NotifierSlot;
    std::weak_ptr<state_internal::ValueElement<S>> m_element;
    std::shared_ptr<S> m_last;
};

// Asynchronous state held by a class: build(ref) is a coroutine giving the first state (loading until
// then; a failure is retried like a future provider's). Methods set loading/data/error; a state set by a
// method wins over a build (or retry) still pending.
template <typename S>
class AsyncNotifier : public NotifierBase {
public:
    using State = S;

    virtual QCoro::Task<S> build(Ref& ref) = 0;

    const AsyncValue<S>& state() const {
        if (auto e = m_element.lock(); e && e->snapshot()) return *e->snapshot();
        if (m_last) return *m_last;
        throw std::logic_error("state: notifier state read before its provider built it");
    }
    void setState(AsyncValue<S> value) {
        auto e = m_element.lock();
        if (!e || e->isDisposed()) return;
        e->setManual(std::move(value));
    }
    void setData(S value) { setState(AsyncValue<S>::data(std::move(value))); }
    // Loading without the previous value (use setState(AsyncValue<S>::loading().copyWithPrevious(state())) to keep it).
    void setLoading() { setState(AsyncValue<S>::loading()); }
    void setError(std::exception_ptr error) { setState(AsyncValue<S>::error(std::move(error))); }

private:
    template <typename, typename>
    friend class state_internal::NotifierSlot;
    std::weak_ptr<state_internal::AsyncElement<S>> m_element;
    std::shared_ptr<AsyncValue<S>> m_last;
};

// ---- Providers, families and members ------------------------------------------------------------------------

namespace state_internal {

// What a view holds: the provider itself when it is copyable (a family member), else its address.
template <typename P>
class HeldProvider {
public:
    explicit HeldProvider(const P& p) : m_target(hold(p)) {}
    const P& provider() const {
        if constexpr (std::is_pointer_v<Target>)
            return *m_target;
        else
            return m_target;
    }

private:
    using Target = std::conditional_t<std::is_copy_constructible_v<P>, P, const P*>;
    static Target hold(const P& p) {
        if constexpr (std::is_pointer_v<Target>)
            return &p;
        else
            return p;
    }
    Target m_target;
};

}  // namespace state_internal

// `p.notifier()`: read it to get the notifier object.
template <typename P>
class NotifierView : public state_internal::HeldProvider<P> {
public:
    using state_internal::HeldProvider<P>::HeldProvider;
};

// `p.future()`: read or watch it to get a QCoro::Task<T> of the next settled value.
template <typename P>
class FutureView : public state_internal::HeldProvider<P> {
public:
    using state_internal::HeldProvider<P>::HeldProvider;
};

namespace state_internal {

// The options a provider or a family is declared with, chained after its function.
template <typename Self>
class Configurable : public ProviderBase {
public:
    // Disposed one event-loop turn after its last listener (widget or dependent provider) leaves.
    Self autoDispose() && {
        m_options.autoDispose = true;
        return std::move(static_cast<Self&>(*this));
    }
    // Replaces the standard retry ladder (RetryPolicy::none() disables it).
    Self retry(RetryPolicy policy) && {
        m_options.retry = std::move(policy);
        return std::move(static_cast<Self&>(*this));
    }
    Self named(QString name) && {
        m_options.name = std::move(name);
        return std::move(static_cast<Self&>(*this));
    }

protected:
    Configurable() = default;
    Configurable(Configurable&&) = default;
};

// What one provider or one family member offers beside its value: its views and a test's replacement.
template <typename Self, typename K>
class Readable {
public:
    NotifierView<Self> notifier() const requires K::hasNotifier { return NotifierView<Self>(self()); }
    FutureView<Self> future() const requires K::isAsync { return FutureView<Self>(self()); }

    // Another computation of the same signature (for notifiers: a factory of a subclass), or a fixed value.
    template <typename F>
    Override overrideWith(F&& fn) const {
        return make(K::overrideWith(std::forward<F>(fn)));
    }
    template <typename V>
    Override overrideWithValue(V&& value) const {
        return make(K::overrideWithValue(std::forward<V>(value)));
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
    Override make(typename K::OverridePayload payload) const {
        return Override(self().elementKey(), false,
                        std::make_shared<TypedOverride<typename K::OverridePayload>>(std::move(payload)));
    }
};

}  // namespace state_internal

template <typename K>
class ProviderOf : public state_internal::Configurable<ProviderOf<K>>,
                   public state_internal::Readable<ProviderOf<K>, K> {
public:
    using Kind = K;
    using Element = typename K::Element;

    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, ProviderOf>) explicit ProviderOf(F&& fn)
        : m_builder(K::makeBuilder(std::forward<F>(fn))) {}
    ProviderOf() requires K::defaultConstructible : m_builder(K::defaultBuilder()) {}
    ProviderOf(ProviderOf&&) = default;

    // Internal.
    state_internal::ElementKey elementKey() const { return {this, nullptr}; }
    std::shared_ptr<Element> createElement(ProviderContainer& c, state_internal::ElementKey key,
                                           state_internal::OverrideLookup overrides) const {
        return K::create(c, std::move(key), this->m_options, m_builder,
                         state_internal::overridePayload<typename K::OverridePayload>(overrides.exact));
    }

private:
    typename K::Builder m_builder;
};

template <typename K, typename Arg>
class FamilyOf;

// One member of a family: `family(arg)`. Cheap to copy; its identity is (family, argument). Its
// overrideWith and overrideWithValue replace this member only.
template <typename K, typename Arg>
class FamilyMember : public state_internal::Readable<FamilyMember<K, Arg>, K> {
public:
    using Kind = K;
    using Element = typename K::Element;

    FamilyMember(const FamilyOf<K, Arg>* family, Arg arg)
        : m_family(family), m_arg(std::make_shared<const state_internal::TypedArgKey<Arg>>(std::move(arg))) {}

    const Arg& argument() const { return m_arg->value; }
    const FamilyOf<K, Arg>& family() const { return *m_family; }

    // Internal.
    state_internal::ElementKey elementKey() const { return {m_family, m_arg}; }
    std::shared_ptr<Element> createElement(ProviderContainer& c, state_internal::ElementKey key,
                                           state_internal::OverrideLookup overrides) const {
        return m_family->createMember(c, std::move(key), m_arg->value, overrides);
    }

private:
    const FamilyOf<K, Arg>* m_family;
    std::shared_ptr<const state_internal::TypedArgKey<Arg>> m_arg;
};

// Providers keyed by an argument (compared with ==; hashed with qHash or std::hash when available).
template <typename K, typename Arg>
class FamilyOf : public state_internal::Configurable<FamilyOf<K, Arg>> {
    using FB = typename K::template Family<Arg>;

public:
    static_assert(std::equality_comparable<Arg> && std::copy_constructible<Arg>,
                  "a family argument is copyable and compared with ==");
    using Kind = K;
    using Member = FamilyMember<K, Arg>;

    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, FamilyOf>) explicit FamilyOf(F&& fn)
        : m_builder(FB::makeBuilder(std::forward<F>(fn))) {}
    FamilyOf() requires FB::defaultConstructible : m_builder(FB::defaultBuilder()) {}
    FamilyOf(FamilyOf&&) = default;

    Member operator()(Arg arg) const { return Member(this, std::move(arg)); }

    // Replaces every member: a computation of the family's signature (for notifiers: a factory taking the
    // argument). A member's own override wins.
    template <typename F>
    Override overrideWith(F&& fn) const {
        return Override(state_internal::ElementKey{this, nullptr}, true,
                        std::make_shared<state_internal::TypedOverride<typename FB::OverridePayload>>(
                            FB::overrideWith(std::forward<F>(fn))));
    }

    // Internal.
    const void* familyId() const { return this; }
    std::shared_ptr<typename K::Element> createMember(ProviderContainer& c, state_internal::ElementKey key,
                                                      const Arg& arg, state_internal::OverrideLookup overrides) const {
        using namespace state_internal;
        const auto* exact = overridePayload<typename K::OverridePayload>(overrides.exact);
        if (!exact) {
            if (const auto* family = overridePayload<typename FB::OverridePayload>(overrides.family)) {
                const auto bound = FB::bindOverride(*family, arg);
                return K::create(c, std::move(key), this->m_options, FB::bind(m_builder, arg), &bound);
            }
        }
        return K::create(c, std::move(key), this->m_options, FB::bind(m_builder, arg), exact);
    }

private:
    typename FB::Builder m_builder;
};

// The names to use.
template <typename T>
using Provider = ProviderOf<state_internal::PlainKind<T>>;
template <typename T>
using FutureProvider = ProviderOf<state_internal::FutureKind<T>>;
template <typename T>
using StreamProvider = ProviderOf<state_internal::StreamKind<T>>;
template <typename N>
using NotifierProvider = ProviderOf<state_internal::NotifierKind<N>>;
template <typename N>
using AsyncNotifierProvider = ProviderOf<state_internal::AsyncNotifierKind<N>>;

template <typename T, typename Arg>
using ProviderFamily = FamilyOf<state_internal::PlainKind<T>, Arg>;
template <typename T, typename Arg>
using FutureProviderFamily = FamilyOf<state_internal::FutureKind<T>, Arg>;
template <typename T, typename Arg>
using StreamProviderFamily = FamilyOf<state_internal::StreamKind<T>, Arg>;
template <typename N, typename Arg>
using NotifierProviderFamily = FamilyOf<state_internal::NotifierKind<N>, Arg>;
template <typename N, typename Arg>
using AsyncNotifierProviderFamily = FamilyOf<state_internal::AsyncNotifierKind<N>, Arg>;

#include "core/state/detail/provider_templates.h"
