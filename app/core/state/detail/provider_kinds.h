#pragma once
// Internals of the state container: how each kind of provider builds, is overridden and is read, and its
// element. Included by providers.h; code outside core/state names none of this.
#include "core/state/provider_container.h"

#include <QCoro/QCoroTask>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

template <typename T>
class StreamSink;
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
