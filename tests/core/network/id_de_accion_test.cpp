// The id of a person's action: when a write keeps it for a retry, when it is another action, and what a page
// that shows the record it writes does with it.
#include "core/network/id_de_accion.h"

#include "core/async/lanzar.h"
#include "core/network/api_error.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <chrono>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>

namespace {

using testing_support::esperar;

using Valores = std::tuple<qint64, QString>;
const Valores kPago{1000, QStringLiteral("efectivo")};
const Valores kOtroPago{2000, QStringLiteral("efectivo")};

std::exception_ptr sinRespuesta() {
    return std::make_exception_ptr(ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed));
}
std::exception_ptr rechazo() {
    return std::make_exception_ptr(
        ApiError::conRespuesta(422, {{"Content-Type", "application/json"}}, R"({"message":"No"})"));
}

TEST(IdDeAccion, unEnvioFallidoConservaSuIdParaLosMismosValoresYOtrosValoresSonOtraAccion) {
    IdDeAccion ids;
    const QString primero = ids.para(kPago);
    EXPECT_FALSE(QUuid::fromString(primero).isNull());
    ids.fallida(primero, kPago, true);
    EXPECT_EQ(ids.para(kPago), primero);
    EXPECT_TRUE(ids.inciertaAntes(primero));

    const QString otro = ids.para(kOtroPago);
    EXPECT_NE(otro, primero);
    EXPECT_FALSE(ids.inciertaAntes(otro));
    ids.hecha(otro);
    EXPECT_NE(ids.para(kOtroPago), otro);  // done: the same values again are another action
}

TEST(IdDeAccion, lasCopiasCompartenLoQueGuardan) {
    IdDeAccion ids;
    const IdDeAccion copia = ids;
    const QString id = copia.para(kPago);
    copia.fallida(id, kPago, false);
    EXPECT_EQ(ids.para(kPago), id);
}

// A page forgets the attempt it saw read again, never one sent after that read started.
TEST(IdDeAccion, olvidarSiSoloOlvidaElIntentoMarcadoSiNadaSeEnvioDespues) {
    IdDeAccion ids;
    const QString id = ids.para(kPago);
    ids.fallida(id, kPago, true);
    const auto marca = ids.marca();
    ASSERT_TRUE(marca);
    EXPECT_EQ(ids.para(kPago), id);  // sent again while the read was under way
    ids.olvidarSi(marca);
    EXPECT_EQ(ids.para(kPago), id);

    const auto otraMarca = ids.marca();
    ids.olvidarSi(otraMarca);
    EXPECT_FALSE(ids.marca());
    EXPECT_NE(ids.para(kPago), id);
}

TEST(IdDeAccion, conIdDeAccionOlvidaAlTerminarYConservaTrasUnFallo) {
    IdDeAccion ids;
    QStringList enviados;
    const auto enviar = [&](bool falla) {
        return conIdDeAccion(ids, kPago, [&, falla](QString id) -> QCoro::Task<int> {
            enviados << id;
            if (falla) throw ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed);
            co_return 7;
        });
    };
    EXPECT_THROW(esperar(enviar(true)), ApiError);
    EXPECT_EQ(esperar(enviar(false)), 7);
    EXPECT_EQ(esperar(enviar(false)), 7);
    ASSERT_EQ(enviados.size(), 3);
    EXPECT_EQ(enviados[1], enviados[0]);  // the retry
    EXPECT_NE(enviados[2], enviados[1]);  // after it was done, another action
}

TEST(IdDeAccion, conIdDeAccionDeUnaTareaSinValor) {
    IdDeAccion ids;
    QStringList enviados;
    const auto enviar = [&](bool falla) {
        return conIdDeAccion(ids, kPago, [&, falla](QString id) -> QCoro::Task<void> {
            enviados << id;
            if (falla) throw ApiError::sinRespuesta(ApiError::Reason::ConnectionFailed);
            co_return;
        });
    };
    EXPECT_THROW(esperar(enviar(true)), ApiError);
    EXPECT_TRUE(ids.inciertaAntes(enviados[0]));
    esperar(enviar(false));
    esperar(enviar(false));
    ASSERT_EQ(enviados.size(), 3);
    EXPECT_EQ(enviados[1], enviados[0]);
    EXPECT_NE(enviados[2], enviados[1]);
}

// The id an action takes by value, counted while it lives.
struct IdContado {
    static inline int vivos = 0;
    IdContado(QString t) : texto(std::move(t)) { ++vivos; }  // implicit: the action is handed a QString
    IdContado(const IdContado& otro) : texto(otro.texto) { ++vivos; }
    ~IdContado() { --vivos; }
    QString texto;
};

QCoro::Task<QString> leerTrasUnaVuelta(std::function<QString()> leer) {
    co_await dormir(std::chrono::milliseconds(0));
    co_return leer();
}

// The action's id lives until the action's task ends: a fallback that reads it by reference after the first
// suspension (the customer created offline) finds it.
TEST(IdDeAccion, elIdDeLaAccionViveHastaQueSuTareaTermina) {
    IdDeAccion ids;
    bool vivoAlLeer = false;
    const QString leido = esperar(conIdDeAccion(ids, kPago, [&](IdContado id) {
        return leerTrasUnaVuelta([&] {
            vivoAlLeer = IdContado::vivos > 0;
            return vivoAlLeer ? id.texto : QString();
        });
    }));
    EXPECT_TRUE(vivoAlLeer);
    EXPECT_FALSE(leido.isEmpty());
    EXPECT_EQ(IdContado::vivos, 0);
}

// An attempt that may have been applied keeps its id until the page shows the record read again; a failed read
// keeps it and is reported once.
TEST(AccionEnPagina, unIntentoInciertoSeOlvidaAlMostrarElRegistroReleido) {
    AccionEnPagina accion;
    const QString id = accion.ids().para(kPago);
    accion.ids().fallida(id, kPago, true);
    accion.trasFallo(sinRespuesta());

    EXPECT_TRUE(accion.mostrado(false));   // the read failed: said once
    EXPECT_FALSE(accion.mostrado(false));  // and not again
    ASSERT_TRUE(accion.ids().marca());
    EXPECT_EQ(accion.ids().marca()->id, id);

    EXPECT_FALSE(accion.mostrado(true));
    EXPECT_FALSE(accion.ids().marca());
    EXPECT_NE(accion.ids().para(kPago), id);
}

// A refusal did nothing: the page's reads do not touch it, and the same values again keep the id.
TEST(AccionEnPagina, unRechazoNoEsperaLaRelectura) {
    AccionEnPagina accion;
    const QString id = accion.ids().para(kPago);
    accion.ids().fallida(id, kPago, false);
    accion.trasFallo(rechazo());
    EXPECT_FALSE(accion.mostrado(false));
    EXPECT_FALSE(accion.mostrado(true));
    EXPECT_EQ(accion.ids().para(kPago), id);
}

}  // namespace
