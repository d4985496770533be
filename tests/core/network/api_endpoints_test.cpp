/*
 * Pins the exact paths that ApiEndpoints builds from an id. Five of the builders tried here paste
 * the id in as it is, slashes and spaces included, while two percent-encode it and have tests of
 * their own, so moving a builder from one group to the other fails here.
 */
#include "core/network/api_endpoints.h"

#include <gtest/gtest.h>

namespace {

TEST(ApiEndpoints, IdsGoInUnchanged) {
    EXPECT_EQ(ApiEndpoints::venta("a/b"), "/ventas/a/b");
    EXPECT_EQ(ApiEndpoints::articuloAjustarStock("12"), "/articulos/12/ajustar-stock");
    EXPECT_EQ(ApiEndpoints::vetConsultas("9f1c"), "/veterinaria/mascotas/9f1c/consultas");
    EXPECT_EQ(ApiEndpoints::mercadoPagoPaymentIntentStatus("pi/1"), "/tenant/mercadopago/payment-intent/pi/1");
    EXPECT_EQ(ApiEndpoints::dispositivoCerrarCaja("d 1"), "/dispositivos/d 1/cerrar-caja");
}

TEST(ApiEndpoints, MercadoPagoModoIntegradoEncodesItsId) {
    EXPECT_EQ(ApiEndpoints::mercadoPagoModoIntegrado("a/b"), "/tenant/mercadopago/devices/a%2Fb/modo-integrado");
    EXPECT_EQ(ApiEndpoints::mercadoPagoModoIntegrado("PAX_A910__SMARTPOS1234"),
              "/tenant/mercadopago/devices/PAX_A910__SMARTPOS1234/modo-integrado");
    EXPECT_EQ(ApiEndpoints::mercadoPagoModoIntegrado("a b?c"), "/tenant/mercadopago/devices/a%20b%3Fc/modo-integrado");
}

TEST(ApiEndpoints, ArticuloBuscarCodigoIsOneSegment) {
    // A dot needs no percent-encoding, so a.b keeps its own, but a code that is just . or .. would
    // be resolved away as a relative path segment, hence %2E. The ñ goes as its two UTF-8 bytes,
    // C3 and B1.
    const std::pair<QString, QString> casos[] = {
        {"7791234567890", "/articulos/buscar-codigo/7791234567890"},
        {"a/b?c#d%e", "/articulos/buscar-codigo/a%2Fb%3Fc%23d%25e"},
        {"..", "/articulos/buscar-codigo/%2E%2E"},
        {".", "/articulos/buscar-codigo/%2E"},
        {"a.b", "/articulos/buscar-codigo/a.b"},
        {QStringLiteral("ñ"), "/articulos/buscar-codigo/%C3%B1"},
    };
    for (const auto& [codigo, ruta] : casos)
        EXPECT_EQ(ApiEndpoints::articuloBuscarCodigo(codigo), ruta) << codigo.toStdString();
}

}  // namespace
