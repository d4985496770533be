/*
 * Checks the system clock against the real current time, and a fake clock that tests set and
 * advance by hand. Both give one instant in UTC and in local time.
 */
#include "core/platform/clock.h"
#include "core/platform/fakes/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(ClockTest, TheSystemClockGivesTheCurrentInstantInUtcAndInTheLocalZone) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime utc = SystemClock::instance().nowUtc();
    const QDateTime local = SystemClock::instance().nowLocal();
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_GE(utc, before);
    // QDateTime compares instants, not wall-clock figures, so this holds in any zone.
    EXPECT_GE(local, utc);
}

TEST(ClockTest, AFakeClockStaysWhereItIsSetAndMovesWhenAdvanced) {
    using namespace std::chrono_literals;
    // 23:30 of the 31st in Argentina is 02:30 of the 1st in UTC: the local day differs.
    FakeClock clock(QDateTime(QDate(2025, 1, 1), QTime(2, 30), Qt::UTC));
    EXPECT_EQ(clock.nowUtc(), clock.nowUtc());
    EXPECT_EQ(clock.nowLocal().date(), QDate(2024, 12, 31));
    EXPECT_EQ(clock.nowLocal().time(), QTime(23, 30));

    // 02:30 plus 90 minutes is 04:00.
    clock.advance(90min);
    EXPECT_EQ(clock.nowUtc(), QDateTime(QDate(2025, 1, 1), QTime(4, 0), Qt::UTC));
    // Set with an offset of -3 hours, 09:00 is read back as 12:00 in UTC.
    clock.set(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::OffsetFromUTC, -3 * 3600));
    EXPECT_EQ(clock.nowUtc().time(), QTime(12, 0));
    EXPECT_EQ(clock.nowUtc().timeSpec(), Qt::UTC);
}

}  // namespace
