/*
 * Keeps the table of model codes and labels, and looks labels up by walking it from the top. The
 * list serves both as the ordered catalogue and as the lookup source, so a new entry appears in
 * both at once.
 */
#include "core/fiscal_printer/marcas_impresora_fiscal.h"

const QList<MarcaImpresoraFiscal>& marcasImpresoraFiscal() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<MarcaImpresoraFiscal> marcas = {
        {QStringLiteral("crams_gx_9000"), QStringLiteral("Crams GX-9000 (impresora)")},
        {QStringLiteral("epson_tm_t900fa"), QStringLiteral("Epson TM-T900FA (impresora)")},
        {QStringLiteral("hasar_p_has_5100_far"), QStringLiteral("Hasar P-HAS-5100-FAR (impresora)")},
        {QStringLiteral("hasar_smh_pt_1000f"), QStringLiteral("Hasar SMH/PT-1000F (impresora)")},
        {QStringLiteral("hasar_smh_pt_250f"), QStringLiteral("Hasar SMH/PT-250F (impresora)")},
        {QStringLiteral("moretti_genesis"), QStringLiteral("Moretti Génesis (impresora)")},
        {QStringLiteral("sam4s_ellix_40f"), QStringLiteral("Sam4s Ellix 40F (impresora)")},
        {QStringLiteral("hasar_p_has_6100_far"), QStringLiteral("Hasar P-HAS-6100-FAR (caja registradora)")},
        {QStringLiteral("kretz_lega_100_tea"), QStringLiteral("Kretz Lega 100 TEA (caja registradora)")},
        {QStringLiteral("kretz_num_100_tea"), QStringLiteral("Kretz Num 100 TEA (caja registradora)")},
        {QStringLiteral("moretti_cr_kinder"), QStringLiteral("Moretti CR Kinder (caja registradora)")},
        {QStringLiteral("sam4s_nr_330f"), QStringLiteral("Sam4s NR-330F (caja registradora)")},
        {QStringLiteral("hasar"), QStringLiteral("Hasar (otro modelo)")},
        {QStringLiteral("epson"), QStringLiteral("Epson (otro modelo)")},
        {QStringLiteral("custom"), QStringLiteral("Custom")},
        {QStringLiteral("otra"), QStringLiteral("Otra marca o modelo")},
    };
    return marcas;
}

std::optional<QString> etiquetaImpresoraFiscal(const QString& codigo) {
    // The whole code must match, case included: "hasar" gives "Hasar (otro modelo)" and is not
    // confused with the longer codes that begin with it, while "HASAR" finds nothing.
    for (const MarcaImpresoraFiscal& m : marcasImpresoraFiscal())
        if (m.codigo == codigo) return m.etiqueta;
    return std::nullopt;
}
