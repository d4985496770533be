// Outside JSON: the nesting limit of the parse, the shortened JSON form of a value for showing, and the
// shortened form of an outside body or text for the log.
#include "core/json/json.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>

namespace {

std::string repetido(std::string_view parte, int veces) {
    std::string texto;
    for (int i = 0; i < veces; ++i) texto += parte;
    return texto;
}

std::string listas(int profundidad, const std::string& dentro = "1") {
    return repetido("[", profundidad) + dentro + repetido("]", profundidad);
}

std::string objetos(int profundidad) { return repetido(R"({"a":)", profundidad) + "1" + repetido("}", profundidad); }

constexpr int kLimite = kProfundidadMaximaJson;

struct CasoParse {
    const char* nombre;
    std::string texto;
    bool aceptado;
};

TEST(JsonExterno, RefusesNestingDeeperThanTheLimit) {
    const CasoParse casos[] = {
        {"a value alone", "1", true},
        {"lists at the limit", listas(kLimite), true},
        {"lists one past the limit", listas(kLimite + 1), false},
        {"objects at the limit", objetos(kLimite), true},
        {"objects one past the limit", objetos(kLimite + 1), false},
        {"objects and lists mixed at the limit", repetido(R"({"a":[)", kLimite / 2) + "1" + repetido("]}", kLimite / 2),
         true},
        {"objects and lists mixed one past",
         "[" + repetido(R"({"a":[)", kLimite / 2) + "1" + repetido("]}", kLimite / 2) + "]", false},
        {"deep siblings each within the limit", "[" + listas(kLimite - 1) + "," + listas(kLimite - 1) + "]", true},
        {"one deep member among shallow ones", R"({"x":1,"y":)" + listas(kLimite) + "}", false},
        {"the object whose members were copied at each step", R"({"a":)" + listas(100000, "") + R"(,"b":1})", false},
        // Brackets inside strings are text, not nesting.
        {"brackets in a string", "[\"" + repetido("[{", 1000) + "\"]", true},
        {"brackets after an escaped quote", "[\"\\\"" + repetido("[", 1000) + "\"]", true},
        // An escaped backslash ends before the quote: what follows is nesting again.
        {"nesting after an escaped backslash", "[\"\\\\\"," + listas(kLimite) + "]", false},
        {"the same within the limit", "[\"\\\\\"," + listas(kLimite - 1) + "]", true},
        // Not JSON at all: the same outcome.
        {"cut short", R"({"data": [1, 2)", false},
        {"trailing text", "{} x", false},
        {"empty", "", false},
        {"invalid UTF-8", "[\"\xff\"]", false},
        {"closers first", "]]]]" + listas(kLimite + 1), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Json valor = parsearJsonExterno(c.texto);
        EXPECT_EQ(!valor.is_discarded(), c.aceptado);
        if (c.aceptado) EXPECT_EQ(valor, Json::parse(c.texto));
    }
}

TEST(JsonExterno, ReadsLikeTheLibrary) {
    // Key order, 1 against 1.0, text and bytes give the same.
    const std::string texto = R"({"b":1,"a":1.0,"c":"Ñandú","d":[true,null,-2]})";
    EXPECT_EQ(parsearJsonExterno(texto).dump(), texto);
    EXPECT_EQ(parsearJsonExterno(QByteArray::fromStdString(texto)).dump(), texto);
    // A byte array may hold a NUL: it is part of the text, not its end.
    EXPECT_TRUE(parsearJsonExterno(QByteArray("{}\0", 3)).is_discarded());
}

TEST(JsonExterno, ShortenedFormOfAValue) {
    struct Caso {
        const char* nombre;
        Json valor;
        std::string esperado;
    };
    const Caso casos[] = {
        {"a number", 42, "42"},
        {"a decimal", 2.5, "2.5"},
        {"text is quoted as JSON", "a\"b", R"("a\"b")"},
        {"a small object", Json::parse(R"({"a":[1,true,null],"b":{}})"), R"({"a":[1,true,null],"b":{}})"},
        {"empty containers", Json::parse(R"([[],{}])"), "[[],{}]"},
        {"exactly the limit", std::string(198, 'x'), "\"" + std::string(198, 'x') + "\""},
        {"one past the limit", std::string(199, 'x'), "\"" + std::string(199, 'x') + "…"},
        {"a long text", std::string(100000, 'x'), "\"" + std::string(199, 'x') + "…"},
        {"a long key", Json{{std::string(300, 'k'), 1}}, "{\"" + std::string(198, 'k') + "…"},
        // A cut never splits a character.
        {"text of two-byte characters", repetido("ñ", 150), "\"" + repetido("ñ", 99) + "…"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(jsonAcotado(c.valor), c.esperado);
    }

    // A long list stops at the limit without writing the rest.
    Json numeros = Json::array();
    for (int i = 0; i < 100000; ++i) numeros.push_back(i);
    const std::string lista = jsonAcotado(numeros);
    EXPECT_EQ(lista.substr(0, 9), "[0,1,2,3,");
    EXPECT_EQ(lista.size(), 200 + std::string("…").size());
    EXPECT_EQ(lista, numeros.dump().substr(0, 200) + "…");

    // Nesting built in code has no parse limit: the length limit bounds the walk as well.
    Json hondo = 1;
    for (int i = 0; i < 200000; ++i) hondo = Json::array({std::move(hondo)});
    EXPECT_EQ(jsonAcotado(hondo), repetido("[", 200) + "…");
}

TEST(ParaElRegistro, ABodyOrTextPastTheLimitIsCutOnACharacterAndGivesItsLength) {
    struct Caso {
        const char* nombre;
        QByteArray cuerpo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"empty", "", ""},
        {"short", R"({"a":1})", R"({"a":1})"},
        {"exactly the limit", "12345678", "12345678"},
        {"one past the limit", "123456789", "12345678… (9 bytes)"},
        // The limit falls inside "ñ" (two bytes) and inside a four-byte character: cut before each.
        {"inside a two-byte character", "1234567ñ", "1234567… (9 bytes)"},
        {"inside a four-byte character", "12345\xF0\x9F\x90\xB6xx", "12345… (11 bytes)"},
        {"a character ending at the limit", "123456ñ9", "123456ñ… (9 bytes)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(cuerpoParaElRegistro(c.cuerpo, 8).toStdString(), c.esperado);
    }

    struct CasoTexto {
        const char* nombre;
        QString texto;
        const char* esperado;
    };
    const CasoTexto textos[] = {
        {"short", QStringLiteral("boom"), "boom"},
        {"one past the limit", QStringLiteral("123456789"), "12345678… (9 caracteres)"},
        // Never half of a character outside the basic plane.
        {"inside a surrogate pair", QStringLiteral("1234567\U0001F436"), "1234567… (9 caracteres)"},
    };
    for (const CasoTexto& c : textos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(textoParaElRegistro(c.texto, 8).toStdString(), c.esperado);
    }

    // The default keeps a few kilobytes of a body of a megabyte.
    const QByteArray mega(1 << 20, 'x');
    const QString linea = cuerpoParaElRegistro(mega);
    EXPECT_TRUE(linea == QString(kLargoEnElRegistro, QLatin1Char('x')) + QStringLiteral("… (1048576 bytes)"));
}

}  // namespace
