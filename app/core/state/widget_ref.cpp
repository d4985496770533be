/*
 * Ends a QObject's provider subscriptions together, whichever of the owner or the WidgetRef goes
 * first.
 */
#include "core/state/widget_ref.h"

#include <algorithm>

WidgetRef::WidgetRef(QObject* owner, ProviderContainer& container)
    : m_container(&container), m_containerLife(container.m_life), m_guard(std::make_unique<QObject>()) {
    // The guard dies with this object and drops the connection, so the lambda cannot run on a
    // destroyed WidgetRef.
    if (owner) QObject::connect(owner, &QObject::destroyed, m_guard.get(), [this] { clear(); });
}

WidgetRef::~WidgetRef() { clear(); }

ProviderContainer& WidgetRef::container() const {
    if (m_containerLife.expired()) throw ProviderDisposedError("state: the WidgetRef's container was destroyed");
    return *m_container;
}

void WidgetRef::clear() {
    // The member is emptied first, so a re-entrant call meets an empty list.
    auto subscriptions = std::exchange(m_subscriptions, {});
    subscriptions.clear();
}

void WidgetRef::keep(ProviderSubscription subscription) {
    // Entries closed early, as through a handle, are dropped here.
    m_subscriptions.erase(std::remove_if(m_subscriptions.begin(), m_subscriptions.end(),
                                         [](const ProviderSubscription& s) { return !s.active(); }),
                          m_subscriptions.end());
    m_subscriptions.push_back(std::move(subscription));
}
