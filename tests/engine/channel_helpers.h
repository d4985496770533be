/*
 * Turns an asynchronous channel call into a plain return value, and marks the test as failed when
 * no answer arrives.
 */
#pragma once
// Calls a channel and waits on the event loop for its answer.
#include "support/async_test.h"

#include <engine/platform_channel.h>

#include <gtest/gtest.h>

#include <optional>

namespace engine_testing {

inline engine::MethodResult callAndWait(const QString& channel, const QString& method, const QVariant& argument = {}) {
    std::optional<engine::MethodResult> result;
    engine::PlatformChannel(channel).invokeMethod(method, argument,
                                                  [&result](const engine::MethodResult& r) { result = r; });
    EXPECT_TRUE(testing_support::esperarHasta([&] { return result.has_value(); }))
        << "no answer from " << channel.toStdString() << " " << method.toStdString();
    // After a timeout the caller gets an error result instead of an empty optional, so its own
    // checks can still run.
    return result.value_or(engine::MethodResult::error(QStringLiteral("test_no_answer")));
}

}  // namespace engine_testing
