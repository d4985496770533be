#pragma once
// The time, injectable: code that reads the time takes a Clock so that tests can fix it.
#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime nowUtc() const = 0;
    // The same instant in the machine's time zone.
    virtual QDateTime nowLocal() const { return nowUtc().toLocalTime(); }
};

class SystemClock : public Clock {
public:
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }

    // One shared instance for code that has no clock of its own injected.
    static Clock& instance();
};
