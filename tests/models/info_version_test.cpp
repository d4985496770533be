// What the update check accepts from "/app-version" and the update state it gives this build.
#include "models/info_version.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const char* const kValida =
    R"({"version": "1.4.0", "ultima_build": 5, "minima_build": 3, "url_descarga": "https://descargas.example/app.exe",
        "notas": "  Mejoras de caja  "})";

std::optional<InfoVersion> con(const char* clave, const Json& valor) {
    Json json = Json::parse(kValida);
    json[clave] = valor;
    return InfoVersion::desdeJson(json);
}

TEST(InfoVersionTest, ReadsAValidAnswer) {
    const auto info = InfoVersion::desdeJson(Json::parse(kValida));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "1.4.0");
    EXPECT_EQ(info->ultimaBuild, 5);
    EXPECT_EQ(info->minimaBuild, 3);
    EXPECT_EQ(info->urlDescarga, "https://descargas.example/app.exe");
    EXPECT_EQ(info->notas, QStringLiteral("Mejoras de caja"));

    EXPECT_FALSE(con("minima_build", nullptr)->minimaBuild);
    Json sinMinima = Json::parse(kValida);
    sinMinima.erase("minima_build");
    sinMinima.erase("notas");
    ASSERT_TRUE(InfoVersion::desdeJson(sinMinima));
    EXPECT_FALSE(InfoVersion::desdeJson(sinMinima)->minimaBuild);
    EXPECT_FALSE(InfoVersion::desdeJson(sinMinima)->notas);
    // Notes that are blank or not text are left out; they never refuse the answer.
    EXPECT_FALSE(con("notas", "   ")->notas);
    EXPECT_FALSE(con("notas", 5)->notas);
}

TEST(InfoVersionTest, RefusesMalformedOrUnsafeAnswers) {
    const std::pair<const char*, Json> casos[] = {
        {"url_descarga", "http://descargas.example/app.exe"},  // not https
        {"url_descarga", "https:///app.exe"},                  // no host
        {"url_descarga", "https://"},
        {"url_descarga", "javascript:alert(1)"},
        {"url_descarga", "descargas.example/app.exe"},
        {"url_descarga", "https://exa mple.com/x"},
        {"url_descarga", 1},
        {"ultima_build", "4"},  // text
        {"ultima_build", 4.0},
        {"ultima_build", nullptr},
        {"minima_build", "4"},
        {"version", 140},
        {"version", nullptr},
    };
    for (const auto& [clave, valor] : casos) EXPECT_FALSE(con(clave, valor)) << clave << " = " << valor.dump();
    for (const char* otro : {"[]", "null", "\"x\"", R"({"version": "1", "url_descarga": "https://h/x"})"})
        EXPECT_FALSE(InfoVersion::desdeJson(Json::parse(otro))) << otro;
}

TEST(EstadoActualizacionTest, FromTheLastInformationAndThisBuild) {
    EXPECT_EQ(kBuildDeLaAplicacion, 3);
    const auto info = [](qint64 ultima, std::optional<qint64> minima) {
        return std::optional<InfoVersion>(InfoVersion{"v", ultima, minima, "https://h/x", std::nullopt});
    };
    const std::pair<std::optional<InfoVersion>, EstadoActualizacion> casos[] = {
        {std::nullopt, EstadoActualizacion::alDia},
        {info(3, 4), EstadoActualizacion::obligatoria},  // the minimum alone forces it
        {info(5, 3), EstadoActualizacion::disponible},   // a minimum equal to this build does not
        {info(5, std::nullopt), EstadoActualizacion::disponible},
        {info(3, std::nullopt), EstadoActualizacion::alDia},  // the same build is no update
        {info(2, 1), EstadoActualizacion::alDia},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(estadoActualizacion(valor), esperado) << (valor ? valor->ultimaBuild : -1);
    // The check of the answer and the state together: a text "ultima_build" leaves it up to date.
    EXPECT_EQ(estadoActualizacion(con("ultima_build", "9")), EstadoActualizacion::alDia);
}

}  // namespace
