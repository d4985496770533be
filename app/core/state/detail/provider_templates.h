/*
 * Implements how providers are looked up, brought up to date and handed out, for the container and
 * for the Ref of a running build. Nearly everything goes through obtain, which finds or creates
 * the element without building it, and then ensureFresh, which must come before the value is
 * exposed. The watch functions also record a dependency, so the reading provider is rebuilt on
 * changes; the read functions do not, and let the container forget an element nobody listens to.
 * Futures are handed to awaitSettled, which waits without owning the element.
 */
#pragma once
// Internals of the state container: the template members of Ref and ProviderContainer, which need the
// provider kinds complete. Included at the end of providers.h.
#include "core/state/providers.h"

// ---- Ref and ProviderContainer: template members ---------------------------------------------------------------

template <ProviderLike P>
std::shared_ptr<typename P::Element> ProviderContainer::obtain(const P& provider) {
    checkAlive();
    auto key = provider.elementKey();
    // The cast relies on a key standing for one provider, and so for one element type.
    if (auto found = find(key)) return std::static_pointer_cast<typename P::Element>(found);
    // Overrides are looked up at creation only; an existing element is returned above with the
    // builder it was given.
    const auto overrides = overridesFor(key);
    auto element = provider.createElement(*this, key, overrides);
    // Registered after it is complete, so an exception from createElement leaves no entry behind.
    adopt(element);
    return element;
}

template <ProviderLike P>
decltype(auto) ProviderContainer::read(const P& provider) {
    auto element = obtain(provider);
    element->ensureFresh();
    // Comes after ensureFresh, and the local pointer still holds the element while its value is
    // exposed.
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
    // The empty reader means there is no evaluation in which to note a dependency's error; the
    // caller just receives the exception.
    return state_internal::awaitSettled<T>(std::static_pointer_cast<state_internal::AsyncElement<T>>(element), {});
}

template <ProviderLike P, typename F>
ProviderSubscription ProviderContainer::listen(const P& provider, F&& onChange) {
    using V = typename P::Kind::Value;
    auto element = obtain(provider);
    // Built before the listener is added, so a first value built synchronously is not reported as
    // a change. If the build throws, no listener is left behind.
    element->ensureFresh();
    return ProviderSubscription(element->addListener(state_internal::adaptListener<V>(std::forward<F>(onChange))));
}

template <typename P>
void ProviderContainer::invalidate(const P& target) {
    if constexpr (FamilyLike<P>) {
        invalidateFamily(target.familyId());
    } else {
        static_assert(ProviderLike<P>, "invalidate takes a provider, a family member or a family");
        // A provider without an element is left alone, since its first use builds it anyway. An
        // existing one is only marked here and is not rebuilt by this call.
        if (auto element = find(target.elementKey())) element->markDirty(state_internal::BuildReason::invalidated);
    }
}

template <ProviderLike P>
decltype(auto) ProviderContainer::refresh(const P& provider) {
    auto element = obtain(provider);
    element->markDirty(state_internal::BuildReason::invalidated);
    element->ensureFresh();
    forgetUnlistened(element);
    // An asynchronous provider has normally just begun loading, so the caller gets a task for the
    // settled value; the others return the rebuilt value itself.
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
    // Keeps this object alive for the evaluation even if the dependency is rebuilt during a
    // co_await; otherwise the returned reference could dangle. runToResult and the other builds
    // clear it at the end.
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
    // Needed even more than in watch, as no dependency holds on to the element here.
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
        // Recorded on failure too, as in the plain watch, so that a recovering dependency triggers
        // a rebuild.
        self.dependOn(*element);
        throw;
    }
    self.dependOn(*element);
    // Passing this evaluation as the reader lets awaitSettled note the dependency's error in it,
    // which is how the failure is later recognised as inherited.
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
    // The reader is passed although no dependency is recorded, so an error from this future is
    // still marked as coming from another provider.
    return state_internal::awaitSettled<T>(std::static_pointer_cast<state_internal::AsyncElement<T>>(element),
                                           std::weak_ptr<state_internal::RefState>(m_state->shared()));
}

template <PlainProviderLike P>
auto Ref::watchShared(const P& provider) {
    // Called for its effects: it refreshes the element and records the dependency, which obtain
    // alone does not do. The returned snapshot shares ownership, so the caller may keep it beyond
    // the evaluation.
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
    // The subscription is stored with this Ref's state instead of being returned, so the caller
    // has nothing to hold. No dependency is recorded: a change calls the listener and does not
    // rebuild this provider.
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
