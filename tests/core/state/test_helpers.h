#pragma once
// Test helpers of the state container: tasks completed on command (Gate) and readable QString values.
#include <QString>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <cstddef>
#include <exception>
#include <ostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T>
class Gate {
public:
    // A task that waits for open(i, value) or fail(i, error), i being its order of creation.
    QCoro::Task<T> wait() {
        auto slot = std::make_shared<Slot>();
        m_slots.push_back(slot);
        Awaiter awaiter{slot};  // named: GCC 12 destroys a braced temporary awaiter twice
        co_await awaiter;
        if (slot->error) std::rethrow_exception(slot->error);
        co_return std::move(*slot->value);
    }
    std::size_t size() const { return m_slots.size(); }
    void open(std::size_t i, T value) {
        auto slot = m_slots.at(i);
        slot->value.emplace(std::move(value));
        resume(slot);
    }
    void fail(std::size_t i, const std::string& message) {
        auto slot = m_slots.at(i);
        slot->error = std::make_exception_ptr(std::runtime_error(message));
        resume(slot);
    }

private:
    struct Slot {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };
    struct Awaiter {
        std::shared_ptr<Slot> slot;
        bool await_ready() const noexcept { return slot->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { slot->handle = h; }
        void await_resume() const noexcept {}
    };
    static void resume(const std::shared_ptr<Slot>& slot) {
        slot->done = true;
        if (auto h = std::exchange(slot->handle, nullptr)) h.resume();
    }
    std::vector<std::shared_ptr<Slot>> m_slots;
};

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
