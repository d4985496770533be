#pragma once
// Messages between the application and the native plug-ins: a method name and a QVariant argument,
// answered later on the event loop with a MethodResult.
#include "engine/export.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace engine {

struct MethodCall {
    QString method;
    QVariant argument;
};

// The answer to one call: a value, an error (code, message, details) or "not implemented".
class ENGINE_EXPORT MethodResult {
public:
    enum class Kind { Success, Error, NotImplemented };

    // Code carried by every "not implemented" answer, also when no handler is registered.
    static constexpr const char* kMissingPlugin = "MissingPluginException";

    static MethodResult success(const QVariant& value = {});
    static MethodResult error(const QString& code, const QString& message = {}, const QVariant& details = {});
    static MethodResult notImplemented(const QString& message = {});

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isError() const { return m_kind == Kind::Error; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }

    const QVariant& value() const { return m_value; }    // success only
    const QString& errorCode() const { return m_code; }  // error and not implemented
    const QString& errorMessage() const { return m_message; }
    const QVariant& errorDetails() const { return m_details; }

private:
    MethodResult() = default;
    Kind m_kind = Kind::Success;
    QVariant m_value;
    QString m_code;
    QString m_message;
    QVariant m_details;
};

namespace detail {
struct ReplyState;
}

// Given to a handler with each call. Answer once, now or later; copies share the answer.
// A call whose every copy of the reply is dropped unanswered is answered with the error "NoReply",
// so that the caller never waits for ever.
class ENGINE_EXPORT MethodReply {
public:
    void success(const QVariant& value = {}) const;
    void error(const QString& code, const QString& message = {}, const QVariant& details = {}) const;
    void notImplemented() const;
    void send(const MethodResult& result) const;  // a second answer is ignored (with a warning)
    bool isAnswered() const;

private:
    friend class BinaryMessenger;
    explicit MethodReply(std::shared_ptr<detail::ReplyState> state);
    std::shared_ptr<detail::ReplyState> m_state;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodReply reply)>;
using ResultCallback = std::function<void(const MethodResult& result)>;
using EventListener = std::function<void(const QVariant& event)>;

}  // namespace engine
