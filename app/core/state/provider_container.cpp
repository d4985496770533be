/*
 * Keeps a graph of computed values current, mixing push and pull. markDirty() flags a stale
 * element and queues it, and a posted flush() or the next read goes through ensureFresh() to
 * rebuildNow(), which gives the computation a new RefState. The container's map owns the elements,
 * while elements point at each other with bare pointers that clearDependencies() and dispose()
 * must remove on both sides. The container's epoch tells whether anything went stale since the
 * last check, and an element's generation tells whether an evaluation still counts. Rebuilds and
 * automatic disposals run in later event-loop turns.
 */
#include "core/state/provider_container.h"

#include "core/async/lanzar.h"
#include "core/json/json.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace {

// Runs a user callback from the container's machinery: an exception there must not unwind through it.
template <typename F>
void runShielded(const char* what, const QString& who, F&& f) {
    try {
        f();
    } catch (...) {
        // The exception ends here, so a loop such as the one in RefState::end() goes on with its
        // next callback.
        qCritical().noquote() << "state:" << what << "of" << who
                              << "threw:" << textoParaElRegistro(mensajeDeExcepcion(std::current_exception()));
    }
}

}  // namespace

// ---- Subscriptions ----------------------------------------------------------------------------------

void SubscriptionHandle::close() {
    // The handle holds its node weakly: once the node is gone, closing does nothing.
    if (auto node = m_node.lock()) state_internal::closeListener(node);
}

bool SubscriptionHandle::active() const {
    auto node = m_node.lock();
    return node && node->active;
}

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
    // Without this test a self-move would close the subscription and lose it.
    if (this != &other) {
        close();
        m_node = std::move(other.m_node);
    }
    return *this;
}

ProviderSubscription::~ProviderSubscription() { close(); }

void ProviderSubscription::close() {
    // The member is emptied first, so a second close(), or the destructor after a close(), finds
    // null.
    if (auto node = std::exchange(m_node, nullptr)) state_internal::closeListener(node);
}

bool ProviderSubscription::active() const { return m_node && m_node->active; }

namespace state_internal {

void closeListener(const std::shared_ptr<ListenerNodeBase>& node) {
    if (!node || !node->active) return;
    // Cleared before the removal, so a repeated close returns above. ElementBase::dispose() clears
    // it too, which makes closing after the disposal a no-op.
    node->active = false;
    if (auto element = node->element.lock()) element->removeListener(node.get());
}

void wakeLater(std::vector<std::shared_ptr<SettleWaiter>> waiters) {
    if (waiters.empty()) return;
    // Woken on a later turn, away from the disposal that is running now; they find the provider gone.
    auto* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, and nothing is resumed.
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [waiters = std::move(waiters)] {
            for (const auto& w : waiters) {
                // The handle is taken out before the resume, so the same wait cannot be resumed
                // twice through it.
                if (auto h = std::exchange(w->handle, nullptr)) h.resume();
            }
        },
        Qt::QueuedConnection);
}

// ---- RefState ---------------------------------------------------------------------------------------

RefState::RefState(std::weak_ptr<ElementBase> e, ProviderContainer& c, quint64 g, bool scoped)
    : element(std::move(e)), container(&c), generation(g), elementScoped(scoped) {}

RefState::~RefState() = default;

// Gate for the uses of a Ref. An evaluation's Ref also has to match the generation: made at
// generation 3, it throws as soon as markDirty() raises that to 4, even before the rebuild starts.
// An element-scoped one skips that test and stays valid across rebuilds.
ElementBase& RefState::live() {
    auto e = element.lock();
    if (!e || e->isDisposed() || ended) throw ProviderDisposedError("state: Ref used after its provider was disposed");
    if (!elementScoped && e->generation() != generation)
        throw ProviderDisposedError("state: Ref used after a newer evaluation of " + e->displayName().toStdString() +
                                    " started");
    return *e;  // owned by the container's map, which outlives this call
}

// Same conditions as live(), answered without throwing.
bool RefState::mounted() const {
    auto e = element.lock();
    if (!e || e->isDisposed() || ended) return false;
    return elementScoped || e->generation() == generation;
}

void RefState::end() {
    if (ended) return;
    // Set before the callbacks run: a callback that uses this Ref gets ProviderDisposedError, and
    // a nested end() returns at once.
    ended = true;
    QString who;
    if (auto e = element.lock()) who = e->displayName();
    auto callbacks = std::exchange(disposeCallbacks, {});
    for (auto& cb : callbacks) runShielded("onDispose callback", who, cb);
    // Cleared after the callbacks, which therefore run while these subscriptions still exist.
    subscriptions.clear();
}

// Keeps objects alive that were read through this Ref. If one key gives X and later Y, an
// evaluation holds both until it goes away; an element-scoped state, which may live long, holds
// just Y and hands X to the keepers still in use.
void RefState::retain(const void* key, std::shared_ptr<void> object) {
    if (!elementScoped) {
        // A rebuilt object read again does not replace the first one: a call on it may still be running.
        for (const auto& [k, o] : retained) {
            if (o == object) return;
        }
        retained.emplace_back(key, std::move(object));
        return;
    }
    for (auto& [k, o] : retained) {
        if (k != key) continue;
        if (o == object) return;
        auto older = std::exchange(o, std::move(object));
        // A method holding keepAlive() may still be inside the older one.
        std::erase_if(keepers, [](const std::weak_ptr<Keeper>& w) { return w.expired(); });
        // With no keeper left, the older object loses this reference when the function returns.
        for (const auto& w : keepers) {
            if (auto keeper = w.lock()) keeper->objects.push_back(older);
        }
        return;
    }
    retained.emplace_back(key, std::move(object));
}

// ---- ElementBase ------------------------------------------------------------------------------------

ElementBase::ElementBase(ProviderContainer& container, ElementKey key, const ProviderOptions& options)
    : m_container(&container),
      m_key(std::move(key)),
      m_autoDispose(options.autoDispose),
      m_retry(options.retry),
      m_name(options.name) {}

ElementBase::~ElementBase() = default;

QString ElementBase::displayName() const {
    if (!m_name.isEmpty()) return m_name;
    // Unnamed providers show their address in hexadecimal: address 255 would give provider@0xff.
    return QStringLiteral("provider@0x%1").arg(reinterpret_cast<quintptr>(m_key.provider), 0, 16);
}

// Brings the value up to date before a read, recursing through the dependencies. It throws when
// the element is disposed, when it is read from inside its own build, or when the build itself
// throws.
void ElementBase::ensureFresh() {
    if (m_disposed) throw ProviderDisposedError("state: " + displayName().toStdString() + " was disposed");
    // After a build that threw, the next read builds again even though nothing was marked stale.
    const bool needsBuild = m_dirty || m_failed || !hasValue();
    if (!needsBuild) {
        // markDirty() raises the epoch on any element. Checked at epoch 7 and still 7: nothing
        // went stale, so the walk is skipped. At 8 the dependencies are checked again.
        if (m_freshEpoch == m_container->epoch()) return;
        // A dependency may be stale; bringing it up to date may make this one stale.
        const auto dependencies = m_dependencies;
        for (auto* dependency : dependencies) {
            try {
                dependency->ensureFresh();
            } catch (...) {
                break;  // it marked this one stale; the rebuild below meets the failure itself
            }
            // One changed dependency is enough. The rebuild reads what it needs itself, perhaps
            // not the same dependencies.
            if (m_dirty) break;
        }
        if (!m_dirty) {
            // The dependencies were brought up to date without marking this one stale, so its
            // value stands. The epoch is read after the walk because their rebuilds may have
            // raised it.
            m_freshEpoch = m_container->epoch();
            return;
        }
    }
    if (m_building) throw ProviderCycleError("state: " + displayName().toStdString() + " reads itself while it builds");
    // Without a value the reason is "first", even when an earlier build was tried and failed.
    rebuildNow(hasValue() ? m_dirtyReason : BuildReason::first);
}

void ElementBase::rebuildNow(BuildReason reason) {
    // The build runs foreign code that may make the container drop this element; the local
    // reference keeps it alive until the end.
    auto keep = shared_from_this();
    // The count covers retries in a row, so a rebuild for another reason starts again at zero.
    if (reason != BuildReason::retry) m_retries = 0;
    cancelRetry();
    auto evaluation = beginEvaluation();
    // Cleared before the build, not after: an invalidation arriving while it runs must stay
    // recorded and lead to another rebuild.
    m_dirty = false;
    m_dirtyReason = BuildReason::invalidated;
    m_building = true;
    try {
        build(reason, evaluation);
    } catch (...) {
        m_building = false;
        m_failed = true;
        // Dependents meet the failure when they are read next.
        const auto dependents = m_dependents;
        for (auto* d : dependents) d->markDirty(BuildReason::dependencyChanged);
        throw;
    }
    m_building = false;
    // Takes in the epochs added during the build. If the build left this element stale again,
    // m_dirty is tested first and still forces the rebuild.
    m_freshEpoch = m_container->epoch();
}

std::shared_ptr<RefState> ElementBase::beginEvaluation() {
    // Raised before the old evaluation ends, so its onDispose callbacks already see a Ref that is
    // out of date.
    ++m_generation;
    endEvaluation();
    m_evaluation = std::make_shared<RefState>(weak_from_this(), *m_container, m_generation, false);
    return m_evaluation;
}

void ElementBase::endEvaluation() {
    if (auto evaluation = std::exchange(m_evaluation, nullptr)) evaluation->end();
    clearDependencies();
}

// Removes the edges on both sides. A dependency left without users is only queued for a check: the
// rebuild that follows may read it again in the same turn, and processDisposals() then leaves it
// alone.
void ElementBase::clearDependencies() {
    auto dependencies = std::exchange(m_dependencies, {});
    for (auto* dependency : dependencies) {
        auto& list = dependency->m_dependents;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (dependency->m_autoDispose && !dependency->hasListenersOrDependents())
            m_container->scheduleDisposalCheck(dependency->shared_from_this());
    }
}

// Marks this element alone. Dependents learn of it through valueChanged(), a failed build, or
// their own walk in ensureFresh().
void ElementBase::markDirty(BuildReason reason) {
    if (m_disposed) return;
    // Raised even when already stale, so that no other element trusts an earlier freshness check.
    ++m_container->m_epoch;
    if (m_dirty) {
        // A changed dependency overrides a plain invalidation as the reason, not the other way
        // round.
        if (reason == BuildReason::dependencyChanged) m_dirtyReason = reason;
        return;
    }
    m_dirty = true;
    m_dirtyReason = reason;
    ++m_generation;  // a result still in flight is stale now
    cancelRetry();
    // Reached only on the step from fresh to stale, so repeated calls do not queue the element
    // again.
    m_container->noteStale(shared_from_this());
}

// Follows dependencies depth first. It ends because dependOn() refuses an edge that would close a
// loop.
bool ElementBase::reaches(const ElementBase* target) const {
    for (const auto* d : m_dependencies) {
        if (d == target || d->reaches(target)) return true;
    }
    return false;
}

void ElementBase::dependOn(ElementBase& dependency) {
    if (std::find(m_dependencies.begin(), m_dependencies.end(), &dependency) != m_dependencies.end()) return;
    // Tested before the edge is added. If A depends on B and B now asks for A, A reaches B, and
    // the call throws with both lists unchanged.
    if (&dependency == this || dependency.reaches(this))
        throw ProviderCycleError("state: dependency cycle between " + displayName().toStdString() + " and " +
                                 dependency.displayName().toStdString());
    // The two lists mirror each other; an edge present on one side only would leave a dangling
    // pointer after a disposal.
    m_dependencies.push_back(&dependency);
    dependency.m_dependents.push_back(this);
}

// Use is inherited along the chain: if a listened C depends on B and B on A, all three are active.
// Without that listener or a waiter, flush() skips them and the next read does the work.
bool ElementBase::isActive() const {
    if (!m_listeners.empty() || hasWaiters()) return true;
    return std::any_of(m_dependents.begin(), m_dependents.end(), [](const ElementBase* d) { return d->isActive(); });
}

void ElementBase::registerListener(std::shared_ptr<ListenerNodeBase> node) { m_listeners.push_back(std::move(node)); }

void ElementBase::removeListener(const ListenerNodeBase* node) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [node](const std::shared_ptr<ListenerNodeBase>& n) { return n.get() == node; }),
                      m_listeners.end());
    // Only queued, so a listener that leaves and is replaced within the turn does not cost the
    // value.
    if (m_autoDispose && !m_disposed && !hasListenersOrDependents())
        m_container->scheduleDisposalCheck(shared_from_this());
}

void ElementBase::dispose() {
    if (m_disposed) return;
    auto keep = shared_from_this();
    // Set first: callbacks run by endEvaluation() can then no longer rebuild this element or mark
    // it stale.
    m_disposed = true;
    ++m_generation;
    cancelRetry();
    endEvaluation();
    for (auto& n : std::exchange(m_listeners, {})) n->active = false;
    // Dependents lose the edge but are not marked stale.
    for (auto* d : std::exchange(m_dependents, {})) {
        auto& list = d->m_dependencies;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // An exception from onDisposed() is logged, so the caller can go on disposing other elements.
    runShielded("disposal", displayName(), [this] { onDisposed(); });
}

void ElementBase::valueChanged() {
    // A value that arrives after a failure ends the failed state; otherwise the next read would
    // rebuild over it.
    m_failed = false;
    const auto dependents = m_dependents;
    for (auto* d : dependents) d->markDirty(BuildReason::dependencyChanged);
}

void ElementBase::post(std::function<void()> call) { m_container->post(std::move(call)); }
void ElementBase::drain() { m_container->drain(); }

const RetryPolicy& ElementBase::retryPolicy() const {
    static const RetryPolicy standard = RetryPolicy::standard();
    return m_retry ? *m_retry : standard;
}

// No value means no retry. The container's switch wins over the policy. The policy gets the number
// of retries already started: 0 after an ordinary build, 1 when the first retry fails too.
std::optional<std::chrono::milliseconds> ElementBase::nextRetryDelay(const std::exception_ptr& error) const {
    if (!m_container->m_options.retries) return std::nullopt;
    auto delay = retryPolicy().next(m_retries, error);
    if (delay && m_container->m_options.retryDelay) delay = m_container->m_options.retryDelay(*delay);
    return delay;
}

void ElementBase::scheduleRetry(std::chrono::milliseconds delay) {
    // Remembered so that onRetryTimeout() can tell whether the failure it answers is still the
    // latest state.
    m_retryGeneration = m_generation;
    auto& timers = m_container->m_options.timers ? *m_container->m_options.timers : SystemTimerSource::instance();
    // A negative delay counts as zero. The callback holds a bare pointer, which is why dispose()
    // has to cancel the timer.
    m_retryTimer = timers.singleShot(std::max(delay, std::chrono::milliseconds(0)), [this] { onRetryTimeout(); });
}

void ElementBase::cancelRetry() { m_retryTimer.cancel(); }

void ElementBase::onRetryTimeout() {
    // Scheduled at generation 5 and now at 6: something newer took over, and the retry is dropped.
    if (m_disposed || m_retryGeneration != m_generation) return;
    auto keep = shared_from_this();
    // Counted before the rebuild, so a failure inside it asks the policy for the next step.
    ++m_retries;
    runShielded("retry", displayName(), [this] { rebuildNow(BuildReason::retry); });
}

}  // namespace state_internal

// ---- Ref ----------------------------------------------------------------------------------------------

state_internal::ElementBase& Ref::live() const { return m_state->live(); }

// For an evaluation's Ref this is also its last use: the generation moves on, and the next call
// through it throws.
void Ref::invalidateSelf() { live().markDirty(state_internal::BuildReason::invalidated); }

void Ref::onDispose(std::function<void()> callback) {
    // Called for its throw: a callback added to an evaluation that has already ended would not
    // run.
    live();
    m_state->disposeCallbacks.push_back(std::move(callback));
}

bool Ref::mounted() const { return m_state->mounted(); }

ProviderContainer& Ref::container() const { return live().container(); }

// ---- ProviderContainer --------------------------------------------------------------------------------

ProviderContainer* ProviderContainer::s_current = nullptr;

ProviderContainer::ProviderContainer(ProviderContainerOptions options, std::vector<Override> overrides)
    : m_options(std::move(options)), m_context(std::make_unique<QObject>()) {
    // A family override is keyed by the family's address alone, the others by the full key. When
    // two target the same key, the later one wins.
    for (auto& o : overrides) {
        if (o.m_wholeFamily)
            m_familyOverrides[o.m_key.provider] = std::move(o.m_impl);
        else
            m_overrides[o.m_key] = std::move(o.m_impl);
    }
}

ProviderContainer::ProviderContainer(std::initializer_list<Override> overrides)
    : ProviderContainer(ProviderContainerOptions{}, std::vector<Override>(overrides)) {}

ProviderContainer::~ProviderContainer() {
    dispose();
    // Cleared after dispose(), so onDispose callbacks can still reach this container through
    // current(), and only if no other one took its place.
    if (s_current == this) s_current = nullptr;
}

void ProviderContainer::dispose() {
    if (m_disposed) return;
    // Set before the elements go, which keeps their disposal from queueing rebuilds and checks.
    m_disposed = true;
    std::vector<std::shared_ptr<state_internal::ElementBase>> remaining;
    remaining.reserve(m_elements.size());
    for (auto& [key, element] : m_elements) remaining.push_back(element);
    // Dependents before what they depend on (a database closes after its users); otherwise newest first.
    std::sort(remaining.begin(), remaining.end(),
              [](const auto& a, const auto& b) { return a->sequence() > b->sequence(); });
    std::vector<std::shared_ptr<state_internal::ElementBase>> disposed;
    disposed.reserve(remaining.size());
    while (!remaining.empty()) {
        // Each round takes the elements nobody depends on; disposing them drops their edges and
        // frees the next ones. A repository that uses a database goes in round one, the database
        // in round two.
        auto free = std::stable_partition(remaining.begin(), remaining.end(),
                                          [](const auto& e) { return !e->hasDependents(); });
        if (free == remaining.begin()) free = remaining.end();  // cannot happen (no cycles); dispose the rest
        std::vector<std::shared_ptr<state_internal::ElementBase>> now(remaining.begin(), free);
        remaining.erase(remaining.begin(), free);
        for (auto& element : now) {
            element->dispose();
            disposed.push_back(element);
        }
    }
    // The values go in the same order (a repository before the client it uses), not in the map's.
    m_elements.clear();
    for (auto& element : disposed) {
        element->releaseValue();
        element.reset();
    }
    m_pending.clear();
    m_staleQueue.clear();
    m_disposalQueue.clear();
    // Destroying the receiver discards the turns still posted to it, and runLater() does nothing
    // from here on.
    m_context.reset();
}

ProviderContainer& ProviderContainer::current() {
    if (!s_current) throw std::logic_error("state: no current ProviderContainer (start-up or the test sets one)");
    return *s_current;
}

ProviderContainer* ProviderContainer::currentOrNull() { return s_current; }

// Takes no ownership; the caller keeps the returned pointer to restore it later.
ProviderContainer* ProviderContainer::setCurrent(ProviderContainer* container) {
    return std::exchange(s_current, container);
}

void ProviderContainer::checkAlive() const {
    if (m_disposed) throw ProviderDisposedError("state: the ProviderContainer was disposed");
}

std::shared_ptr<state_internal::ElementBase> ProviderContainer::find(const state_internal::ElementKey& key) const {
    auto it = m_elements.find(key);
    return it == m_elements.end() ? nullptr : it->second;
}

state_internal::OverrideLookup ProviderContainer::overridesFor(const state_internal::ElementKey& key) const {
    state_internal::OverrideLookup lookup;
    if (auto it = m_overrides.find(key); it != m_overrides.end()) lookup.exact = it->second.get();
    // Without an argument the key is no family member, so a family override cannot apply. Both
    // results may be set, and createMember() prefers the exact one.
    if (key.arg) {
        if (auto it = m_familyOverrides.find(key.provider); it != m_familyOverrides.end())
            lookup.family = it->second.get();
    }
    return lookup;
}

void ProviderContainer::adopt(const std::shared_ptr<state_internal::ElementBase>& element) {
    // Grows with each adoption; flush() goes by it oldest first and dispose() newest first.
    element->setSequence(m_nextSequence++);
    m_elements.emplace(element->key(), element);
    // A new element has the rest of this turn to gain a listener or dependent.
    if (element->autoDisposes()) scheduleDisposalCheck(element);
}

void ProviderContainer::invalidateFamily(const void* family) {
    std::vector<std::shared_ptr<state_internal::ElementBase>> members;
    for (auto& [key, element] : m_elements) {
        if (key.provider == family && key.arg) members.push_back(element);
    }
    // Only existing members are marked; one created later is built from scratch anyway.
    for (auto& m : members) m->markDirty(state_internal::BuildReason::invalidated);
}

void ProviderContainer::forgetUnlistened(const std::shared_ptr<state_internal::ElementBase>& element) {
    if (element->autoDisposes() && !element->hasListenersOrDependents()) scheduleDisposalCheck(element);
}

void ProviderContainer::runLater(std::function<void()> call) {
    if (!m_context) return;
    // Queued even on the same thread, so the call never runs inside the caller. With m_context as
    // receiver, a call capturing this is dropped once the container is gone.
    QMetaObject::invokeMethod(m_context.get(), std::move(call), Qt::QueuedConnection);
}

void ProviderContainer::noteStale(const std::shared_ptr<state_internal::ElementBase>& element) {
    if (m_disposed) return;
    m_staleQueue.push_back(element);
    // One flush serves all elements marked in a turn, and a running flush picks up new entries in
    // its own loop.
    if (m_flushPosted || m_flushing) return;
    m_flushPosted = true;
    runLater([this] { flush(); });
}

void ProviderContainer::flush() {
    m_flushPosted = false;
    if (m_disposed) return;
    m_flushing = true;
    // Rebuilds coming from these rebuilds run in the same turn (a chain of dependents), within reason.
    for (int pass = 0; pass < 64 && !m_staleQueue.empty(); ++pass) {
        std::vector<std::shared_ptr<state_internal::ElementBase>> due;
        // The queue is swapped out, so rebuilds append to a new one that the next pass handles.
        for (auto& weak : std::exchange(m_staleQueue, {})) {
            if (auto e = weak.lock()) due.push_back(std::move(e));
        }
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->sequence() < b->sequence(); });
        // Sequence numbers differ between elements, so sorting puts duplicates side by side: 5, 2,
        // 5 becomes 2, 5.
        due.erase(std::unique(due.begin(), due.end()), due.end());
        for (auto& e : due) {
            // A rebuild runs foreign code that may dispose the container.
            if (m_disposed) break;
            // Nobody listening: it is rebuilt when it is read again.
            if (e->isDisposed() || !e->isDirty() || !e->isActive()) continue;
            runShielded("rebuild", e->displayName(), [&] { e->ensureFresh(); });
        }
    }
    m_flushing = false;
    // Work left after 64 passes continues in a later turn, so the event loop gets control in
    // between. It is posted here because noteStale() posts nothing during a flush.
    if (!m_staleQueue.empty() && !m_disposed) {
        m_flushPosted = true;
        runLater([this] { flush(); });
    }
}

void ProviderContainer::scheduleDisposalCheck(const std::shared_ptr<state_internal::ElementBase>& element) {
    if (m_disposed) return;
    m_disposalQueue.push_back(element);
    if (m_disposalPosted) return;
    m_disposalPosted = true;
    runLater([this] { processDisposals(); });
}

void ProviderContainer::processDisposals() {
    m_disposalPosted = true;  // disposals queued by these disposals are handled by this loop
    while (!m_disposalQueue.empty() && !m_disposed) {
        for (auto& weak : std::exchange(m_disposalQueue, {})) {
            auto e = weak.lock();
            // Conditions are tested again because a listener or dependent may have come since the
            // check was queued.
            if (!e || e->isDisposed() || !e->autoDisposes() || e->hasListenersOrDependents()) continue;
            auto it = m_elements.find(e->key());
            // The key may belong to a newer element by now; only the very one that was queued is
            // removed.
            if (it == m_elements.end() || it->second != e) continue;
            // Out of the map before its callbacks run, so a lookup made by them does not find the
            // dying element.
            m_elements.erase(it);
            e->dispose();  // may queue its own dependencies, handled by the loop
        }
    }
    m_disposalPosted = false;
}

void ProviderContainer::post(std::function<void()> call) { m_pending.push_back(std::move(call)); }

// Delivers queued calls first in, first out. If a listener for value 1 sets value 2, the nested
// drain() returns at once and the outer loop delivers 2 after all calls queued for 1.
void ProviderContainer::drain() {
    if (m_delivering) return;  // the outer drain delivers it, keeping the order values were set in
    m_delivering = true;
    while (!m_pending.empty()) {
        // Moved out before it runs, since the call may add to the queue.
        auto call = std::move(m_pending.front());
        m_pending.pop_front();
        // Shielding also makes sure m_delivering is reset below; left set, it would stop later
        // deliveries.
        runShielded("listener", QStringLiteral("a provider"), call);
    }
    m_delivering = false;
}

// ---- ScopedContainer ----------------------------------------------------------------------------------

ScopedContainer::ScopedContainer(ProviderContainerOptions options, std::vector<Override> overrides)
    : m_container(std::move(options), std::move(overrides)), m_previous(ProviderContainer::setCurrent(&m_container)) {}

ScopedContainer::ScopedContainer(std::initializer_list<Override> overrides)
    : ScopedContainer(ProviderContainerOptions{}, std::vector<Override>(overrides)) {}

ScopedContainer::~ScopedContainer() {
    // Restored before the disposal, so callbacks running in it see the previous container as the
    // current one. The member's own destructor then finds the container already disposed.
    ProviderContainer::setCurrent(m_previous);
    m_container.dispose();
}
