/*
 * Pins the registry of fiscal printer brands and the refusal a driver gives when it is asked to
 * print. The first test fixes the codes, their order and two labels. The second takes a code
 * through driverParaMarca, waits on imprimirTicket with esperar and checks the exception that
 * comes out, whose label has to match the registry's.
 */
#include "core/fiscal_printer/fiscal_printer_driver.h"
#include "core/fiscal_printer/marcas_impresora_fiscal.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using testing_support::esperar;

TEST(MarcasImpresoraFiscal, SonLasDieciseisEnSuOrden) {
    QStringList codigos;
    for (const MarcaImpresoraFiscal& m : marcasImpresoraFiscal()) codigos << m.codigo;
    // The whole list is compared at once, so an added, removed or moved brand fails here. The
    // lookups by position below depend on this order: index 5 is moretti_genesis, counting from
    // zero.
    EXPECT_EQ(codigos, (QStringList{"crams_gx_9000", "epson_tm_t900fa", "hasar_p_has_5100_far", "hasar_smh_pt_1000f",
                                    "hasar_smh_pt_250f", "moretti_genesis", "sam4s_ellix_40f", "hasar_p_has_6100_far",
                                    "kretz_lega_100_tea", "kretz_num_100_tea", "moretti_cr_kinder", "sam4s_nr_330f",
                                    "hasar", "epson", "custom", "otra"}));
    EXPECT_EQ(marcasImpresoraFiscal().at(5).etiqueta, QStringLiteral("Moretti Génesis (impresora)"));
    EXPECT_EQ(marcasImpresoraFiscal().last().etiqueta, QStringLiteral("Otra marca o modelo"));
}

// Every model refuses with the registry's label, or with the code itself when the registry does not know it.
TEST(DriverParaMarca, SiempreFallaNombrandoElModelo) {
    const struct {
        const char* codigo;
        const char* etiqueta;
    } casos[] = {
        {"hasar_smh_pt_250f", "Hasar SMH/PT-250F (impresora)"},
        {"sam4s_nr_330f", "Sam4s NR-330F (caja registradora)"},
        {"zzz", "zzz"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        auto driver = driverParaMarca(QString::fromUtf8(c.codigo));
        try {
            esperar(driver->imprimirTicket({QString::fromUtf8(c.codigo), QStringLiteral("COM3"), 9600}));
            // Getting this far means that neither the call nor the wait threw, so the test has to
            // fail by hand.
            ADD_FAILURE() << "printed";
        } catch (const FiscalPrinterNoImplementadoException& e) {
            const QString esperado = QStringLiteral("Todavía no hay soporte para imprimir en ") +
                                     QString::fromUtf8(c.etiqueta) +
                                     QStringLiteral(
                                         ". La venta se registró igual, pero el ticket fiscal hay que "
                                         "emitirlo por fuera de la app por ahora.");
            EXPECT_EQ(e.etiqueta(), QString::fromUtf8(c.etiqueta));
            // what() gives UTF-8 bytes, so they are decoded before the comparison; mensaje() must
            // carry the same text.
            EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
            EXPECT_EQ(e.mensaje(), esperado);
        }
    }
}

}  // namespace
