// The quote and the prescription documents, page by page, painted as the printer gets them.
#include "gallery.h"
#include "pagina_de_documento.h"

#include "core/platform/fakes/fake_clock.h"
#include "documentos/presupuesto_pdf.h"
#include "documentos/receta_pdf.h"
#include "support/documentos_de_muestra.h"

namespace {

// Fixed at 15:00 UTC on 5 March 2025 and handed to documentoDeReceta as its clock, so the
// prescription does not change with the day the gallery runs.
const FakeClock kDiaDeLaConsulta(QDateTime(QDate(2025, 3, 5), QTime(15, 0), Qt::UTC));

// Only the number of medicines varies: 3 for the short prescription and 16 for the two-page pair,
// with the same pet, clinic name and clock behind them.
documentos::Documento receta(int medicamentos) {
    return documentoDeReceta(muestra::consultaDeMuestra(medicamentos), muestra::mascotaDeMuestra(),
                             QStringLiteral("Veterinaria San Martín"), kDiaDeLaConsulta);
}

}  // namespace

GALLERY_ENTRY("presupuesto-pdf-con-logo", ventana) {
    return gallery::paginaDeDocumento(
        documentoDePresupuesto(muestra::presupuestoDeMuestra(6), muestra::logoDeMuestra()), ventana, false);
}

GALLERY_ENTRY("presupuesto-pdf-sin-logo-ni-cliente", ventana) {
    PresupuestoModel p = muestra::presupuestoDeMuestra(3);
    p.clienteNombre.reset();
    // Subtotal and total have to agree once the discount is gone, so the total is copied from the
    // subtotal. The dereference needs a sample that carries one.
    p.descuento.reset();
    p.total = *p.subtotal;
    p.observaciones.reset();
    return gallery::paginaDeDocumento(documentoDePresupuesto(p, std::nullopt), ventana, false);
}

GALLERY_ENTRY("presupuesto-pdf-dos-paginas-1", ventana) {
    return gallery::paginaDeDocumento(
        documentoDePresupuesto(muestra::presupuestoDeMuestra(30), muestra::logoDeMuestra()), ventana, false, 0);
}

GALLERY_ENTRY("presupuesto-pdf-dos-paginas-2", ventana) {
    // Page indexes start at 0, so 1 is the second page. The 30 lines must keep spilling over for
    // it to exist.
    return gallery::paginaDeDocumento(
        documentoDePresupuesto(muestra::presupuestoDeMuestra(30), muestra::logoDeMuestra()), ventana, false, 1);
}

GALLERY_ENTRY("receta-pdf-tres-medicamentos", ventana) { return gallery::paginaDeDocumento(receta(3), ventana, false); }

GALLERY_ENTRY("receta-pdf-dos-paginas-1", ventana) { return gallery::paginaDeDocumento(receta(16), ventana, false, 0); }

// Same rule as for the quote: 16 medicines have to fill more than one page, or index 1 has nothing
// to show.
GALLERY_ENTRY("receta-pdf-dos-paginas-2", ventana) { return gallery::paginaDeDocumento(receta(16), ventana, false, 1); }
