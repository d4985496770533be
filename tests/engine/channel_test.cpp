/*
 * Fixes the behaviour that callers of method and event channels rely on: delivery through the
 * event loop, one answer per call, and an error when a handler gives none. The tests register a
 * handler or listener, make a call, and turn the loop until the outcome arrives. The state they
 * watch lives in local variables captured by reference, so handlers are removed, or their owners
 * destroyed, before those variables go.
 */
#include "channel_helpers.h"

#include <engine/binary_messenger.h>
#include <engine/platform_channel.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

using engine::EventChannel;
using engine::MethodCall;
using engine::MethodReply;
using engine::MethodResult;
using engine::PlatformChannel;
using engine_testing::callAndWait;
using testing_support::esperarHasta;
using testing_support::procesarEventos;

namespace {

// Every test uses its own channel names: the messenger is shared by the whole process.
class ChannelTest : public ::testing::Test {
protected:
    // Built from the running test, so it works only while one runs: "drop" in
    // ADroppedOrThrowingHandlerStillAnswers gives
    // "test/ADroppedOrThrowingHandlerStillAnswers/drop".
    QString name(const char* suffix) const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("test/%1/%2").arg(QString::fromLatin1(info->name()), QString::fromLatin1(suffix));
    }
    // Runs deliveries still queued, so they do not spill into the next test.
    void TearDown() override { procesarEventos(); }
};

TEST_F(ChannelTest, TheHandlerAndTheAnswerRunLaterOnTheEventLoop) {
    PlatformChannel channel(name("c"));
    std::optional<MethodCall> seen;
    channel.setMethodCallHandler([&seen](const MethodCall& call, MethodReply reply) {
        seen = call;
        reply.success(call.argument.toInt() * 2);  // answered at once
    });

    std::optional<MethodResult> result;
    channel.invokeMethod(QStringLiteral("double"), 21, [&result](const MethodResult& r) { result = r; });
    // The handler answers at once, yet nothing may have happened here: the call itself waits for
    // the loop, so invokeMethod never calls back into its caller.
    EXPECT_FALSE(seen.has_value());
    EXPECT_FALSE(result.has_value());

    ASSERT_TRUE(esperarHasta([&] { return result.has_value(); }));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->method, QStringLiteral("double"));
    EXPECT_EQ(seen->argument.toInt(), 21);
    EXPECT_TRUE(result->isSuccess());
    EXPECT_EQ(result->value().toInt(), 42);
    // The handler holds a reference to seen, which ends with this test, while the registration
    // would outlive it.
    channel.setMethodCallHandler(nullptr);
}

TEST_F(ChannelTest, WithoutAHandlerTheCallIsNotImplemented) {
    const MethodResult result = callAndWait(name("none"), QStringLiteral("anything"));
    EXPECT_TRUE(result.isNotImplemented());
    // The message must name the method called, so that a missing handler can be traced from the
    // error alone.
    EXPECT_EQ(result.errorCode(), QStringLiteral("MissingPluginException"));
    EXPECT_TRUE(result.errorMessage().contains(QStringLiteral("anything")));
}

TEST_F(ChannelTest, AFakeReplacesTheHandlerAndAnEmptyHandlerRemovesIt) {
    PlatformChannel channel(name("c"));
    channel.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(QStringLiteral("real")); });
    // Registering again on the same name replaces the handler without removing it first, which is
    // how a test puts a fake in place of the real one.
    channel.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(QStringLiteral("fake")); });
    EXPECT_EQ(callAndWait(channel.name(), QStringLiteral("m")).value().toString(), QStringLiteral("fake"));

    channel.setMethodCallHandler(nullptr);
    // Looks at the registry itself; the call below then shows the same from the caller's side.
    EXPECT_FALSE(engine::BinaryMessenger::instance().hasMethodCallHandler(channel.name()));
    EXPECT_TRUE(callAndWait(channel.name(), QStringLiteral("m")).isNotImplemented());
}

TEST_F(ChannelTest, AHandlerRemovedBeforeTheCallIsDeliveredDoesNotAnswerIt) {
    PlatformChannel channel(name("c"));
    bool called = false;
    channel.setMethodCallHandler([&called](const MethodCall&, MethodReply reply) {
        called = true;
        reply.success();
    });
    std::optional<MethodResult> result;
    channel.invokeMethod(QStringLiteral("m"), {}, [&result](const MethodResult& r) { result = r; });
    // The call is already queued but not delivered. The handler is looked up on delivery, so
    // removing it now leaves the call with none.
    channel.setMethodCallHandler(nullptr);
    ASSERT_TRUE(esperarHasta([&] { return result.has_value(); }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(result->isNotImplemented());
}

TEST_F(ChannelTest, AnOwnersDestructionRemovesOnlyItsOwnHandler) {
    PlatformChannel channel(name("c"));
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    // The last argument is the owner: the registration lasts no longer than that object.
    channel.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(1); }, first.get());
    channel.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(2); }, second.get());

    // If removal went by channel name alone, this would take away the second owner's handler and
    // the call below would not answer 2.
    first.reset();  // its handler was already replaced
    EXPECT_EQ(callAndWait(channel.name(), QStringLiteral("m")).value().toInt(), 2);
    second.reset();
    EXPECT_TRUE(callAndWait(channel.name(), QStringLiteral("m")).isNotImplemented());
}

TEST_F(ChannelTest, AnswersLaterOnceAndErrorsCarryCodeMessageAndDetails) {
    PlatformChannel channel(name("c"));
    channel.setMethodCallHandler([](const MethodCall&, MethodReply reply) {
        // The timer's copy of reply keeps the call open after the handler has returned; without a
        // copy held somewhere the call would end as NoReply.
        QTimer::singleShot(5, [reply] {
            reply.error(QStringLiteral("busy"), QStringLiteral("printer busy"), QVariantMap{{QStringLiteral("n"), 3}});
            reply.success(QStringLiteral("too late"));  // ignored
        });
    });
    int answers = 0;
    std::optional<MethodResult> result;
    channel.invokeMethod(QStringLiteral("m"), {}, [&](const MethodResult& r) {
        ++answers;
        result = r;
    });
    ASSERT_TRUE(esperarHasta([&] { return result.has_value(); }));
    // Turns the loop again after the first answer, to give a second one time to show up in the
    // counter.
    procesarEventos(20);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(result->isError());
    EXPECT_EQ(result->errorCode(), QStringLiteral("busy"));
    EXPECT_EQ(result->errorMessage(), QStringLiteral("printer busy"));
    EXPECT_EQ(result->errorDetails().toMap().value(QStringLiteral("n")).toInt(), 3);
    channel.setMethodCallHandler(nullptr);
}

TEST_F(ChannelTest, ADroppedOrThrowingHandlerStillAnswers) {
    PlatformChannel dropping(name("drop"));
    // The reply is destroyed unused when the handler returns, and that is what produces the
    // NoReply error, so a caller is not left waiting.
    dropping.setMethodCallHandler([](const MethodCall&, MethodReply) {});
    const MethodResult dropped = callAndWait(dropping.name(), QStringLiteral("m"));
    EXPECT_TRUE(dropped.isError());
    EXPECT_EQ(dropped.errorCode(), QStringLiteral("NoReply"));

    PlatformChannel throwing(name("throw"));
    // The exception must not escape into the event loop; its what() text becomes the error
    // message.
    throwing.setMethodCallHandler([](const MethodCall&, MethodReply) -> void { throw std::runtime_error("boom"); });
    const MethodResult thrown = callAndWait(throwing.name(), QStringLiteral("m"));
    EXPECT_TRUE(thrown.isError());
    EXPECT_EQ(thrown.errorCode(), QStringLiteral("HandlerException"));
    EXPECT_EQ(thrown.errorMessage(), QStringLiteral("boom"));

    dropping.setMethodCallHandler(nullptr);
    throwing.setMethodCallHandler(nullptr);
}

TEST_F(ChannelTest, TheAnswerIsDroppedOnceTheContextIsGone) {
    PlatformChannel channel(name("c"));
    bool answered = false;
    channel.setMethodCallHandler([&answered](const MethodCall&, MethodReply reply) {
        answered = true;
        reply.success();
    });
    bool delivered = false;
    auto context = std::make_unique<QObject>();
    channel.invokeMethod(
        QStringLiteral("m"), {}, [&delivered](const MethodResult&) { delivered = true; }, context.get());
    // Destroyed after the call was made but before the loop delivers it. The handler still runs,
    // so answered turns true; only the callback tied to the context is held back.
    context.reset();
    ASSERT_TRUE(esperarHasta([&] { return answered; }));
    // A wrongly delivered answer could come after the handler has run, so the loop turns once more
    // before the check.
    procesarEventos(20);
    EXPECT_FALSE(delivered);
    channel.setMethodCallHandler(nullptr);
}

TEST_F(ChannelTest, EventsReachEveryListenerInOrderUntilItsContextGoes) {
    EventChannel events(name("events"));
    QObject first;
    auto second = std::make_unique<QObject>();
    QVariantList a, b;
    // Each listener is bound to a context object, and its subscription ends with that object.
    events.listen(&first, [&a](const QVariant& e) { a << e; });
    events.listen(second.get(), [&b](const QVariant& e) { b << e; });

    events.send(QStringList{QStringLiteral("wifi")});
    events.send(QStringList{QStringLiteral("none")});
    // send only queues the event, so neither listener has seen anything yet.
    EXPECT_TRUE(a.isEmpty());  // delivered on the event loop
    ASSERT_TRUE(esperarHasta([&] { return a.size() == 2 && b.size() == 2; }));
    EXPECT_EQ(a.at(0).toStringList(), QStringList{QStringLiteral("wifi")});
    EXPECT_EQ(a.at(1).toStringList(), QStringList{QStringLiteral("none")});

    second.reset();
    events.send(QStringList{QStringLiteral("ethernet")});
    // The third event reaching a shows that the delivery took place; b staying at 2 then means its
    // listener left with its context, not that the event is still on its way.
    ASSERT_TRUE(esperarHasta([&] { return a.size() == 3; }));
    EXPECT_EQ(b.size(), 2);
}

}  // namespace
