#pragma once
// Timers, injectable: every timer of the application comes from a TimerSource so that tests move time by
// hand (FakeTimerSource::avanzar) instead of waiting. Take a TimerSource& (default
// SystemTimerSource::instance()) and keep the handle as a member; it stops the timer when it goes:
//   m_oculta = timers.singleShot(4s, [this] { ocultar(); });   // also periodic(1s, f); m_oculta.cancel()
//   co_await timers.esperar(500ms);
// Header only: modules that do not link core/platform (the state container) use it too.
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <utility>

// Owns one running timer: destroying it, assigning over it or cancel() stops it, and its callback is never
// called after that. Empty when default-made.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::function<void()> stop) : m_stop(std::move(stop)) {}
    TimerHandle(TimerHandle&& other) noexcept : m_stop(std::exchange(other.m_stop, {})) {}
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            m_stop = std::exchange(other.m_stop, {});
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel() {
        if (auto stop = std::exchange(m_stop, {})) stop();
    }
    // Whether it still holds a timer (a fired single-shot one is still held until cancelled).
    bool holds() const { return static_cast<bool>(m_stop); }

private:
    std::function<void()> m_stop;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Calls f once after `after` (0: on a later event-loop turn).
    [[nodiscard]] virtual TimerHandle singleShot(std::chrono::milliseconds after, std::function<void()> f) = 0;
    // Calls f every `every` until the handle stops it.
    [[nodiscard]] virtual TimerHandle periodic(std::chrono::milliseconds every, std::function<void()> f) = 0;

    // Resumes the awaiting coroutine after `after`.
    QCoro::Task<void> esperar(std::chrono::milliseconds after) {
        Espera espera{*this, after, {}};  // named: GCC 12 destroys a braced temporary awaiter twice
        co_await espera;
    }

private:
    struct Espera {
        TimerSource& source;
        std::chrono::milliseconds after;
        TimerHandle timer;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) {
            timer = source.singleShot(after, [h] { h.resume(); });
        }
        void await_resume() const noexcept {}
    };
};

// Over QTimer, on the thread that starts the timer.
class SystemTimerSource : public TimerSource {
public:
    TimerHandle singleShot(std::chrono::milliseconds after, std::function<void()> f) override {
        return start(after, true, std::move(f));
    }
    TimerHandle periodic(std::chrono::milliseconds every, std::function<void()> f) override {
        return start(every, false, std::move(f));
    }

    // One shared instance for code that has no timer source of its own injected.
    static TimerSource& instance() {
        static SystemTimerSource source;
        return source;
    }

private:
    struct Running : QTimer {
        std::function<void()> f;
        bool firing = false;
    };

    static TimerHandle start(std::chrono::milliseconds after, bool once, std::function<void()> f) {
        auto* t = new Running;
        t->f = std::move(f);
        t->setSingleShot(once);
        QObject::connect(t, &QTimer::timeout, t, [t, once] {
            // The callback may stop this very timer: it runs from a copy, and the timer is then only
            // scheduled for deletion.
            auto f = once ? std::exchange(t->f, {}) : t->f;
            t->firing = true;
            if (f) f();
            t->firing = false;
        });
        t->start(std::max(after, std::chrono::milliseconds(0)));
        return TimerHandle([t] {
            t->stop();
            t->f = {};
            if (t->firing)
                t->deleteLater();
            else
                delete t;
        });
    }
};
