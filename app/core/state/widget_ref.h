#pragma once
// WidgetRef: how a widget (or any QObject) watches providers. Every subscription it made ends when its
// owner is destroyed or when the WidgetRef itself is (usually a member of the widget).
#include "core/state/providers.h"

#include <QObject>

#include <memory>
#include <vector>

class WidgetRef {
public:
    explicit WidgetRef(QObject* owner, ProviderContainer& container = ProviderContainer::current());
    WidgetRef(const WidgetRef&) = delete;
    WidgetRef& operator=(const WidgetRef&) = delete;
    ~WidgetRef();

    // onValue(value) now, with the current value, and again on every change (synchronously).
    template <ProviderLike P, typename F>
    SubscriptionHandle watch(const P& provider, F&& onValue);
    // onChange(previous, next) or onChange(next), only on changes.
    template <ProviderLike P, typename F>
    SubscriptionHandle listen(const P& provider, F&& onChange);

    template <ProviderLike P>
    decltype(auto) read(const P& provider) {
        return container().read(provider);
    }
    template <typename P>
    auto& read(const NotifierView<P>& notifier) {
        return container().read(notifier);
    }
    template <typename P>
    auto read(const FutureView<P>& future) {
        return container().read(future);
    }
    template <typename P>
    void invalidate(const P& providerOrFamily) {
        container().invalidate(providerOrFamily);
    }
    template <ProviderLike P>
    decltype(auto) refresh(const P& provider) {
        return container().refresh(provider);
    }

    // ProviderDisposedError once the container is gone.
    ProviderContainer& container() const;
    // Ends every subscription now.
    void clear();

private:
    void keep(ProviderSubscription subscription);

    ProviderContainer* m_container;
    std::weak_ptr<int> m_containerLife;
    std::vector<ProviderSubscription> m_subscriptions;
    std::unique_ptr<QObject> m_guard;  // context of the owner's destroyed() connection
};

template <ProviderLike P, typename F>
SubscriptionHandle WidgetRef::watch(const P& provider, F&& onValue) {
    using V = typename P::Kind::Value;
    auto& c = container();
    auto callback = std::make_shared<std::decay_t<F>>(std::forward<F>(onValue));
    auto element = c.obtain(provider);
    element->ensureFresh();
    ProviderSubscription subscription(element->addListener([callback](const V&, const V& next) { (*callback)(next); }));
    const auto handle = subscription.handle();
    const auto current = element->snapshot();
    keep(std::move(subscription));
    (*callback)(*current);  // may destroy the owner (and this): nothing is touched after it
    return handle;
}

template <ProviderLike P, typename F>
SubscriptionHandle WidgetRef::listen(const P& provider, F&& onChange) {
    auto subscription = container().listen(provider, std::forward<F>(onChange));
    const auto handle = subscription.handle();
    keep(std::move(subscription));
    return handle;
}
