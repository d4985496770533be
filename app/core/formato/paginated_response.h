#pragma once
// The backend's list envelope: one page of items and its page numbers.
#include "core/json/json.h"
#include "core/json/lectura.h"

#include <QList>

#include <functional>
#include <type_traits>
#include <utility>

template <typename T>
class PaginatedResponse {
public:
    // An empty single page.
    PaginatedResponse() = default;
    PaginatedResponse(QList<T> data, qint64 currentPage, qint64 lastPage)
        : m_data(std::move(data)), m_currentPage(currentPage), m_lastPage(lastPage) {}

    const QList<T>& data() const noexcept { return m_data; }
    qint64 currentPage() const noexcept { return m_currentPage; }
    qint64 lastPage() const noexcept { return m_lastPage; }

    // Strict: "data" a list of objects, each made into an item by `fabrica` (const Json& -> T) in order;
    // "current_page", "last_page" and "total" integers ("total" is checked and dropped). Any of them missing
    // or of another type, or `fabrica` failing on any element, throws FormatoInvalido.
    template <typename Fabrica>
    static PaginatedResponse fromJson(const Json& json, Fabrica&& fabrica) {
        static_assert(std::is_convertible_v<std::invoke_result_t<Fabrica&, const Json&>, T>,
                      "the factory must make a T from a JSON object");
        const Json& obj = leer::objeto(json);
        QList<T> items = leer::lista(
            obj, "data", [&](const Json& elemento) -> T { return std::invoke(fabrica, leer::objeto(elemento)); });
        const qint64 actual = leer::entero(obj, "current_page");
        const qint64 ultima = leer::entero(obj, "last_page");
        (void)leer::entero(obj, "total");
        return PaginatedResponse(std::move(items), actual, ultima);
    }

private:
    QList<T> m_data;
    qint64 m_currentPage = 1;
    qint64 m_lastPage = 1;
};
