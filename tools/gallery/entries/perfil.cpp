// The profile page: an owner with everything set (Mercado Pago linked, a fiscal printer stored), the same
// page scrolled to the Mercado Pago card and to the printer, and a business not linked to Mercado Pago.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "core/state/state.h"
#include "core/widgets/area_refrescable.h"
#include "providers/base/api_client_provider.h"
#include "screens/perfil/perfil_screen.h"
#include "sesion/auth_controller.h"

namespace {

UserModel duena(bool conImpresora) {
    UserModel u = gallery::duena();
    if (conImpresora) {
        u.impresoraFiscalMarca = QStringLiteral("hasar_smh_pt_1000f");
        u.impresoraFiscalPuerto = QStringLiteral("COM3");
        u.impresoraFiscalBaudRate = 9600;
    }
    return u;
}

PerfilScreen* perfil(QWidget* ventana, const UserModel& u, bool mpConectado) {
    auto* backend = new gallery::RespuestasFijas(ventana);
    backend->responder("GET", "/tenant/mercadopago/status", Json{{"connected", mpConectado}});
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(u)),
                                               apiClientProvider.overrideWith([url = backend->baseUrl()](Ref&) {
                                                   return std::make_unique<ApiClient>(url);
                                               })});
    return new PerfilScreen();
}

// Once the Mercado Pago state has arrived (the last thing to change the page's height), scrolls the page so
// that the card `nombre` shows, if any.
bool listaEn(QWidget* pagina, const char* nombre) {
    auto* p = static_cast<PerfilScreen*>(pagina);
    if (!p->mercadoPagoConectado()) return false;
    if (nombre)
        if (auto* tarjeta = p->findChild<QWidget*>(QString::fromLatin1(nombre)))
            p->area()->ensureWidgetVisible(tarjeta, 0, 16);
    return true;
}

void registrar(const char* entrada, bool conImpresora, bool mpConectado, const char* tarjeta) {
    gallery::registrar(gallery::GalleryEntry{QString::fromLatin1(entrada),
                                             [=](QWidget* v) { return perfil(v, duena(conImpresora), mpConectado); },
                                             [tarjeta](QWidget* p) { return listaEn(p, tarjeta); }});
}

const struct Entradas {
    Entradas() {
        registrar("perfil-dueno", true, true, nullptr);
        registrar("perfil-dueno-mercado-pago", true, true, "facturaElectronica");
        registrar("perfil-dueno-impresora", true, true, "impresoraFiscal");
        registrar("perfil-sin-mercado-pago", false, false, "facturaElectronica");
    }
} entradas;

}  // namespace
