#pragma once
// The provider kinds, their families and the notifier base classes. See state.h for usage.
#include "core/state/provider_container.h"

#include <QCoro/QCoroTask>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

template <typename S>
class Notifier;
template <typename S>
class AsyncNotifier;

namespace state_internal {

template <typename T>
class PlainElement;
template <typename T>
class FutureElement;
template <typename T>
class StreamElement;
template <typename N>
class NotifierElement;
template <typename N>
class AsyncNotifierElement;

template <typename R>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename R>
struct IsUniquePtr : std::false_type {};
template <typename U, typename D>
struct IsUniquePtr<std::unique_ptr<U, D>> : std::true_type {};

// The object of a plain provider from what its function returns: T (built in place, so T need not be
// movable), std::unique_ptr<T> or std::shared_ptr<T> (also of a class derived from T).
template <typename T, typename F, typename... Args>
std::shared_ptr<T> buildShared(const F& f, Args&&... args) {
    using R = std::remove_cvref_t<std::invoke_result_t<const F&, Args...>>;
    if constexpr (IsSharedPtr<R>::value || IsUniquePtr<R>::value) {
        std::shared_ptr<T> object(f(std::forward<Args>(args)...));
        if (!object) throw std::logic_error("state: a provider built a null object");
        return object;
    } else {
        return std::shared_ptr<T>(new T(f(std::forward<Args>(args)...)));
    }
}

template <typename N, typename F, typename... Args>
std::shared_ptr<N> makeNotifier(const F& f, Args&&... args) {
    std::shared_ptr<N> n(f(std::forward<Args>(args)...));
    if (!n) throw std::logic_error("state: a notifier factory returned null");
    return n;
}

inline QCoro::Task<void> readyTask() { co_return; }

template <typename V, typename F>
std::function<void(const V&, const V&)> adaptListener(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, const V&, const V&>) {
        return std::function<void(const V&, const V&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<Fn&, const V&>,
                      "a listener takes (const V& previous, const V& next) or (const V& next)");
        return [fn = Fn(std::forward<F>(f))](const V&, const V& next) mutable { fn(next); };
    }
}

// The next settled (not loading) value of an asynchronous provider; its error is thrown.
template <typename T>
QCoro::Task<T> awaitSettled(std::weak_ptr<AsyncElement<T>> weak, std::weak_ptr<RefState> reader) {
    for (;;) {
        std::shared_ptr<SettleWaiter> waiter;
        std::exception_ptr failure;
        {
            auto element = weak.lock();
            if (!element || element->isDisposed())
                throw ProviderDisposedError("state: provider disposed while its value was awaited");
            const AsyncValue<T>& v = element->current();
            if (!v.isLoading()) {
                if (!v.hasError()) co_return v.value();
                failure = v.error();
            } else {
                waiter = element->addWaiter();
            }
        }
        if (failure) {
            if (auto r = reader.lock()) r->dependencyError = failure;
            std::rethrow_exception(failure);
        }
        SettleAwaiter awaiter{waiter};  // named: GCC 12 destroys a braced temporary awaiter twice
        co_await awaiter;
    }
}

// ---- Kinds: how each kind of provider builds, is overridden and is read ----------------------------------

template <typename T>
struct PlainKind {
    static constexpr bool defaultConstructible = false;
    static constexpr bool isPlain = true;
    static constexpr bool isAsync = false;
    static constexpr bool hasNotifier = false;
    using Value = T;
    using Element = PlainElement<T>;
    using Builder = std::function<std::shared_ptr<T>(Ref&)>;
    struct OverridePayload {
        Builder builder;
    };

    template <typename F>
    static Builder makeBuilder(F&& f) {
        static_assert(std::is_invocable_v<const std::decay_t<F>&, Ref&>, "Provider<T> takes a function (Ref&) -> T");
        return [f = std::decay_t<F>(std::forward<F>(f))](Ref& r) { return buildShared<T>(f, r); };
    }
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {makeBuilder(std::forward<F>(f))};
    }
    // A copy of `value` for every build.
    static OverridePayload overrideWithValue(T value)
        requires std::copy_constructible<T>
    {
        return {[v = std::move(value)](Ref&) { return std::make_shared<T>(v); }};
    }
    // This very object (e.g. a fake of a class derived from T).
    static OverridePayload overrideWithValue(std::shared_ptr<T> object) {
        return {[o = std::move(object)](Ref&) { return o; }};
    }
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o, const Builder& b,
                                           const OverridePayload* ov) {
        return std::make_shared<Element>(c, std::move(k), o, ov ? ov->builder : b);
    }
    static T& expose(Element& e) { return e.current(); }

    template <typename Arg>
    struct Family {
        static constexpr bool defaultConstructible = false;
        using Builder = std::function<std::shared_ptr<T>(Ref&, const Arg&)>;
        struct OverridePayload {
            Builder builder;
        };
        template <typename F>
        static Builder makeBuilder(F&& f) {
            static_assert(std::is_invocable_v<const std::decay_t<F>&, Ref&, const Arg&>,
                          "ProviderFamily<T, Arg> takes a function (Ref&, const Arg&) -> T");
            return [f = std::decay_t<F>(std::forward<F>(f))](Ref& r, const Arg& a) { return buildShared<T>(f, r, a); };
        }
        static PlainKind::Builder bind(const Builder& b, const Arg& a) {
            return [b, a](Ref& r) { return b(r, a); };
        }
        static PlainKind::OverridePayload bindOverride(const OverridePayload& o, const Arg& a) { return {bind(o.builder, a)}; }
        template <typename F>
        static OverridePayload overrideWith(F&& f) {
            return {makeBuilder(std::forward<F>(f))};
        }
    };
};

template <typename T>
struct FutureKind {
    static constexpr bool defaultConstructible = false;
    static constexpr bool isPlain = false;
    static constexpr bool isAsync = true;
    static constexpr bool hasNotifier = false;
    using Data = T;
    using Value = AsyncValue<T>;
    using Element = FutureElement<T>;
    using Builder = std::function<QCoro::Task<T>(Ref&)>;
    struct OverridePayload {
        Builder builder;
        std::optional<AsyncValue<T>> fixed;
    };

    template <typename F>
    static Builder makeBuilder(F&& f) {
        static_assert(std::is_same_v<std::invoke_result_t<std::decay_t<F>&, Ref&>, QCoro::Task<T>>,
                      "FutureProvider<T> takes a function (Ref&) -> QCoro::Task<T>");
        return Builder(std::forward<F>(f));
    }
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {makeBuilder(std::forward<F>(f)), std::nullopt};
    }
    static OverridePayload overrideWithValue(T value) { return {{}, AsyncValue<T>::data(std::move(value))}; }
    // Also loading or error, for a screen test.
    static OverridePayload overrideWithValue(AsyncValue<T> value) { return {{}, std::move(value)}; }
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o, const Builder& b,
                                           const OverridePayload* ov) {
        auto e = std::make_shared<Element>(c, std::move(k), o, ov && ov->builder ? ov->builder : b);
        if (ov && ov->fixed) e->setFixed(*ov->fixed);
        return e;
    }
    static const AsyncValue<T>& expose(Element& e) { return e.current(); }

    template <typename Arg>
    struct Family {
        static constexpr bool defaultConstructible = false;
        using Builder = std::function<QCoro::Task<T>(Ref&, const Arg&)>;
        struct OverridePayload {
            Builder builder;
        };
        template <typename F>
        static Builder makeBuilder(F&& f) {
            static_assert(std::is_same_v<std::invoke_result_t<std::decay_t<F>&, Ref&, const Arg&>, QCoro::Task<T>>,
                          "FutureProviderFamily<T, Arg> takes a function (Ref&, const Arg&) -> QCoro::Task<T>");
            return Builder(std::forward<F>(f));
        }
        // The argument lives in the bound function, which the evaluation keeps until it ends.
        static FutureKind::Builder bind(const Builder& b, const Arg& a) {
            return [b, a](Ref& r) { return b(r, a); };
        }
        static FutureKind::OverridePayload bindOverride(const OverridePayload& o, const Arg& a) {
            return {bind(o.builder, a), std::nullopt};
        }
        template <typename F>
        static OverridePayload overrideWith(F&& f) {
            return {makeBuilder(std::forward<F>(f))};
        }
    };
};

}  // namespace state_internal

// What a stream provider's computation emits through; copies are cheap. Values and errors sent by an
// evaluation that is no longer the current one are ignored.
template <typename T>
class StreamSink {
public:
    void add(T value) const;
    void addError(std::exception_ptr error) const;
    template <typename E>
        requires std::derived_from<std::decay_t<E>, std::exception>
    void addError(E&& error) const {
        addError(std::make_exception_ptr(std::forward<E>(error)));
    }
    // Whether what is sent now still counts.
    bool active() const;

private:
    friend class state_internal::StreamElement<T>;
    StreamSink(std::weak_ptr<state_internal::StreamElement<T>> element, std::shared_ptr<state_internal::RefState> evaluation)
        : m_element(std::move(element)), m_evaluation(std::move(evaluation)) {}
    std::weak_ptr<state_internal::StreamElement<T>> m_element;
    std::shared_ptr<state_internal::RefState> m_evaluation;  // keeps the evaluation's Ref valid (stale: it throws)
};

namespace state_internal {

template <typename T>
struct StreamKind {
    static constexpr bool defaultConstructible = false;
    static constexpr bool isPlain = false;
    static constexpr bool isAsync = true;
    static constexpr bool hasNotifier = false;
    using Data = T;
    using Value = AsyncValue<T>;
    using Element = StreamElement<T>;
    using Builder = std::function<QCoro::Task<void>(Ref&, StreamSink<T>)>;
    struct OverridePayload {
        Builder builder;
        std::optional<AsyncValue<T>> fixed;
    };

    template <typename F>
    static Builder makeBuilder(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(std::is_invocable_v<const Fn&, Ref&, StreamSink<T>>,
                      "StreamProvider<T> takes a function (Ref&, StreamSink<T>) -> void or QCoro::Task<void>");
        if constexpr (std::is_same_v<std::invoke_result_t<const Fn&, Ref&, StreamSink<T>>, QCoro::Task<void>>) {
            return Builder(std::forward<F>(f));
        } else {
            return [fn = Fn(std::forward<F>(f))](Ref& r, StreamSink<T> s) {
                fn(r, std::move(s));
                return readyTask();
            };
        }
    }
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {makeBuilder(std::forward<F>(f)), std::nullopt};
    }
    static OverridePayload overrideWithValue(T value) { return {{}, AsyncValue<T>::data(std::move(value))}; }
    static OverridePayload overrideWithValue(AsyncValue<T> value) { return {{}, std::move(value)}; }
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o, const Builder& b,
                                           const OverridePayload* ov) {
        auto e = std::make_shared<Element>(c, std::move(k), o, ov && ov->builder ? ov->builder : b);
        if (ov && ov->fixed) e->setFixed(*ov->fixed);
        return e;
    }
    static const AsyncValue<T>& expose(Element& e) { return e.current(); }

    template <typename Arg>
    struct Family {
        static constexpr bool defaultConstructible = false;
        using Builder = std::function<QCoro::Task<void>(Ref&, const Arg&, StreamSink<T>)>;
        struct OverridePayload {
            Builder builder;
        };
        template <typename F>
        static Builder makeBuilder(F&& f) {
            using Fn = std::decay_t<F>;
            static_assert(std::is_invocable_v<const Fn&, Ref&, const Arg&, StreamSink<T>>,
                          "StreamProviderFamily<T, Arg> takes a function (Ref&, const Arg&, StreamSink<T>)");
            if constexpr (std::is_same_v<std::invoke_result_t<const Fn&, Ref&, const Arg&, StreamSink<T>>, QCoro::Task<void>>) {
                return Builder(std::forward<F>(f));
            } else {
                return [fn = Fn(std::forward<F>(f))](Ref& r, const Arg& a, StreamSink<T> s) {
                    fn(r, a, std::move(s));
                    return readyTask();
                };
            }
        }
        static StreamKind::Builder bind(const Builder& b, const Arg& a) {
            return [b, a](Ref& r, StreamSink<T> s) { return b(r, a, std::move(s)); };
        }
        static StreamKind::OverridePayload bindOverride(const OverridePayload& o, const Arg& a) {
            return {bind(o.builder, a), std::nullopt};
        }
        template <typename F>
        static OverridePayload overrideWith(F&& f) {
            return {makeBuilder(std::forward<F>(f))};
        }
    };
};

template <typename N>
struct NotifierKind {
    using S = typename N::State;
    static_assert(std::derived_from<N, Notifier<S>>, "NotifierProvider<N>: N derives from Notifier<State>");
    static constexpr bool isPlain = false;
    static constexpr bool isAsync = false;
    static constexpr bool hasNotifier = true;
    static constexpr bool defaultConstructible = std::default_initializable<N>;
    using Value = S;
    using NotifierType = N;
    using Element = NotifierElement<N>;
    using Builder = std::function<std::shared_ptr<N>()>;
    struct OverridePayload {
        Builder create;
        std::shared_ptr<const S> fixed;
    };

    static Builder defaultBuilder() {
        return [] { return std::make_shared<N>(); };
    }
    // A factory returning std::unique_ptr / std::shared_ptr of N (or of a class derived from N).
    template <typename F>
    static Builder makeBuilder(F&& f) {
        return [f = std::decay_t<F>(std::forward<F>(f))] { return makeNotifier<N>(f); };
    }
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {makeBuilder(std::forward<F>(f)), nullptr};
    }
    // The notifier's build is skipped: its first state is `value`.
    static OverridePayload overrideWithValue(S value) { return {{}, std::make_shared<const S>(std::move(value))}; }
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o, const Builder& b,
                                           const OverridePayload* ov) {
        return std::make_shared<Element>(c, std::move(k), o, ov && ov->create ? ov->create : b, ov ? ov->fixed : nullptr);
    }
    static const S& expose(Element& e) { return e.current(); }

    template <typename Arg>
    struct Family {
        static constexpr bool defaultConstructible = std::constructible_from<N, const Arg&>;
        using Builder = std::function<std::shared_ptr<N>(const Arg&)>;
        struct OverridePayload {
            Builder create;
        };
        static Builder defaultBuilder() {
            return [](const Arg& a) { return std::make_shared<N>(a); };
        }
        template <typename F>
        static Builder makeBuilder(F&& f) {
            return [f = std::decay_t<F>(std::forward<F>(f))](const Arg& a) { return makeNotifier<N>(f, a); };
        }
        static NotifierKind::Builder bind(const Builder& b, const Arg& a) {
            return [b, a] { return b(a); };
        }
        static NotifierKind::OverridePayload bindOverride(const OverridePayload& o, const Arg& a) {
            return {bind(o.create, a), nullptr};
        }
        template <typename F>
        static OverridePayload overrideWith(F&& f) {
            return {makeBuilder(std::forward<F>(f))};
        }
    };
};

template <typename N>
struct AsyncNotifierKind {
    using S = typename N::State;
    static_assert(std::derived_from<N, AsyncNotifier<S>>, "AsyncNotifierProvider<N>: N derives from AsyncNotifier<State>");
    static constexpr bool isPlain = false;
    static constexpr bool isAsync = true;
    static constexpr bool hasNotifier = true;
    static constexpr bool defaultConstructible = std::default_initializable<N>;
    using Data = S;
    using Value = AsyncValue<S>;
    using NotifierType = N;
    using Element = AsyncNotifierElement<N>;
    using Builder = std::function<std::shared_ptr<N>()>;
    struct OverridePayload {
        Builder create;
        std::optional<AsyncValue<S>> fixed;
    };

    static Builder defaultBuilder() {
        return [] { return std::make_shared<N>(); };
    }
    template <typename F>
    static Builder makeBuilder(F&& f) {
        return [f = std::decay_t<F>(std::forward<F>(f))] { return makeNotifier<N>(f); };
    }
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {makeBuilder(std::forward<F>(f)), std::nullopt};
    }
    static OverridePayload overrideWithValue(S value) { return {{}, AsyncValue<S>::data(std::move(value))}; }
    static OverridePayload overrideWithValue(AsyncValue<S> value) { return {{}, std::move(value)}; }
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o, const Builder& b,
                                           const OverridePayload* ov) {
        auto e = std::make_shared<Element>(c, std::move(k), o, ov && ov->create ? ov->create : b);
        if (ov && ov->fixed) e->setFixed(*ov->fixed);
        return e;
    }
    static const AsyncValue<S>& expose(Element& e) { return e.current(); }

    template <typename Arg>
    struct Family {
        static constexpr bool defaultConstructible = std::constructible_from<N, const Arg&>;
        using Builder = std::function<std::shared_ptr<N>(const Arg&)>;
        struct OverridePayload {
            Builder create;
        };
        static Builder defaultBuilder() {
            return [](const Arg& a) { return std::make_shared<N>(a); };
        }
        template <typename F>
        static Builder makeBuilder(F&& f) {
            return [f = std::decay_t<F>(std::forward<F>(f))](const Arg& a) { return makeNotifier<N>(f, a); };
        }
        static AsyncNotifierKind::Builder bind(const Builder& b, const Arg& a) {
            return [b, a] { return b(a); };
        }
        static AsyncNotifierKind::OverridePayload bindOverride(const OverridePayload& o, const Arg& a) {
            return {bind(o.create, a), std::nullopt};
        }
        template <typename F>
        static OverridePayload overrideWith(F&& f) {
            return {makeBuilder(std::forward<F>(f))};
        }
    };
};

// ---- Elements of each kind ------------------------------------------------------------------------------

template <typename T>
class PlainElement final : public ValueElement<T> {
public:
    using Builder = typename PlainKind<T>::Builder;
    PlainElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder b)
        : ValueElement<T>(c, std::move(k), o), m_builder(std::move(b)) {}

protected:
    void build(BuildReason, const std::shared_ptr<RefState>& evaluation) override {
        auto object = m_builder(evaluation->ref);
        evaluation->retained.clear();  // nothing outlives a synchronous build
        if (!object) throw std::logic_error("state: a provider built a null object");
        this->setValue(std::move(object));
    }

private:
    Builder m_builder;
};

template <typename T>
class FutureElement final : public AsyncElement<T> {
public:
    using Builder = typename FutureKind<T>::Builder;
    FutureElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder b)
        : AsyncElement<T>(c, std::move(k), o), m_builder(std::move(b)) {}

protected:
    void start(const std::shared_ptr<RefState>& evaluation) override {
        drive(std::static_pointer_cast<FutureElement>(this->shared_from_this()), evaluation, m_builder);
    }

private:
    // The evaluation's Ref and a copy of the function (with its captures) live in this frame until the
    // computation ends, whatever happens to the provider meanwhile.
    static QCoro::Task<void> drive(std::weak_ptr<FutureElement> self, std::shared_ptr<RefState> evaluation, Builder fn) {
        const quint64 generation = evaluation->generation;
        std::exception_ptr failure;
        std::optional<T> result;
        try {
            result.emplace(co_await fn(evaluation->ref));
        } catch (...) {
            failure = std::current_exception();
        }
        evaluation->retained.clear();
        auto element = self.lock();
        if (!element) co_return;
        if (failure)
            element->fail(generation, failure, failure == evaluation->dependencyError);
        else
            element->land(generation, std::move(*result));
    }

    Builder m_builder;
};

template <typename T>
class StreamElement final : public AsyncElement<T> {
public:
    using Builder = typename StreamKind<T>::Builder;
    StreamElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder b)
        : AsyncElement<T>(c, std::move(k), o), m_builder(std::move(b)) {}

    void emitValue(const std::shared_ptr<RefState>& evaluation, T value) { this->land(evaluation->generation, std::move(value)); }
    void emitError(const std::shared_ptr<RefState>& evaluation, std::exception_ptr error) {
        this->fail(evaluation->generation, std::move(error), false);
    }

protected:
    void start(const std::shared_ptr<RefState>& evaluation) override {
        drive(std::static_pointer_cast<StreamElement>(this->shared_from_this()), evaluation, m_builder);
    }

private:
    static QCoro::Task<void> drive(std::weak_ptr<StreamElement> self, std::shared_ptr<RefState> evaluation, Builder fn) {
        const quint64 generation = evaluation->generation;
        std::exception_ptr failure;
        StreamSink<T> sink(self, evaluation);  // a named object, not a temporary inside co_await (GCC 12)
        try {
            co_await fn(evaluation->ref, sink);
        } catch (...) {
            failure = std::current_exception();
        }
        evaluation->retained.clear();
        if (!failure) co_return;
        if (auto element = self.lock()) element->fail(generation, failure, failure == evaluation->dependencyError);
    }

    Builder m_builder;
};

template <typename N>
class NotifierElement final : public ValueElement<typename N::State> {
    using S = typename N::State;

public:
    using Builder = typename NotifierKind<N>::Builder;
    NotifierElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder create, std::shared_ptr<const S> fixed)
        : ValueElement<S>(c, std::move(k), o), m_create(std::move(create)), m_fixed(std::move(fixed)) {}

    N& notifier() {
        attach();
        return *m_notifier;
    }

protected:
    void build(BuildReason, const std::shared_ptr<RefState>& evaluation) override {
        attach();
        if (m_fixed) {
            this->setValue(std::make_shared<S>(*m_fixed));
            return;
        }
        auto keep = m_notifier;
        S state = static_cast<Notifier<S>&>(*keep).build(evaluation->ref);
        evaluation->retained.clear();
        this->setValue(std::make_shared<S>(std::move(state)));
    }
    void onDisposed() override {
        if (!m_notifier) return;
        auto notifier = std::exchange(m_notifier, nullptr);
        static_cast<Notifier<S>&>(*notifier).m_last = this->snapshot();
        if (notifier->m_ref) notifier->m_ref->end();
    }

private:
    void attach() {
        if (m_notifier) return;
        auto n = m_create();
        auto& base = static_cast<Notifier<S>&>(*n);
        base.m_element = std::static_pointer_cast<ValueElement<S>>(this->shared_from_this());
        base.m_ref = std::make_shared<RefState>(this->weak_from_this(), this->container(), 0, true);
        m_notifier = std::move(n);
    }

    Builder m_create;
    std::shared_ptr<const S> m_fixed;
    std::shared_ptr<N> m_notifier;
};

template <typename N>
class AsyncNotifierElement final : public AsyncElement<typename N::State> {
    using S = typename N::State;

public:
    using Builder = typename AsyncNotifierKind<N>::Builder;
    AsyncNotifierElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder create)
        : AsyncElement<S>(c, std::move(k), o), m_create(std::move(create)) {}

    N& notifier() {
        attach();
        return *m_notifier;
    }

protected:
    void start(const std::shared_ptr<RefState>& evaluation) override {
        attach();
        drive(std::static_pointer_cast<AsyncNotifierElement>(this->shared_from_this()), evaluation, m_notifier);
    }
    void onDisposed() override {
        AsyncElement<S>::onDisposed();
        if (!m_notifier) return;
        auto notifier = std::exchange(m_notifier, nullptr);
        static_cast<AsyncNotifier<S>&>(*notifier).m_last = this->snapshot();
        if (notifier->m_ref) notifier->m_ref->end();
    }

private:
    static QCoro::Task<void> drive(std::weak_ptr<AsyncNotifierElement> self, std::shared_ptr<RefState> evaluation,
                                   std::shared_ptr<N> notifier) {
        const quint64 generation = evaluation->generation;
        std::exception_ptr failure;
        std::optional<S> result;
        try {
            result.emplace(co_await static_cast<AsyncNotifier<S>&>(*notifier).build(evaluation->ref));
        } catch (...) {
            failure = std::current_exception();
        }
        evaluation->retained.clear();
        auto element = self.lock();
        if (!element) co_return;
        if (failure)
            element->fail(generation, failure, failure == evaluation->dependencyError);
        else
            element->land(generation, std::move(*result));
    }

    void attach() {
        if (m_notifier) return;
        auto n = m_create();
        auto& base = static_cast<AsyncNotifier<S>&>(*n);
        base.m_element = std::static_pointer_cast<AsyncElement<S>>(this->shared_from_this());
        base.m_ref = std::make_shared<RefState>(this->weak_from_this(), this->container(), 0, true);
        m_notifier = std::move(n);
    }

    Builder m_create;
    std::shared_ptr<N> m_notifier;
};

class ProviderBase {
public:
    ProviderBase(const ProviderBase&) = delete;  // identity is the address: copies would be new providers
    ProviderBase& operator=(const ProviderBase&) = delete;
    const ProviderOptions& options() const { return m_options; }

protected:
    ProviderBase() = default;
    ProviderBase(ProviderBase&&) = default;
    ProviderOptions m_options;
};

}  // namespace state_internal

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
    template <typename>
    friend class state_internal::NotifierElement;
    template <typename>
    friend class state_internal::AsyncNotifierElement;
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
    template <typename>
    friend class state_internal::NotifierElement;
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
    template <typename>
    friend class state_internal::AsyncNotifierElement;
    std::weak_ptr<state_internal::AsyncElement<S>> m_element;
    std::shared_ptr<AsyncValue<S>> m_last;
};

// ---- Providers, families and members ------------------------------------------------------------------------

// `p.notifier()`: read it to get the notifier object.
template <typename P>
class NotifierView {
public:
    explicit NotifierView(const P& p) : m_target(hold(p)) {}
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

// `p.future()`: read or watch it to get a QCoro::Task<T> of the next settled value.
template <typename P>
class FutureView {
public:
    explicit FutureView(const P& p) : m_target(hold(p)) {}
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

template <typename K>
class ProviderOf : public state_internal::ProviderBase {
public:
    using Kind = K;
    using Element = typename K::Element;

    template <typename F>
        requires(!std::same_as<std::remove_cvref_t<F>, ProviderOf>)
    explicit ProviderOf(F&& fn) : m_builder(K::makeBuilder(std::forward<F>(fn))) {}
    ProviderOf()
        requires K::defaultConstructible
        : m_builder(K::defaultBuilder()) {}
    ProviderOf(ProviderOf&&) = default;

    // Disposed one event-loop turn after its last listener (widget or dependent provider) leaves.
    ProviderOf autoDispose() && {
        m_options.autoDispose = true;
        return std::move(*this);
    }
    // Replaces the standard retry ladder (RetryPolicy::none() disables it).
    ProviderOf retry(RetryPolicy policy) && {
        m_options.retry = std::move(policy);
        return std::move(*this);
    }
    ProviderOf named(QString name) && {
        m_options.name = std::move(name);
        return std::move(*this);
    }

    NotifierView<ProviderOf> notifier() const
        requires K::hasNotifier
    {
        return NotifierView<ProviderOf>(*this);
    }
    FutureView<ProviderOf> future() const
        requires K::isAsync
    {
        return FutureView<ProviderOf>(*this);
    }

    // A test's replacement: another computation of the same signature (for notifiers: a factory of a
    // subclass), or a fixed value.
    template <typename F>
    Override overrideWith(F&& fn) const {
        return make(K::overrideWith(std::forward<F>(fn)));
    }
    template <typename V>
    Override overrideWithValue(V&& value) const {
        return make(K::overrideWithValue(std::forward<V>(value)));
    }

    // Internal.
    state_internal::ElementKey elementKey() const { return {this, nullptr}; }
    std::shared_ptr<Element> createElement(ProviderContainer& c, state_internal::ElementKey key,
                                           state_internal::OverrideLookup overrides) const {
        return K::create(c, std::move(key), m_options, m_builder,
                         state_internal::overridePayload<typename K::OverridePayload>(overrides.exact));
    }

private:
    Override make(typename K::OverridePayload payload) const {
        return Override(elementKey(), false,
                        std::make_shared<state_internal::TypedOverride<typename K::OverridePayload>>(std::move(payload)));
    }

    typename K::Builder m_builder;
};

template <typename K, typename Arg>
class FamilyOf;

// One member of a family: `family(arg)`. Cheap to copy; its identity is (family, argument).
template <typename K, typename Arg>
class FamilyMember {
public:
    using Kind = K;
    using Element = typename K::Element;

    FamilyMember(const FamilyOf<K, Arg>* family, Arg arg)
        : m_family(family), m_arg(std::make_shared<const state_internal::TypedArgKey<Arg>>(std::move(arg))) {}

    const Arg& argument() const { return m_arg->value; }
    const FamilyOf<K, Arg>& family() const { return *m_family; }

    NotifierView<FamilyMember> notifier() const
        requires K::hasNotifier
    {
        return NotifierView<FamilyMember>(*this);
    }
    FutureView<FamilyMember> future() const
        requires K::isAsync
    {
        return FutureView<FamilyMember>(*this);
    }

    // Replaces this member only.
    template <typename F>
    Override overrideWith(F&& fn) const {
        return make(K::overrideWith(std::forward<F>(fn)));
    }
    template <typename V>
    Override overrideWithValue(V&& value) const {
        return make(K::overrideWithValue(std::forward<V>(value)));
    }

    // Internal.
    state_internal::ElementKey elementKey() const { return {m_family, m_arg}; }
    std::shared_ptr<Element> createElement(ProviderContainer& c, state_internal::ElementKey key,
                                           state_internal::OverrideLookup overrides) const {
        return m_family->createMember(c, std::move(key), m_arg->value, overrides);
    }

private:
    Override make(typename K::OverridePayload payload) const {
        return Override(elementKey(), false,
                        std::make_shared<state_internal::TypedOverride<typename K::OverridePayload>>(std::move(payload)));
    }

    const FamilyOf<K, Arg>* m_family;
    std::shared_ptr<const state_internal::TypedArgKey<Arg>> m_arg;
};

// Providers keyed by an argument (compared with ==; hashed with qHash or std::hash when available).
template <typename K, typename Arg>
class FamilyOf : public state_internal::ProviderBase {
    using FB = typename K::template Family<Arg>;

public:
    static_assert(std::equality_comparable<Arg> && std::copy_constructible<Arg>,
                  "a family argument is copyable and compared with ==");
    using Kind = K;
    using Member = FamilyMember<K, Arg>;

    template <typename F>
        requires(!std::same_as<std::remove_cvref_t<F>, FamilyOf>)
    explicit FamilyOf(F&& fn) : m_builder(FB::makeBuilder(std::forward<F>(fn))) {}
    FamilyOf()
        requires FB::defaultConstructible
        : m_builder(FB::defaultBuilder()) {}
    FamilyOf(FamilyOf&&) = default;

    FamilyOf autoDispose() && {
        m_options.autoDispose = true;
        return std::move(*this);
    }
    FamilyOf retry(RetryPolicy policy) && {
        m_options.retry = std::move(policy);
        return std::move(*this);
    }
    FamilyOf named(QString name) && {
        m_options.name = std::move(name);
        return std::move(*this);
    }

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
    std::shared_ptr<typename K::Element> createMember(ProviderContainer& c, state_internal::ElementKey key, const Arg& arg,
                                                      state_internal::OverrideLookup overrides) const {
        using namespace state_internal;
        const auto* exact = overridePayload<typename K::OverridePayload>(overrides.exact);
        if (!exact) {
            if (const auto* family = overridePayload<typename FB::OverridePayload>(overrides.family)) {
                const auto bound = FB::bindOverride(*family, arg);
                return K::create(c, std::move(key), m_options, FB::bind(m_builder, arg), &bound);
            }
        }
        return K::create(c, std::move(key), m_options, FB::bind(m_builder, arg), exact);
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

// ---- Ref and ProviderContainer: template members ---------------------------------------------------------------

template <ProviderLike P>
std::shared_ptr<typename P::Element> ProviderContainer::obtain(const P& provider) {
    checkAlive();
    auto key = provider.elementKey();
    if (auto found = find(key)) return std::static_pointer_cast<typename P::Element>(found);
    const auto overrides = overridesFor(key);
    auto element = provider.createElement(*this, key, overrides);
    adopt(element);
    return element;
}

template <ProviderLike P>
decltype(auto) ProviderContainer::read(const P& provider) {
    auto element = obtain(provider);
    element->ensureFresh();
    forgetUnlistened(element);
    return P::Kind::expose(*element);
}

template <typename P>
auto& ProviderContainer::read(const NotifierView<P>& view) {
    auto element = obtain(view.provider());
    element->ensureFresh();
    forgetUnlistened(element);
    return element->notifier();
}

template <typename P>
auto ProviderContainer::read(const FutureView<P>& view) {
    using T = typename P::Kind::Data;
    auto element = obtain(view.provider());
    element->ensureFresh();
    forgetUnlistened(element);
    return state_internal::awaitSettled<T>(std::static_pointer_cast<state_internal::AsyncElement<T>>(element), {});
}

template <ProviderLike P, typename F>
ProviderSubscription ProviderContainer::listen(const P& provider, F&& onChange) {
    using V = typename P::Kind::Value;
    auto element = obtain(provider);
    element->ensureFresh();
    return ProviderSubscription(element->addListener(state_internal::adaptListener<V>(std::forward<F>(onChange))));
}

template <typename P>
void ProviderContainer::invalidate(const P& target) {
    if constexpr (FamilyLike<P>) {
        invalidateFamily(target.familyId());
    } else {
        static_assert(ProviderLike<P>, "invalidate takes a provider, a family member or a family");
        if (auto element = find(target.elementKey())) element->markDirty(state_internal::BuildReason::invalidated);
    }
}

template <ProviderLike P>
decltype(auto) ProviderContainer::refresh(const P& provider) {
    auto element = obtain(provider);
    element->markDirty(state_internal::BuildReason::invalidated);
    element->ensureFresh();
    forgetUnlistened(element);
    if constexpr (P::Kind::isAsync) {
        using T = typename P::Kind::Data;
        return state_internal::awaitSettled<T>(std::static_pointer_cast<state_internal::AsyncElement<T>>(element), {});
    } else {
        return P::Kind::expose(*element);
    }
}

template <ProviderLike P>
decltype(auto) Ref::watch(const P& provider) {
    auto& self = live();
    auto element = self.container().obtain(provider);
    try {
        element->ensureFresh();
    } catch (...) {
        self.dependOn(*element);  // rebuilt once the dependency recovers
        throw;
    }
    self.dependOn(*element);
    if constexpr (P::Kind::isPlain) m_state->retain(element.get(), element->snapshot());
    return P::Kind::expose(*element);
}

template <ProviderLike P>
decltype(auto) Ref::read(const P& provider) {
    auto& self = live();
    auto& c = self.container();
    auto element = c.obtain(provider);
    element->ensureFresh();
    c.forgetUnlistened(element);
    if constexpr (P::Kind::isPlain) m_state->retain(element.get(), element->snapshot());
    return P::Kind::expose(*element);
}

template <typename P>
auto& Ref::read(const NotifierView<P>& view) {
    return live().container().read(view);
}

template <typename P>
auto Ref::watch(const FutureView<P>& view) {
    using T = typename P::Kind::Data;
    auto& self = live();
    auto element = self.container().obtain(view.provider());
    try {
        element->ensureFresh();
    } catch (...) {
        self.dependOn(*element);
        throw;
    }
    self.dependOn(*element);
    return state_internal::awaitSettled<T>(std::static_pointer_cast<state_internal::AsyncElement<T>>(element),
                                           std::weak_ptr<state_internal::RefState>(m_state->shared()));
}

template <typename P>
auto Ref::read(const FutureView<P>& view) {
    using T = typename P::Kind::Data;
    auto& c = live().container();
    auto element = c.obtain(view.provider());
    element->ensureFresh();
    c.forgetUnlistened(element);
    return state_internal::awaitSettled<T>(std::static_pointer_cast<state_internal::AsyncElement<T>>(element),
                                           std::weak_ptr<state_internal::RefState>(m_state->shared()));
}

template <PlainProviderLike P>
auto Ref::watchShared(const P& provider) {
    watch(provider);
    auto element = live().container().obtain(provider);
    return element->snapshot();
}

template <PlainProviderLike P>
auto Ref::readShared(const P& provider) {
    read(provider);
    auto element = live().container().obtain(provider);
    return element->snapshot();
}

template <ProviderLike P, typename F>
void Ref::listen(const P& provider, F&& onChange) {
    auto& self = live();
    m_state->subscriptions.push_back(self.container().listen(provider, std::forward<F>(onChange)));
}

template <typename P>
void Ref::invalidate(const P& target) {
    live().container().invalidate(target);
}

template <ProviderLike P>
decltype(auto) Ref::refresh(const P& provider) {
    return live().container().refresh(provider);
}
