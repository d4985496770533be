#pragma once
// Test double of TimerSource: time moves only when the test calls avanzar, which fires every timer that
// falls due on the way, in time order, at its own instant (a given FakeClock moves along with it).
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/timers.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class FakeTimerSource : public TimerSource {
public:
    explicit FakeTimerSource(FakeClock* clock = nullptr) : m_clock(clock) {}

    TimerHandle singleShot(std::chrono::milliseconds after, std::function<void()> f) override {
        return add(after, std::chrono::milliseconds(0), std::move(f));
    }
    TimerHandle periodic(std::chrono::milliseconds every, std::function<void()> f) override {
        // A 0 ms period would never let time pass.
        return add(every, std::max(every, std::chrono::milliseconds(1)), std::move(f));
    }

    // Moves time forward by `by`, firing what falls due (periodic timers as often as they fall due); a
    // timer started by a callback fires in the same call when it falls due within it.
    void avanzar(std::chrono::milliseconds by) {
        const auto until = m_now + std::max(by, std::chrono::milliseconds(0));
        while (auto next = nextDue(until)) {
            moveTo(next->due);
            std::function<void()> f;
            if (next->every.count() == 0) {
                f = std::exchange(next->f, {});
                next->done = true;
            } else {
                f = next->f;
                next->due += next->every;
            }
            if (f) f();
        }
        moveTo(until);
        std::erase_if(m_timers, [](const auto& t) { return t->done; });
    }

    std::chrono::milliseconds ahora() const { return m_now; }
    // Timers that have not fired (single-shot) or not been stopped.
    std::size_t pendientes() const {
        return static_cast<std::size_t>(
            std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->done; }));
    }

private:
    struct Timer {
        std::chrono::milliseconds due;
        std::chrono::milliseconds every;  // 0: single-shot
        quint64 order;
        std::function<void()> f;
        bool done = false;
    };

    TimerHandle add(std::chrono::milliseconds after, std::chrono::milliseconds every, std::function<void()> f) {
        auto t = std::make_shared<Timer>(
            Timer{m_now + std::max(after, std::chrono::milliseconds(0)), every, m_nextOrder++, std::move(f)});
        m_timers.push_back(t);
        return TimerHandle([weak = std::weak_ptr<Timer>(t)] {
            if (auto t = weak.lock()) {
                t->done = true;
                t->f = {};
            }
        });
    }

    // The earliest live timer due by `until` (the older first at the same instant).
    std::shared_ptr<Timer> nextDue(std::chrono::milliseconds until) const {
        std::shared_ptr<Timer> best;
        for (const auto& t : m_timers) {
            if (t->done || t->due > until) continue;
            if (!best || t->due < best->due || (t->due == best->due && t->order < best->order)) best = t;
        }
        return best;
    }

    void moveTo(std::chrono::milliseconds instant) {
        if (instant <= m_now) return;
        if (m_clock) m_clock->advance(instant - m_now);
        m_now = instant;
    }

    FakeClock* m_clock;
    std::chrono::milliseconds m_now{0};
    quint64 m_nextOrder = 0;
    std::vector<std::shared_ptr<Timer>> m_timers;
};
