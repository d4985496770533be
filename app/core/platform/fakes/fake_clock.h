#pragma once
// Test double of Clock: a fixed instant that the test sets or moves forward.
#include "core/platform/clock.h"

#include <chrono>

class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime utc = QDateTime(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC)) { set(utc); }

    QDateTime nowUtc() const override { return m_now; }

    void set(const QDateTime& instant) { m_now = instant.toUTC(); }
    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }

private:
    QDateTime m_now;
};
