// The article form: a new article (of a business that invoices as "responsable inscripto", so the VAT selector
// shows) and an article on promotion being edited, with fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "models/arca_estado.h"
#include "providers/arca_providers.h"
#include "screens/articulos/articulo_form_screen.h"
#include "sesion/auth_controller.h"

namespace {

void conNegocio(QWidget* ventana) {
    ArcaEstado arca;
    arca.activo = true;
    arca.condicionIva = QStringLiteral("responsable_inscripto");
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(gallery::duena())),
                                      arcaEstadoProvider.overrideWithValue(AsyncValue<ArcaEstado>::data(arca))});
}

const char* const kEnPromocion = R"j({
    "id": "a-1", "descripcion": "Alimento balanceado perro adulto 15 kg", "marca": "Nutrican", "rubro": "Alimentos",
    "codigo_barras": "7790001234567", "precio_costo": 980000, "precio_venta": 1450000, "precio_promocional": 1290000,
    "promocion_vigente": true, "promocion_desde": "2025-03-01T00:00:00", "promocion_hasta": "2025-03-31T00:00:00",
    "stock_actual": 38, "stock_minimo": 10, "alicuota_iva": 10.5})j";

}  // namespace

GALLERY_ENTRY("articulo-form-nuevo", ventana) {
    conNegocio(ventana);
    return new ArticuloFormScreen();
}

GALLERY_ENTRY("articulo-form-promocion", ventana) {
    conNegocio(ventana);
    return new ArticuloFormScreen(ArticuloModel::fromJson(Json::parse(kEnPromocion)));
}
