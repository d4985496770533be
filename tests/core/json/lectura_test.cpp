/*
 * Checks the `leer::` readers, which take typed values out of JSON by key, and pins the exact text
 * of the FormatoInvalido they throw when a value does not fit. The scalar tests read one shared
 * record, `registro`, and hand each failing call to `fallo`, which turns the exception into a
 * string to compare. Later tests nest readers as callbacks, so the path in the message grows
 * outwards by one key or index per level. The last two cover the exception class by itself and the
 * conversions between QString and JSON.
 */
#include "core/json/lectura.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// Runs `leer` and gives the text of the FormatoInvalido it throws ("" when it does not throw).
std::string fallo(const std::function<void()>& leer) {
    // Only FormatoInvalido is caught. An exception of another type escapes and fails the test, so
    // comparing the text also checks the type.
    try {
        leer();
    } catch (const FormatoInvalido& e) {
        return e.what();
    }
    return {};
}

// `grande` is the largest qint64 and `demasiado` is exactly one more, so the two sit on either
// side of the range limit. The record has static storage, which is why the lambdas below can use
// it with an empty capture list.
const Json registro = Json::parse(R"({
    "nombre": "Ñandú", "nulo": null, "entero": -42, "grande": 9223372036854775807,
    "demasiado": 9223372036854775808, "decimal": 12.9, "negativo": -12.9, "uno_punto_cero": 1.0,
    "texto_numero": "1", "verdad": true, "cero": 0, "objeto": {"id": 7}, "lista": [1, 2, 3]
})");

TEST(LecturaJson, TextoRequeridoYOpcional) {
    EXPECT_EQ(leer::texto(registro, "nombre"), QStringLiteral("Ñandú"));
    EXPECT_EQ(fallo([] { leer::texto(registro, "falta"); }), "falta: falta la clave");
    EXPECT_EQ(fallo([] { leer::texto(registro, "nulo"); }), "nulo: se esperaba texto, llegó null");
    EXPECT_EQ(fallo([] { leer::texto(registro, "entero"); }), "entero: se esperaba texto, llegó un número entero");

    // A missing key and a null value count as the same absence here, while the strict reader above
    // gives each its own message.
    EXPECT_EQ(leer::textoOpcional(registro, "falta"), std::nullopt);
    EXPECT_EQ(leer::textoOpcional(registro, "nulo"), std::nullopt);
    EXPECT_EQ(leer::texto(registro, "nulo", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(leer::texto(registro, "falta", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(leer::texto(registro, "nombre", QStringLiteral("x")), QStringLiteral("Ñandú"));
    // Optional does not mean lenient: a present value of another type still fails.
    EXPECT_EQ(fallo([] { leer::textoOpcional(registro, "verdad"); }), "verdad: se esperaba texto, llegó un booleano");
    // The default stands in for absence only; an object under the key is still reported, even
    // though a default was given.
    EXPECT_EQ(fallo([] { leer::texto(registro, "objeto", QString()); }), "objeto: se esperaba texto, llegó un objeto");
}

TEST(LecturaJson, EnteroSoloAceptaLiteralesEnteros) {
    EXPECT_EQ(leer::entero(registro, "entero"), -42);
    EXPECT_EQ(leer::entero(registro, "grande"), std::numeric_limits<qint64>::max());
    // 1.0 is a whole number, but it is refused because the literal has a decimal point: the kind
    // of the stored value decides, not its amount.
    EXPECT_EQ(fallo([] { leer::entero(registro, "uno_punto_cero"); }),
              "uno_punto_cero: se esperaba un número entero, llegó un número con decimales");
    EXPECT_EQ(fallo([] { leer::entero(registro, "texto_numero"); }),
              "texto_numero: se esperaba un número entero, llegó texto");
    EXPECT_EQ(fallo([] { leer::entero(registro, "verdad"); }),
              "verdad: se esperaba un número entero, llegó un booleano");
    // The literal is an integer, so the complaint is about its range and not about its type.
    EXPECT_EQ(fallo([] { leer::entero(registro, "demasiado"); }), "demasiado: número entero fuera de rango");
    EXPECT_EQ(leer::enteroOpcional(registro, "nulo"), std::nullopt);
    EXPECT_EQ(leer::entero(registro, "falta", 5), 5);
    EXPECT_FALSE(fallo([] { leer::enteroOpcional(registro, "decimal"); }).empty());
}

TEST(LecturaJson, EnteroTruncadoCortaHaciaCero) {
    // 12.9 gives 12 and -12.9 gives -12; rounding down would give -13 for the second.
    EXPECT_EQ(leer::enteroTruncado(registro, "decimal"), 12);
    EXPECT_EQ(leer::enteroTruncado(registro, "negativo"), -12);
    EXPECT_EQ(leer::enteroTruncado(registro, "entero"), -42);
    EXPECT_EQ(leer::enteroTruncado(registro, "uno_punto_cero"), 1);
    // An integer has to be read as an integer here: as a double, 9223372036854775807 rounds up to
    // 9223372036854775808, which no longer fits in a qint64.
    EXPECT_EQ(leer::enteroTruncado(registro, "grande"), std::numeric_limits<qint64>::max());
    // Without a key the reader takes the value itself, and its errors then carry no "key: "
    // prefix, as the 1e19 case below shows.
    EXPECT_EQ(leer::enteroTruncado(Json::parse("-0.7")), 0);
    EXPECT_EQ(fallo([] { leer::enteroTruncado(registro, "texto_numero"); }),
              "texto_numero: se esperaba un número, llegó texto");
    // 1e19 is above the qint64 maximum of about 9.22e18. Converting such a double is undefined
    // behaviour in C++, so the range must be checked before the cast.
    EXPECT_EQ(fallo([] { leer::enteroTruncado(Json::parse("1e19")); }), "número fuera de rango");
    EXPECT_EQ(leer::enteroTruncado(registro, "nulo", 3), 3);
    EXPECT_EQ(leer::enteroTruncadoOpcional(registro, "falta"), std::nullopt);
}

TEST(LecturaJson, NumeroYBooleano) {
    EXPECT_DOUBLE_EQ(leer::numero(registro, "decimal"), 12.9);
    // Unlike `entero`, this reader takes both kinds of number and widens the integer; the text "1"
    // is still not converted.
    EXPECT_DOUBLE_EQ(leer::numero(registro, "entero"), -42.0);
    EXPECT_FALSE(fallo([] { leer::numero(registro, "texto_numero"); }).empty());
    EXPECT_DOUBLE_EQ(leer::numero(registro, "nulo", 21.0), 21.0);

    EXPECT_TRUE(leer::booleano(registro, "verdad"));
    // 0 and 1 are not booleans.
    EXPECT_EQ(fallo([] { leer::booleano(registro, "cero"); }), "cero: se esperaba un booleano, llegó un número entero");
    // The key is present with the wrong type, so the default `true` must not hide the error.
    EXPECT_EQ(fallo([] { leer::booleano(registro, "cero", true); }),
              "cero: se esperaba un booleano, llegó un número entero");
    EXPECT_TRUE(leer::booleano(registro, "falta", true));
    EXPECT_FALSE(leer::booleano(registro, "nulo", false));
    EXPECT_EQ(leer::booleanoOpcional(registro, "falta"), std::nullopt);
}

TEST(LecturaJson, LeerDeAlgoQueNoEsUnObjetoFalla) {
    // The container is checked before the key is looked up, so the message speaks of the value
    // itself and has no path. This also holds for the optional reader: a null container is an
    // error, not an absent field.
    EXPECT_EQ(fallo([] { leer::texto(Json::parse("[1]"), "nombre"); }), "se esperaba un objeto, llegó una lista");
    EXPECT_EQ(fallo([] { leer::textoOpcional(Json(), "nombre"); }), "se esperaba un objeto, llegó null");
    EXPECT_EQ(fallo([] { leer::objeto(Json("x")); }), "se esperaba un objeto, llegó texto");
}

// Stands for a typical record with its own reader. The braces evaluate the fields from left to
// right, so when both are wrong `articulo_id` is the one reported.
struct Linea {
    qint64 articulo;
    qint64 cantidad;
    static Linea fromJson(const Json& j) { return {leer::entero(j, "articulo_id"), leer::entero(j, "cantidad")}; }
};

TEST(LecturaJson, ObjetosAnidadosNombranLaRutaCompleta) {
    const Json venta = Json::parse(R"({
        "cliente": {"nombre": "Ana"},
        "items": [{"articulo_id": 1, "cantidad": 2}, {"articulo_id": 3, "cantidad": 1.5}]
    })");
    EXPECT_EQ(leer::objeto(venta, "cliente", [](const Json& c) { return leer::texto(c, "nombre"); }),
              QStringLiteral("Ana"));
    // The path is built from the inside out: `cantidad` fails on 1.5, the list adds the zero-based
    // index [1], and the key `items` goes in front.
    EXPECT_EQ(fallo([&] { leer::lista(venta, "items", &Linea::fromJson); }),
              "items[1].cantidad: se esperaba un número entero, llegó un número con decimales");
    EXPECT_EQ(fallo([&] { leer::objeto(venta, "cliente", [](const Json& c) { return leer::texto(c, "dni"); }); }),
              "cliente.dni: falta la clave");

    // Lists of lists keep indices together: "matriz[1][0]".
    const Json matriz = Json::parse(R"({"matriz": [[1], ["dos"]]})");
    // The inner `lista` has no key, so it adds only its own index [0]; the outer one then adds [1]
    // and `matriz`, with no dot before a bracket.
    EXPECT_EQ(fallo([&] {
                  leer::lista(matriz, "matriz", [](const Json& fila) {
                      return leer::lista(fila, [](const Json& v) { return leer::entero(v); });
                  });
              }),
              "matriz[1][0]: se esperaba un número entero, llegó texto");

    // A reader written directly against the JSON library still fails as FormatoInvalido, with its path.
    const Json rota = Json::parse(R"({"items": [{"x": 1}]})");
    const std::string texto =
        fallo([&] { leer::lista(rota, "items", [](const Json& e) { return e.at("id").get<int>(); }); });
    // Only the start of the text is compared, because what follows the path is not one of the
    // messages of `leer::`. `rfind` with position 0 is a "starts with" test.
    EXPECT_EQ(texto.rfind("items[0]: ", 0), 0u) << texto;
}

TEST(LecturaJson, ObjetoOpcionalEstrictoYObjetoSiHayTolerante) {
    const Json j = Json::parse(R"({"usuario": null, "comercio": "sin datos", "tenant": {"id": 4}, "lista": []})");
    const auto id = [](const Json& o) { return leer::entero(o, "id"); };
    EXPECT_EQ(leer::objetoOpcional(j, "usuario", id), std::nullopt);
    EXPECT_EQ(leer::objetoOpcional(j, "falta", id), std::nullopt);
    EXPECT_EQ(leer::objetoOpcional(j, "tenant", id), 4);
    EXPECT_EQ(fallo([&] { leer::objetoOpcional(j, "comercio", id); }), "comercio: se esperaba un objeto, llegó texto");
    // Without a reader the result is a pointer to the object, and null means absent.
    EXPECT_EQ(leer::objetoOpcional(j, "falta"), nullptr);
    ASSERT_NE(leer::objetoOpcional(j, "tenant"), nullptr);

    // Text and an empty list both count as "no object" here, where `objetoOpcional` throws for the
    // same `comercio`.
    EXPECT_EQ(leer::objetoSiHay(j, "comercio", id), std::nullopt);
    EXPECT_EQ(leer::objetoSiHay(j, "lista", id), std::nullopt);
    EXPECT_EQ(leer::objetoSiHay(j, "tenant", id), 4);
    // A present object is still read strictly.
    EXPECT_EQ(fallo([&] { leer::objetoSiHay(j, "tenant", [](const Json& o) { return leer::texto(o, "id"); }); }),
              "tenant.id: se esperaba texto, llegó un número entero");
}

TEST(LecturaJson, TextoOpcionalDeUnRegistroRelacionado) {
    const Json j = Json::parse(R"({"usuario": null, "vendedor": {"name": null}, "cliente": {"nombre": "Ana"},
                                   "proveedor": {}, "comercio": "sin datos", "tenant": {"nombre": 4}})");
    struct Caso {
        const char* registro;
        const char* clave;
        std::optional<QString> esperado;
    };
    // The value may be absent at either level: a null or missing record, or a null or missing
    // field inside a record that exists. All four give nullopt.
    for (const Caso& c : {Caso{"usuario", "name", std::nullopt}, Caso{"falta", "name", std::nullopt},
                          Caso{"vendedor", "name", std::nullopt}, Caso{"proveedor", "nombre", std::nullopt},
                          Caso{"cliente", "nombre", QStringLiteral("Ana")}})
        EXPECT_EQ(leer::textoOpcionalEn(j, c.registro, c.clave), c.esperado) << c.registro;
    // Both levels stay strict about type, and the path shows which one failed: it stops at
    // `comercio` when the record is wrong and goes on to `tenant.nombre` when the field is.
    EXPECT_EQ(fallo([&] { leer::textoOpcionalEn(j, "comercio", "nombre"); }),
              "comercio: se esperaba un objeto, llegó texto");
    EXPECT_EQ(fallo([&] { leer::textoOpcionalEn(j, "tenant", "nombre"); }),
              "tenant.nombre: se esperaba texto, llegó un número entero");
}

TEST(LecturaJson, ListaOpcionalDistingueAusenteDeVacia) {
    const Json j = Json::parse(R"({"vacia": [], "nula": null, "texto": "[]", "numeros": [3, 1, 2]})");
    const auto num = [](const Json& v) { return leer::entero(v); };
    EXPECT_EQ(leer::listaOpcional(j, "falta", num), std::nullopt);
    EXPECT_EQ(leer::listaOpcional(j, "nula", num), std::nullopt);
    // An assertion that stops the test, since the next line dereferences the optional.
    ASSERT_TRUE(leer::listaOpcional(j, "vacia", num).has_value());
    EXPECT_TRUE(leer::listaOpcional(j, "vacia", num)->isEmpty());
    EXPECT_EQ(leer::lista(j, "numeros", num), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(fallo([&] { leer::listaOpcional(j, "texto", num); }), "texto: se esperaba una lista, llegó texto");
    // The strict reader tells null from missing: null is a value of the wrong type, a missing key
    // is its own problem.
    EXPECT_EQ(fallo([&] { leer::lista(j, "nula", num); }), "nula: se esperaba una lista, llegó null");
    EXPECT_EQ(fallo([&] { leer::lista(j, "falta", num); }), "falta: falta la clave");
}

TEST(LecturaJson, FormatoInvalidoDetalla) {
    const FormatoInvalido simple("respuesta vacía");
    EXPECT_STREQ(simple.what(), "respuesta vacía");
    EXPECT_EQ(simple.dentroDe("data").ruta(), "data");
    EXPECT_STREQ(simple.dentroDe("data").what(), "data: respuesta vacía");
    // Each call wraps the path once more: `precio`, then `[2].precio`, then `items[2].precio`. The
    // problem text stays as it was, which the last check confirms.
    const FormatoInvalido anidado = FormatoInvalido("precio", "falta la clave").dentroDe("[2]").dentroDe("items");
    EXPECT_STREQ(anidado.what(), "items[2].precio: falta la clave");
    EXPECT_EQ(anidado.problema(), "falta la clave");
}

TEST(LecturaJson, QStringEntraYSaleDeJson) {
    Json cuerpo;
    cuerpo["nombre"] = QStringLiteral("Peña ñ €");
    EXPECT_EQ(cuerpo.dump(), "{\"nombre\":\"Peña ñ €\"}");
    EXPECT_EQ(cuerpo.at("nombre").get<QString>(), QStringLiteral("Peña ñ €"));
    EXPECT_THROW((void)Json(5).get<QString>(), FormatoInvalido);
    EXPECT_EQ(desdeUtf8(aUtf8(QStringLiteral("año"))), QStringLiteral("año"));
}

}  // namespace
