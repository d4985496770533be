/*
 * Turns the functions, factories and fixed test values given to providers into elements that build
 * and hold state. A kind normalises what it is given into one builder signature, and its create()
 * picks between that builder and an override; a Family's bind() first folds the argument in, so a
 * member builds like a single provider. Plain elements and notifier elements build synchronously
 * and store the result with setValue. Asynchronous elements start a detached coroutine that
 * reports back through land or fail with the generation of the evaluation it belongs to. That
 * coroutine holds its element weakly but owns the evaluation's RefState, so it may outlive the
 * element.
 */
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
template <typename N, typename Base>
class NotifierSlot;

// Matches the exact smart pointer type, so callers strip const and references first, as
// buildShared does.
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
        // Direct initialisation accepts either smart pointer; from a unique_ptr it takes over the
        // object and its deleter.
        std::shared_ptr<T> object(f(std::forward<Args>(args)...));
        if (!object) throw std::logic_error("state: a provider built a null object");
        return object;
    } else {
        // The call's result initialises the new T directly. std::make_shared would take it as an
        // argument and then need a copy or move constructor.
        return std::shared_ptr<T>(new T(f(std::forward<Args>(args)...)));
    }
}

template <typename N, typename F, typename... Args>
std::shared_ptr<N> makeNotifier(const F& f, Args&&... args) {
    // As in buildShared, unique_ptr and shared_ptr results are both accepted, also for a class
    // derived from N, and a null result is refused here, before NotifierSlot dereferences it.
    std::shared_ptr<N> n(f(std::forward<Args>(args)...));
    if (!n) throw std::logic_error("state: a notifier factory returned null");
    return n;
}

// Already finished when it returns, because a QCoro coroutine starts at once and this one has
// nothing to wait for. It lets a plain void stream function be awaited like a coroutine.
inline QCoro::Task<void> readyTask() { co_return; }

// Brings both listener forms to (previous, next). The result is a std::function, so the listener
// must be copyable.
template <typename V, typename F>
std::function<void(const V&, const V&)> adaptListener(F&& f) {
    using Fn = std::decay_t<F>;
    // The two-argument form is tested first, so a callable that accepts both forms receives both
    // values.
    if constexpr (std::is_invocable_v<Fn&, const V&, const V&>) {
        return std::function<void(const V&, const V&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<Fn&, const V&>,
                      "a listener takes (const V& previous, const V& next) or (const V& next)");
        // For a change from 3 to 4, a one-argument listener is called as fn(4). The wrapper is
        // mutable so that a listener with its own changing state can be called.
        return [fn = Fn(std::forward<F>(f))](const V&, const V& next) mutable { fn(next); };
    }
}

// The next settled (not loading) value of an asynchronous provider; its error is thrown.
template <typename T>
QCoro::Task<T> awaitSettled(std::weak_ptr<AsyncElement<T>> weak, std::weak_ptr<RefState> reader) {
    // Being woken is no proof of a settled value: the state is read afresh each round, and if it
    // is loading again a new waiter is registered.
    for (;;) {
        std::shared_ptr<SettleWaiter> waiter;
        std::exception_ptr failure;
        {
            // The strong reference ends with this block, before the suspension below, so a pending
            // await does not keep the element alive. The element may therefore be gone on the next
            // round, which the check below reports as an exception.
            auto element = weak.lock();
            if (!element || element->isDisposed())
                throw ProviderDisposedError("state: provider disposed while its value was awaited");
            // This reference points into the element and is valid only while `element` is held;
            // co_return copies the value out before that.
            const AsyncValue<T>& v = element->current();
            if (!v.isLoading()) {
                if (!v.hasError()) co_return v.value();
                failure = v.error();
            } else {
                // There is no suspension between the isLoading test and this call, so on one
                // thread no value can settle unnoticed in between.
                waiter = element->addWaiter();
            }
        }
        if (failure) {
            // Recorded before the rethrow so that the reading evaluation can tell an inherited
            // failure from its own. If A awaits B and B fails with E, A's dependencyError is E;
            // when E leaves A's function, runToResult or drive finds the two equal and passes true
            // to fail. If A catches E and throws F instead, they differ and it passes false.
            if (auto r = reader.lock()) r->dependencyError = failure;
            std::rethrow_exception(failure);
        }
        SettleAwaiter awaiter{waiter};  // named: GCC 12 destroys a braced temporary awaiter twice
        co_await awaiter;
    }
}

// ---- Kinds: how each kind of provider builds, is overridden and is read ----------------------------------

// A family of a kind whose builder is a function: the payload of a family-wide replacement.
template <typename Self, typename B>
struct FamilyOfFunctions {
    // A function kind has nothing to fall back on: the builder has to be supplied.
    static constexpr bool defaultConstructible = false;
    using Builder = B;
    struct OverridePayload {
        Builder builder;
    };
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {Self::makeBuilder(std::forward<F>(f))};
    }
};

// The builder yields a shared_ptr<T> whatever the user's function returns, so PlainElement handles
// one form.
template <typename T>
struct PlainKind {
    static constexpr bool defaultConstructible = false;
    // Ref::watch and Ref::read test this to retain the object for the running evaluation.
    static constexpr bool isPlain = true;
    // ProviderContainer::refresh tests this to choose between returning a task and returning the
    // exposed value.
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
        // Tested on a const callable because the wrapping lambda holds `f` as a const member; a
        // lambda declared mutable is rejected here.
        static_assert(std::is_invocable_v<const std::decay_t<F>&, Ref&>, "Provider<T> takes a function (Ref&) -> T");
        return [f = std::decay_t<F>(std::forward<F>(f))](Ref& r) { return buildShared<T>(f, r); };
    }
    template <typename F>
    static OverridePayload overrideWith(F&& f) {
        return {makeBuilder(std::forward<F>(f))};
    }
    // A copy of `value` for every build.
    static OverridePayload overrideWithValue(T value) requires std::copy_constructible<T> {
        return {[v = std::move(value)](Ref&) { return std::make_shared<T>(v); }};
    }
    // This very object (e.g. a fake of a class derived from T).
    static OverridePayload overrideWithValue(std::shared_ptr<T> object) {
        // Rebuilds hand out the same object, so changes made to it persist, unlike the copying
        // overload above. A null pointer passes here and makes PlainElement::build throw.
        return {[o = std::move(object)](Ref&) { return o; }};
    }
    // `ov` is null when nothing overrides this provider; otherwise its builder replaces the
    // provider's own entirely.
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o,
                                           const Builder& b, const OverridePayload* ov) {
        return std::make_shared<Element>(c, std::move(k), o, ov ? ov->builder : b);
    }
    // The reference is mutable here, while the other kinds expose their state as const.
    static T& expose(Element& e) { return e.current(); }

    // The builder type is spelled out for the base because Family is still incomplete there and
    // its own alias cannot be used yet.
    template <typename Arg>
    struct Family : FamilyOfFunctions<Family<Arg>, std::function<std::shared_ptr<T>(Ref&, const Arg&)>> {
        using Builder = std::function<std::shared_ptr<T>(Ref&, const Arg&)>;
        using OverridePayload = typename FamilyOfFunctions<Family, Builder>::OverridePayload;
        template <typename F>
        static Builder makeBuilder(F&& f) {
            static_assert(std::is_invocable_v<const std::decay_t<F>&, Ref&, const Arg&>,
                          "ProviderFamily<T, Arg> takes a function (Ref&, const Arg&) -> T");
            return [f = std::decay_t<F>(std::forward<F>(f))](Ref& r, const Arg& a) { return buildShared<T>(f, r, a); };
        }
        // Copies the function and the argument into a builder without an argument: binding 7 gives
        // a function that calls b(r, 7). The member's element then depends on neither the family
        // nor the caller's argument staying alive.
        static PlainKind::Builder bind(const Builder& b, const Arg& a) {
            return [b, a](Ref& r) { return b(r, a); };
        }
        static PlainKind::OverridePayload bindOverride(const OverridePayload& o, const Arg& a) {
            return {bind(o.builder, a)};
        }
    };
};

// What the asynchronous kinds share: a test's replacement may fix the value (data, loading or error) in
// place of any build.
template <typename T, typename E, typename B>
struct FixableAsyncKind {
    static constexpr bool isPlain = false;
    static constexpr bool isAsync = true;
    using Data = T;
    using Value = AsyncValue<T>;
    using Element = E;
    // The functions that make this payload set one of the two: overrideWith fills `builder`,
    // overrideWithValue fills `fixed` and leaves `builder` empty.
    struct OverridePayload {
        B builder;
        std::optional<AsyncValue<T>> fixed;
    };

    static OverridePayload overrideWithValue(T value) { return {{}, AsyncValue<T>::data(std::move(value))}; }
    // Also loading or error, for a screen test.
    static OverridePayload overrideWithValue(AsyncValue<T> value) { return {{}, std::move(value)}; }
    // An override with just a fixed value has an empty builder, so the element still receives the
    // provider's own `b`, and setFixed then puts the value in place. With an override function,
    // `ov->builder` is taken and setFixed is not called.
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o, const B& b,
                                           const OverridePayload* ov) {
        auto e = std::make_shared<Element>(c, std::move(k), o, ov && ov->builder ? ov->builder : b);
        if (ov && ov->fixed) e->setFixed(*ov->fixed);
        return e;
    }
    // Exposes the whole state, including loading and error. A caller that wants the settled T goes
    // through awaitSettled.
    static const AsyncValue<T>& expose(Element& e) { return e.current(); }
};

// The future and stream kinds: built by a function.
template <typename Self, typename T, typename E, typename B>
struct AsyncFunctionKind : FixableAsyncKind<T, E, B> {
    static constexpr bool defaultConstructible = false;
    static constexpr bool hasNotifier = false;
    using Builder = B;

    template <typename F>
    static typename FixableAsyncKind<T, E, B>::OverridePayload overrideWith(F&& f) {
        return {Self::makeBuilder(std::forward<F>(f)), std::nullopt};
    }
};

// Builder and OverridePayload are named again because names from a base that depends on T are not
// found by plain lookup inside the template.
template <typename T>
struct FutureKind : AsyncFunctionKind<FutureKind<T>, T, FutureElement<T>, std::function<QCoro::Task<T>(Ref&)>> {
    using Builder = std::function<QCoro::Task<T>(Ref&)>;
    using OverridePayload = typename AsyncFunctionKind<FutureKind, T, FutureElement<T>, Builder>::OverridePayload;

    template <typename F>
    static Builder makeBuilder(F&& f) {
        // The result must be exactly QCoro::Task<T>; a function returning a plain T is refused at
        // compile time.
        static_assert(std::is_same_v<std::invoke_result_t<std::decay_t<F>&, Ref&>, QCoro::Task<T>>,
                      "FutureProvider<T> takes a function (Ref&) -> QCoro::Task<T>");
        return Builder(std::forward<F>(f));
    }

    template <typename Arg>
    struct Family : FamilyOfFunctions<Family<Arg>, std::function<QCoro::Task<T>(Ref&, const Arg&)>> {
        using Builder = std::function<QCoro::Task<T>(Ref&, const Arg&)>;
        using OverridePayload = typename FamilyOfFunctions<Family, Builder>::OverridePayload;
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
    };
};

// Values travel through the sink, as many as the function emits. The task carries no value and
// just tells drive when the function ended or threw.
template <typename T>
struct StreamKind
    : AsyncFunctionKind<StreamKind<T>, T, StreamElement<T>, std::function<QCoro::Task<void>(Ref&, StreamSink<T>)>> {
    using Builder = std::function<QCoro::Task<void>(Ref&, StreamSink<T>)>;
    using OverridePayload = typename AsyncFunctionKind<StreamKind, T, StreamElement<T>, Builder>::OverridePayload;

    template <typename F>
    static Builder makeBuilder(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(std::is_invocable_v<const Fn&, Ref&, StreamSink<T>>,
                      "StreamProvider<T> takes a function (Ref&, StreamSink<T>) -> void or QCoro::Task<void>");
        // A coroutine is stored as it is. Other callables are wrapped, so drive can co_await both.
        if constexpr (std::is_same_v<std::invoke_result_t<const Fn&, Ref&, StreamSink<T>>, QCoro::Task<void>>) {
            return Builder(std::forward<F>(f));
        } else {
            // The function may return at once after handing its copy of the sink to a callback.
            // The finished task then means that set-up is over, not that the stream has ended.
            return [fn = Fn(std::forward<F>(f))](Ref& r, StreamSink<T> s) {
                fn(r, std::move(s));
                return readyTask();
            };
        }
    }

    template <typename Arg>
    struct Family : FamilyOfFunctions<Family<Arg>, std::function<QCoro::Task<void>(Ref&, const Arg&, StreamSink<T>)>> {
        using Builder = std::function<QCoro::Task<void>(Ref&, const Arg&, StreamSink<T>)>;
        using OverridePayload = typename FamilyOfFunctions<Family, Builder>::OverridePayload;
        template <typename F>
        static Builder makeBuilder(F&& f) {
            using Fn = std::decay_t<F>;
            static_assert(std::is_invocable_v<const Fn&, Ref&, const Arg&, StreamSink<T>>,
                          "StreamProviderFamily<T, Arg> takes a function (Ref&, const Arg&, StreamSink<T>)");
            // The same choice as for a single stream provider, with the argument passed between
            // the Ref and the sink.
            if constexpr (std::is_same_v<std::invoke_result_t<const Fn&, Ref&, const Arg&, StreamSink<T>>,
                                         QCoro::Task<void>>) {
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
    };
};

// What the two notifier kinds share: how the notifier object is made, for one provider and for a family.
// A family-wide replacement is a factory taking the argument.
template <typename Kind, typename N>
struct NotifierFactories {
    // True when the notifier can be made without a factory. defaultBuilder's body is instantiated
    // on use, so an N without a default constructor still compiles as long as a factory is given.
    static constexpr bool defaultConstructible = std::default_initializable<N>;
    using NotifierType = N;
    using Builder = std::function<std::shared_ptr<N>()>;

    static Builder defaultBuilder() {
        return [] { return std::make_shared<N>(); };
    }
    // A factory returning std::unique_ptr / std::shared_ptr of N (or of a class derived from N).
    template <typename F>
    static Builder makeBuilder(F&& f) {
        return [f = std::decay_t<F>(std::forward<F>(f))] { return makeNotifier<N>(f); };
    }
    // The return type is deduced because Kind derives from this struct and is still incomplete
    // when this declaration is instantiated. The empty second member means no fixed state, for
    // both notifier kinds.
    template <typename F>
    static auto overrideWith(F&& f) {
        return typename Kind::OverridePayload{makeBuilder(std::forward<F>(f)), {}};
    }

    template <typename Arg>
    struct Family {
        // In a family the default notifier is constructed from the argument, so the test is for a
        // constructor taking const Arg&.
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
        // The argument goes to the factory and not to the notifier's build. With 7, the default
        // builder runs make_shared<N>(7), and build later receives just the Ref; a notifier that
        // needs the argument has to store it.
        static NotifierFactories::Builder bind(const Builder& b, const Arg& a) {
            return [b, a] { return b(a); };
        }
        static auto bindOverride(const OverridePayload& o, const Arg& a) {
            return typename Kind::OverridePayload{bind(o.create, a), {}};
        }
        template <typename F>
        static OverridePayload overrideWith(F&& f) {
            return {makeBuilder(std::forward<F>(f))};
        }
    };
};

template <typename N>
struct NotifierKind : NotifierFactories<NotifierKind<N>, N> {
    using S = typename N::State;
    static_assert(std::derived_from<N, Notifier<S>>, "NotifierProvider<N>: N derives from Notifier<State>");
    static constexpr bool isPlain = false;
    static constexpr bool isAsync = false;
    static constexpr bool hasNotifier = true;
    using Value = S;
    using Element = NotifierElement<N>;
    using Builder = typename NotifierFactories<NotifierKind, N>::Builder;
    // `create` and `fixed` are independent: an empty `create` keeps the provider's factory, and a
    // null `fixed` lets the notifier's build run.
    struct OverridePayload {
        Builder create;
        std::shared_ptr<const S> fixed;
    };

    // The notifier's build is skipped: its first state is `value`.
    static OverridePayload overrideWithValue(S value) { return {{}, std::make_shared<const S>(std::move(value))}; }
    // overrideWithValue leaves `create` empty, so the provider's real notifier is still made, and
    // its methods can be called on top of the fixed state.
    static std::shared_ptr<Element> create(ProviderContainer& c, ElementKey k, const ProviderOptions& o,
                                           const Builder& b, const OverridePayload* ov) {
        return std::make_shared<Element>(c, std::move(k), o, ov && ov->create ? ov->create : b,
                                         ov ? ov->fixed : nullptr);
    }
    static const S& expose(Element& e) { return e.current(); }
};

// Takes the factories from one base, and the fixed values, create and expose from the other. Both
// use the same function type, so a factory fits the payload's `builder`.
template <typename N>
struct AsyncNotifierKind
    : NotifierFactories<AsyncNotifierKind<N>, N>,
      FixableAsyncKind<typename N::State, AsyncNotifierElement<N>, std::function<std::shared_ptr<N>()>> {
    using S = typename N::State;
    static_assert(std::derived_from<N, AsyncNotifier<S>>,
                  "AsyncNotifierProvider<N>: N derives from AsyncNotifier<State>");
    static constexpr bool hasNotifier = true;
    using Builder = typename NotifierFactories<AsyncNotifierKind, N>::Builder;
    using OverridePayload = typename FixableAsyncKind<S, AsyncNotifierElement<N>, Builder>::OverridePayload;
};

// ---- Elements of each kind ------------------------------------------------------------------------------

// One evaluation of a future or an async notifier, run to its end: `compute` (with its captures) and the
// evaluation's Ref live in this frame until the computation ends, whatever happens to the provider meanwhile.
template <typename T, typename Compute>
QCoro::Task<void> runToResult(std::weak_ptr<AsyncElement<T>> self, std::shared_ptr<RefState> evaluation,
                              Compute compute) {
    // Passed with the outcome so that land and fail know which evaluation it came from; a newer
    // one may have started during the await.
    const quint64 generation = evaluation->generation;
    std::exception_ptr failure;
    // Optional, so that T needs no default constructor.
    std::optional<T> result;
    // The try covers the computation alone. An exception from land or fail below is thus not
    // mistaken for a failure of the provider's function.
    try {
        result.emplace(co_await compute(evaluation->ref));
    } catch (...) {
        failure = std::current_exception();
    }
    // Frees the plain objects that Ref::watch and Ref::read kept for this evaluation. It comes
    // before the element check so that they are released even when the element is gone.
    evaluation->retained.clear();
    // Locked only now, so a long computation does not keep its element alive; without an element
    // the result is dropped.
    auto element = self.lock();
    if (!element) co_return;
    if (failure)
        element->fail(generation, failure, failure == evaluation->dependencyError);
    else
        element->land(generation, std::move(*result));
}

// The element of a kind built by its provider's function (plain, future, stream): it keeps that function.
template <typename Base, typename B>
class FunctionElement : public Base {
public:
    using Builder = B;
    FunctionElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder b)
        : Base(c, std::move(k), o), m_builder(std::move(b)) {}

protected:
    // Returned by reference, but the coroutines take it by value: a running evaluation has its own
    // copy with the captures in it.
    const Builder& builder() const { return m_builder; }

private:
    Builder m_builder;
};

template <typename T>
class PlainElement final : public FunctionElement<ValueElement<T>, typename PlainKind<T>::Builder> {
public:
    using FunctionElement<ValueElement<T>, typename PlainKind<T>::Builder>::FunctionElement;

protected:
    void build(BuildReason, const std::shared_ptr<RefState>& evaluation) override {
        // If the function throws, setValue below is not reached.
        auto object = this->builder()(evaluation->ref);
        evaluation->retained.clear();  // nothing outlives a synchronous build
        // buildShared has already refused null for ordinary functions; this catches a null object
        // given to overrideWithValue.
        if (!object) throw std::logic_error("state: a provider built a null object");
        this->setValue(std::move(object));
    }
};

template <typename T>
class FutureElement final : public FunctionElement<AsyncElement<T>, typename FutureKind<T>::Builder> {
public:
    using FunctionElement<AsyncElement<T>, typename FutureKind<T>::Builder>::FunctionElement;

protected:
    void start(const std::shared_ptr<RefState>& evaluation) override {
        // The returned task is dropped: a QCoro coroutine runs on without it. It also starts at
        // once, so a function that never suspends lands its value before start returns.
        runToResult<T>(std::static_pointer_cast<FutureElement>(this->shared_from_this()), evaluation, this->builder());
    }
};

template <typename T>
class StreamElement final : public FunctionElement<AsyncElement<T>, typename StreamKind<T>::Builder> {
public:
    using Builder = typename StreamKind<T>::Builder;
    using FunctionElement<AsyncElement<T>, Builder>::FunctionElement;

    // Can run many times in one evaluation, and each value carries that evaluation's generation.
    void emitValue(const std::shared_ptr<RefState>& evaluation, T value) {
        this->land(evaluation->generation, std::move(value));
    }
    void emitError(const std::shared_ptr<RefState>& evaluation, std::exception_ptr error) {
        // An emitted error counts as the stream's own, hence false. Only an exception leaving the
        // function is compared with dependencyError, in drive.
        this->fail(evaluation->generation, std::move(error), false);
    }

protected:
    void start(const std::shared_ptr<RefState>& evaluation) override {
        drive(std::static_pointer_cast<StreamElement>(this->shared_from_this()), evaluation, this->builder());
    }

private:
    // Static, with everything taken by value, so the coroutine frame has no `this` that could
    // dangle once the element is destroyed. `fn` stays in the frame to the end, and with it a
    // bound family argument.
    static QCoro::Task<void> drive(std::weak_ptr<StreamElement> self, std::shared_ptr<RefState> evaluation,
                                   Builder fn) {
        const quint64 generation = evaluation->generation;
        std::exception_ptr failure;
        StreamSink<T> sink(self, evaluation);  // a named object, not a temporary inside co_await (GCC 12)
        try {
            co_await fn(evaluation->ref, sink);
        } catch (...) {
            failure = std::current_exception();
        }
        evaluation->retained.clear();
        // A normal end reports nothing, so the last emitted value stays the state.
        if (!failure) co_return;
        if (auto element = self.lock()) element->fail(generation, failure, failure == evaluation->dependencyError);
    }
};

// The notifier object of a notifier element (Base: Notifier<S> or AsyncNotifier<S>): made on first use and
// told its element and its own Ref; when the element is disposed it keeps the last state and its Ref ends.
template <typename N, typename Base>
class NotifierSlot {
public:
    explicit NotifierSlot(std::function<std::shared_ptr<N>()> create) : m_create(std::move(create)) {}

    template <typename Element>
    const std::shared_ptr<N>& attach(Element& element) {
        // Later calls return the same object, so a notifier survives rebuilds and its own fields
        // keep their values between them.
        if (m_notifier) return m_notifier;
        // The constructor of N runs before m_element and m_ref are set below, so it must not rely
        // on the element or the Ref.
        auto n = m_create();
        auto& base = static_cast<Base&>(*n);
        base.m_element =
            std::static_pointer_cast<typename decltype(base.m_element)::element_type>(element.shared_from_this());
        // This Ref belongs to the notifier and lasts until detach, across builds; the one passed
        // to build belongs to a single evaluation.
        base.m_ref = std::make_shared<RefState>(element.weak_from_this(), element.container(), 0, true);
        // Stored last: if the factory throws, the slot stays empty and the next attach tries
        // again.
        m_notifier = std::move(n);
        return m_notifier;
    }
    template <typename Snapshot>
    void detach(Snapshot last) {
        // A notifier that was never asked for is not created just to be ended.
        if (!m_notifier) return;
        // The slot is emptied first, while the local pointer keeps the object alive through the
        // steps below.
        auto notifier = std::exchange(m_notifier, nullptr);
        // Set before the Ref ends, so that code run by end() already finds the last state.
        static_cast<Base&>(*notifier).m_last = std::move(last);
        if (notifier->m_ref) notifier->m_ref->end();
    }

private:
    std::function<std::shared_ptr<N>()> m_create;
    std::shared_ptr<N> m_notifier;
};

template <typename N>
class NotifierElement final : public ValueElement<typename N::State> {
    using S = typename N::State;

public:
    using Builder = typename NotifierKind<N>::Builder;
    NotifierElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder create,
                    std::shared_ptr<const S> fixed)
        : ValueElement<S>(c, std::move(k), o), m_slot(std::move(create)), m_fixed(std::move(fixed)) {}

    // Creates the notifier if needed but does not build the state; ProviderContainer::read calls
    // ensureFresh first.
    N& notifier() { return *m_slot.attach(*this); }

protected:
    void build(BuildReason, const std::shared_ptr<RefState>& evaluation) override {
        // A copy of the pointer, not a reference to the slot: if the build leads to disposal and
        // detach, the notifier lives until this method returns.
        auto keep = m_slot.attach(*this);
        if (m_fixed) {
            // Copied on each build, so a rebuild returns to the fixed value whatever the notifier
            // changed in between.
            this->setValue(std::make_shared<S>(*m_fixed));
            return;
        }
        // Moved into the shared state only after the build has succeeded; an exception leaves
        // before setValue.
        S state = static_cast<Notifier<S>&>(*keep).build(evaluation->ref);
        evaluation->retained.clear();
        this->setValue(std::make_shared<S>(std::move(state)));
    }
    void onDisposed() override { m_slot.detach(this->snapshot()); }

private:
    NotifierSlot<N, Notifier<S>> m_slot;
    std::shared_ptr<const S> m_fixed;
};

template <typename N>
class AsyncNotifierElement final : public AsyncElement<typename N::State> {
    using S = typename N::State;

public:
    using Builder = typename AsyncNotifierKind<N>::Builder;
    AsyncNotifierElement(ProviderContainer& c, ElementKey k, const ProviderOptions& o, Builder create)
        : AsyncElement<S>(c, std::move(k), o), m_slot(std::move(create)) {}

    N& notifier() { return *m_slot.attach(*this); }

protected:
    void start(const std::shared_ptr<RefState>& evaluation) override {
        // The lambda owns the notifier, and runToResult keeps the lambda in its frame. An
        // unfinished build can therefore still use its notifier after the element has let go of
        // it.
        runToResult<S>(
            std::static_pointer_cast<AsyncNotifierElement>(this->shared_from_this()), evaluation,
            [notifier = m_slot.attach(*this)](Ref& r) { return static_cast<AsyncNotifier<S>&>(*notifier).build(r); });
    }
    void onDisposed() override {
        // The base goes first, so the snapshot handed to the notifier is the state as the base's
        // disposal left it.
        AsyncElement<S>::onDisposed();
        m_slot.detach(this->snapshot());
    }

private:
    NotifierSlot<N, AsyncNotifier<S>> m_slot;
};

class ProviderBase {
public:
    ProviderBase(const ProviderBase&) = delete;  // identity is the address: copies would be new providers
    ProviderBase& operator=(const ProviderBase&) = delete;
    const ProviderOptions& options() const { return m_options; }

protected:
    ProviderBase() = default;
    // Protected, so that derived classes can move while being set up. A moved provider has a new
    // address and so a new identity.
    ProviderBase(ProviderBase&&) = default;
    ProviderOptions m_options;
};

}  // namespace state_internal
