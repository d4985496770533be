// refresh recomputes now; for asynchronous kinds it can be awaited until the new value settles.
#include "core/state/state.h"
#include "test_helpers.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::esperar;

// Recomputes providers on demand: refresh gives a plain provider's new value directly, and for a
// future provider it returns a task to await. In the asynchronous tests each evaluation takes the
// next wait of a Gate, so a test decides which one finishes and when.
TEST(Refresh, APlainProviderIsRecomputedAtOnce) {
    int builds = 0;
    const auto p = Provider<int>([&](Ref&) { return ++builds; });
    ProviderContainer c;
    EXPECT_EQ(c.read(p), 1);
    EXPECT_EQ(c.refresh(p), 2);
    EXPECT_EQ(c.read(p), 2);
}

class RefreshFuture : public ::testing::Test {
protected:
    Gate<int> gate;
    const FutureProvider<int> p{[this](Ref&) { return gate.wait(); }};
    // With retries off, a failure settles the refresh at once and no extra evaluation shifts the
    // numbering of the waits.
    ProviderContainer c{ProviderContainerOptions{.retries = false}};
};

TEST_F(RefreshFuture, CompletesWithTheNewValueAndKeepsTheOldOneMeanwhile) {
    EXPECT_TRUE(c.read(p).isLoading());
    gate.open(0, 1);
    auto tarea = c.refresh(p);
    // Wait 1 is still closed, so the provider is loading but keeps the 1 from the first
    // evaluation.
    const auto& durante = c.read(p);
    EXPECT_TRUE(durante.isRefreshing());
    EXPECT_EQ(durante.value(), 1);
    gate.open(1, 2);
    EXPECT_EQ(esperar(std::move(tarea)), 2);
    EXPECT_EQ(c.read(p).value(), 2);
}

TEST_F(RefreshFuture, AFailedRefreshThrowsAndTheOldValueStays) {
    c.read(p);
    gate.open(0, 1);
    auto tarea = c.refresh(p);
    gate.fail(1, "sin red");
    EXPECT_THROW(esperar(std::move(tarea)), std::runtime_error);
    // The error does not erase the earlier result: this value holds both the message and the old
    // 1.
    const auto& v = c.read(p);
    EXPECT_TRUE(v.hasError());
    EXPECT_EQ(v.errorText(), "sin red");
    EXPECT_EQ(v.value(), 1);
}

TEST_F(RefreshFuture, TheFutureOfAProviderIsItsNextSettledValue) {
    auto primera = c.read(p.future());
    // Both futures share the evaluation already pending, so opening wait 0 alone settles the two
    // of them.
    auto segunda = c.read(p.future());
    gate.open(0, 5);
    EXPECT_EQ(esperar(std::move(primera)), 5);
    EXPECT_EQ(esperar(std::move(segunda)), 5);
    EXPECT_EQ(esperar(c.read(p.future())), 5);  // settled already: at once
}

TEST_F(RefreshFuture, ARefreshSupersededByAnotherWaitsForTheNewest) {
    c.read(p);
    // This refresh starts evaluation 1 and the next one starts evaluation 2. Its task is not tied
    // to its own evaluation, so it too yields 3.
    auto tarea = c.refresh(p);
    auto otra = c.refresh(p);
    gate.open(0, 1);  // dropped: two newer evaluations exist
    gate.open(1, 2);  // dropped too
    gate.open(2, 3);
    EXPECT_EQ(esperar(std::move(tarea)), 3);
    EXPECT_EQ(esperar(std::move(otra)), 3);
}

TEST(Refresh, AwaitingAProviderThatIsDisposedThrows) {
    Gate<int> gate;
    const auto p = FutureProvider<int>([&](Ref&) { return gate.wait(); });
    auto c = std::make_unique<ProviderContainer>();
    auto tarea = c->read(p.future());
    // The task is still pending when its provider goes away; it must end with an exception rather
    // than wait forever.
    c.reset();
    EXPECT_THROW(esperar(std::move(tarea)), ProviderDisposedError);
    gate.open(0, 1);  // the computation ends too, to nobody
}

}  // namespace
