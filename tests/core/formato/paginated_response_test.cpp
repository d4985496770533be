/*
 * Checks how a page of results is built, from JSON or directly. fromJson passes the elements of
 * data through a factory given by the caller and reads the page numbers, and one bad value makes
 * the whole page fail with FormatoInvalido. The failure cases start from the same well-formed page
 * and change one thing in it, so each has a single cause.
 */
#include "core/formato/paginated_response.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    qint64 id;
    QString nombre;
    // The factory does not know the item's position, so the data[2] in a message such as
    // "data[2].nombre: falta la clave" has to be added by the page reader.
    static Item fromJson(const Json& j) { return {leer::entero(j, "id"), leer::texto(j, "nombre")}; }
};

// The ids are out of order (3, 1, 2), so a reader that sorted them would be caught. Each call
// parses a new value, which the caller may change freely.
Json pagina() {
    return Json::parse(R"({
        "data": [{"id": 3, "nombre": "Collar"}, {"id": 1, "nombre": "Alimento"}, {"id": 2, "nombre": "Pipeta"}],
        "current_page": 2, "last_page": 5, "total": 13, "per_page": 3
    })");
}

TEST(PaginatedResponse, LeeItemsEnOrdenYLasPaginas) {
    const auto p = PaginatedResponse<Item>::fromJson(pagina(), &Item::fromJson);
    ASSERT_EQ(p.data().size(), 3);
    EXPECT_EQ(p.data()[0].id, 3);
    EXPECT_EQ(p.data()[1].nombre, QStringLiteral("Alimento"));
    EXPECT_EQ(p.data()[2].id, 2);
    EXPECT_EQ(p.currentPage(), 2);
    EXPECT_EQ(p.lastPage(), 5);

    Json vacia = pagina();
    vacia["data"] = Json::array();
    EXPECT_TRUE(PaginatedResponse<Item>::fromJson(vacia, &Item::fromJson).data().isEmpty());
}

// A message starts with the path of the bad value; the root has no path, so the last row starts
// with the reason. 13.0 is refused although it is whole, because the JSON library keeps it as a
// floating-point number.
TEST(PaginatedResponse, UnaPaginaMalFormadaFallaEntera) {
    const struct {
        const char* caso;
        void (*cambiar)(Json&);
        const char* mensaje;
    } casos[] = {
        {"sin total", [](Json& j) { j.erase("total"); }, "total: falta la clave"},
        {"total como texto", [](Json& j) { j["total"] = "13"; }, "total: se esperaba un número entero, llegó texto"},
        {"total nulo", [](Json& j) { j["total"] = nullptr; }, "total: se esperaba un número entero, llegó null"},
        {"total decimal", [](Json& j) { j["total"] = 13.0; },
         "total: se esperaba un número entero, llegó un número con decimales"},
        {"sin data", [](Json& j) { j.erase("data"); }, "data: falta la clave"},
        {"data objeto", [](Json& j) { j["data"] = Json::object(); }, "data: se esperaba una lista, llegó un objeto"},
        {"elemento que no es objeto", [](Json& j) { j["data"][1] = "Alimento"; },
         "data[1]: se esperaba un objeto, llegó texto"},
        {"la fábrica falla en el elemento 2", [](Json& j) { j["data"][2].erase("nombre"); },
         "data[2].nombre: falta la clave"},
        {"current_page texto", [](Json& j) { j["current_page"] = "2"; },
         "current_page: se esperaba un número entero, llegó texto"},
        {"sin last_page", [](Json& j) { j.erase("last_page"); }, "last_page: falta la clave"},
        {"no es un objeto", [](Json& j) { j = Json::array(); }, "se esperaba un objeto, llegó una lista"},
    };
    for (const auto& caso : casos) {
        Json j = pagina();
        caso.cambiar(j);
        try {
            (void)PaginatedResponse<Item>::fromJson(j, &Item::fromJson);
            ADD_FAILURE() << caso.caso << ": debía fallar";
        } catch (const FormatoInvalido& e) {
            EXPECT_STREQ(e.what(), caso.mensaje) << caso.caso;
        }
    }
}

TEST(PaginatedResponse, SeArmaDirectamente) {
    const PaginatedResponse<Item> p({{1, QStringLiteral("Collar")}}, 1, 1);
    EXPECT_EQ(p.data().size(), 1);
    EXPECT_EQ(p.currentPage(), 1);
    EXPECT_EQ(p.lastPage(), 1);
    const PaginatedResponse<Item> vacia;
    EXPECT_TRUE(vacia.data().isEmpty());
    // With no arguments the last page is 1 and not 0, even though there are no items.
    EXPECT_EQ(vacia.lastPage(), 1);
}

}  // namespace
