/*
 * Carries method calls to the handler registered for a channel and brings one answer back, both
 * legs queued on the event loop. invokeMethod wraps the caller's callback in a shared ReplyState
 * and posts dispatch, which looks the handler up only then, so one registered in between still
 * gets the call. The handler receives a MethodReply whose copies share that state: it may answer
 * at once or later, the first answer counts, and a call nobody answers ends in an error.
 */
#include "engine/method_channel.h"

#include "engine/binary_messenger.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtDebug>

#include <atomic>

namespace engine {

MethodResult MethodResult::success(const QVariant& value) {
    MethodResult r;
    r.m_kind = Kind::Success;
    r.m_value = value;
    return r;
}

MethodResult MethodResult::error(const QString& code, const QString& message, const QVariant& details) {
    MethodResult r;
    r.m_kind = Kind::Error;
    r.m_code = code;
    r.m_message = message;
    r.m_details = details;
    return r;
}

MethodResult MethodResult::notImplemented(const QString& message) {
    MethodResult r;
    r.m_kind = Kind::NotImplemented;
    r.m_code = QString::fromLatin1(kMissingPlugin);
    r.m_message = message;
    return r;
}

namespace detail {

struct ReplyState {
    QString channel;
    QString method;
    ResultCallback onResult;
    QPointer<QObject> context;
    bool hasContext = false;
    std::atomic<bool> answered{false};

    void deliver(const MethodResult& result) {
        if (!onResult || !QCoreApplication::instance()) return;
        // A null context means either that none was given or that it has been destroyed;
        // hasContext tells the two apart, and in the second case the answer is dropped.
        if (hasContext && !context) return;
        // The callback runs in the thread of its context, or in the messenger's without one. The
        // lambda captures copies because deliver also runs from the destructor, when this state is
        // about to go.
        QObject* receiver = hasContext ? context.data() : &BinaryMessenger::instance();
        // Always on the event loop, even when the handler answers at once.
        QMetaObject::invokeMethod(
            receiver,
            [callback = onResult, result, ctx = context, withContext = hasContext, ch = channel, m = method] {
                if (withContext && !ctx) return;
                // An exception must not leave a queued call, since Qt's event loop does not
                // support exceptions passing through it.
                try {
                    callback(result);
                } catch (const std::exception& e) {
                    qWarning().noquote() << "engine: the answer handler of" << ch << m << "threw:" << e.what();
                } catch (...) {
                    qWarning().noquote() << "engine: the answer handler of" << ch << m << "threw";
                }
            },
            Qt::QueuedConnection);
    }

    bool answer(const MethodResult& result) {
        // Testing and marking are one atomic step, so two threads answering together cannot both
        // deliver.
        if (answered.exchange(true)) {
            qWarning().noquote() << "engine: second answer to" << channel << method << "ignored";
            return false;
        }
        deliver(result);
        return true;
    }

    // Runs when the last MethodReply copy goes, so a caller is not left waiting by a handler that
    // let its reply go.
    ~ReplyState() {
        if (!answered.load())
            deliver(MethodResult::error(
                QStringLiteral("NoReply"),
                QStringLiteral("The handler of %1 dropped the call %2 without an answer").arg(channel, method)));
    }
};

}  // namespace detail

MethodReply::MethodReply(std::shared_ptr<detail::ReplyState> state) : m_state(std::move(state)) {}

void MethodReply::success(const QVariant& value) const { send(MethodResult::success(value)); }

void MethodReply::error(const QString& code, const QString& message, const QVariant& details) const {
    send(MethodResult::error(code, message, details));
}

void MethodReply::notImplemented() const {
    send(MethodResult::notImplemented(
        QStringLiteral("No implementation found for method %1 on channel %2").arg(m_state->method, m_state->channel)));
}

void MethodReply::send(const MethodResult& result) const { m_state->answer(result); }

bool MethodReply::isAnswered() const { return m_state->answered.load(); }

// ---------------------------------------------------------------------------------------------------------

BinaryMessenger& BinaryMessenger::instance() {
    // Never destroyed: answers may still be posted while the process winds down.
    static BinaryMessenger* messenger = [] {
        auto* m = new BinaryMessenger;
        // The first use may come from another thread; queued calls run in the thread the messenger
        // belongs to.
        if (auto* app = QCoreApplication::instance()) m->moveToThread(app->thread());
        return m;
    }();
    return *messenger;
}

BinaryMessenger::BinaryMessenger() = default;

void BinaryMessenger::setMethodCallHandler(const QString& channel, MethodCallHandler handler, QObject* owner) {
    if (!handler) {
        m_handlers.remove(channel);
        return;
    }
    Entry entry;
    entry.handler = std::move(handler);
    entry.owner = owner;
    entry.owned = owner != nullptr;
    // The id ties the owner's clean-up to this registration. If id 4 is replaced by id 5 on the
    // same channel, the end of 4's owner finds 5 and leaves it in place.
    entry.id = m_nextId++;
    const quint64 id = entry.id;
    m_handlers.insert(channel, std::move(entry));
    if (owner) {
        connect(owner, &QObject::destroyed, this, [this, channel, id] {
            auto it = m_handlers.find(channel);
            if (it != m_handlers.end() && it->id == id) m_handlers.erase(it);
        });
    }
}

bool BinaryMessenger::hasMethodCallHandler(const QString& channel) const {
    auto it = m_handlers.constFind(channel);
    return it != m_handlers.constEnd() && (!it->owned || it->owner);
}

void BinaryMessenger::invokeMethod(const QString& channel, const MethodCall& call, ResultCallback onResult,
                                   QObject* context) {
    auto state = std::make_shared<detail::ReplyState>();
    state->channel = channel;
    state->method = call.method;
    state->onResult = std::move(onResult);
    state->context = context;
    state->hasContext = context != nullptr;
    // The state is moved in, so from here on only replies keep it alive, the posted call's copy
    // among them.
    MethodReply reply(std::move(state));
    QMetaObject::invokeMethod(
        this, [this, channel, call, reply] { dispatch(channel, call, reply); }, Qt::QueuedConnection);
}

void BinaryMessenger::dispatch(const QString& channel, const MethodCall& call, const MethodReply& reply) {
    auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd() || (it->owned && !it->owner)) {
        reply.notImplemented();
        return;
    }
    const MethodCallHandler handler = it->handler;  // a copy: the handler may replace itself
    try {
        handler(call, reply);
    } catch (const std::exception& e) {
        // An answer given before the throw stands; otherwise the exception becomes the answer.
        if (!reply.isAnswered()) reply.error(QStringLiteral("HandlerException"), QString::fromUtf8(e.what()));
    } catch (...) {
        if (!reply.isAnswered()) reply.error(QStringLiteral("HandlerException"), QStringLiteral("unknown exception"));
    }
}

}  // namespace engine
