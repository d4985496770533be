#pragma once
// One slot of a value set: absent (not written), or present holding a value or null.

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <typename T>
class Value {
public:
    // Absent.
    constexpr Value() noexcept = default;
    // Present with a value.
    Value(const T& value) : m_present(true), m_value(value) {}
    Value(T&& value) : m_present(true), m_value(std::move(value)) {}
    template <typename U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, Value> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>) Value(U&& value)
        : m_present(true), m_value(T(std::forward<U>(value))) {}
    // Present holding null.
    Value(std::nullopt_t) : m_present(true) {}
    // Present holding the optional's value, or null when it is empty.
    Value(const std::optional<T>& value) : m_present(true), m_value(value) {}
    Value(std::optional<T>&& value) : m_present(true), m_value(std::move(value)) {}

    static Value absent() { return Value(); }
    static Value null() { return Value(std::nullopt); }

    bool present() const { return m_present; }
    // Present and null.
    bool isNull() const { return m_present && !m_value.has_value(); }
    // Present with a value.
    bool hasValue() const { return m_present && m_value.has_value(); }
    const T& value() const {
        if (!hasValue()) throw std::logic_error("Value sin valor");
        return *m_value;
    }
    // The held value; empty when absent or null.
    const std::optional<T>& toOptional() const { return m_value; }

    bool operator==(const Value&) const = default;

private:
    bool m_present = false;
    std::optional<T> m_value;
};
