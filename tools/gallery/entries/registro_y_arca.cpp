// The business registration (with the errors of a failed attempt) and the ARCA set-up in each step state and
// after a failed load, with the certificate request and certificate dialogs.
#include "contenedor_de_entrada.h"
#include "gallery.h"

#include "core/async/lanzar.h"
#include "core/network/api_error.h"
#include "core/platform/fakes/fake_clipboard.h"
#include "core/platform/fakes/fake_file_dialogs.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/arca_providers.h"
#include "screens/arca/arca_screen.h"
#include "screens/arca/certificado_dialog.h"
#include "screens/arca/pedido_dialog.h"
#include "screens/register/condicion_iva_dropdown.h"
#include "screens/register/register_screen.h"
#include "sesion/auth_controller.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <stdexcept>

namespace {

using Configuracion = AsyncValue<std::optional<ArcaConfiguracionModel>>;

// The three flags are the steps of the set-up, and each entry moves along them: key only, key and
// certificate, then switched on. The business data is the same in every case, so the pages differ
// only in their steps. Nothing here checks the combination, so callers keep the order themselves.
ArcaConfiguracionModel configuracion(bool clave, bool certificado, bool activo) {
    ArcaConfiguracionModel c;
    c.cuit = QStringLiteral("20123456789");
    c.razonSocial = QStringLiteral("Veterinaria del Sur SRL");
    c.condicionIva = QStringLiteral("responsable_inscripto");
    c.puntoVenta = 3;
    c.concepto = 3;
    c.tieneClave = clave;
    c.tieneCertificado = certificado;
    c.activo = activo;
    // Both fields get the same date, so the configuration looks as it was received, with no change
    // made to it.
    c.inicioActividades = c.inicioActividadesRecibido = QStringLiteral("2019-08-01");
    c.domicilio = QStringLiteral("Av. Mitre 1234, Avellaneda");
    // The expiry goes with the certificate: without one the field stays as the model starts it.
    if (certificado) c.certificadoVence = QDateTime(QDate(2027, 3, 5), QTime(12, 0));
    return c;
}

// An empty optional is still a finished load, one that found no configuration. It is a different
// page from the failed load, which goes through the error value instead.
QWidget* arca(QWidget* ventana, std::optional<ArcaConfiguracionModel> c) {
    new gallery::ContenedorDeEntrada(ventana,
                                     {arcaConfiguracionProvider.overrideWithValue(Configuracion::data(std::move(c)))});
    return new ArcaScreen();
}

// Kept as a plain function of the window because it is used twice: called by its own entry, and
// passed by address to the one that is scrolled to the end.
QWidget* arcaConCertificado(QWidget* ventana) { return arca(ventana, configuracion(true, true, false)); }

QWidget* arcaSinConfiguracion(QWidget* ventana) { return arca(ventana, std::nullopt); }

// Invoicing on for real: the production how-to, and the switch on without " (de prueba)".
QWidget* arcaActivaEnProduccion(QWidget* ventana) {
    // The same flags as the active entry; the environment is the only field that differs between
    // the two pages.
    ArcaConfiguracionModel c = configuracion(true, true, true);
    c.ambiente = AmbienteArca::kProduccion;
    return arca(ventana, std::move(c));
}

// The form once a condition is chosen and the contract left unticked.
QWidget* registroSinContrato(QWidget* ventana) {
    // A session that has loaded and holds no user, as for someone who has yet to register.
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(std::nullopt))});
    auto* p = new RegisterScreen();
    // Both lines are needed: setCurrentIndex changes the selection, but a combo box sends
    // `activated` only when the user picks an item. Emitting it by hand lets whatever listens to
    // that signal hear of the choice.
    p->condicionIva()->combo()->setCurrentIndex(0);
    emit p->condicionIva()->combo()->activated(0);
    // Sent after the condition is chosen, so this attempt is made with a condition; nothing here
    // ticks the contract.
    p->submit();
    return p;
}

// Scrolls the page's visible column to its end.
bool alFinal(QWidget* pagina) {
    // Works as the check of the entries below, and it also changes the page: it returns true once
    // it has found a column to scroll and moved it.
    QScrollArea* columna = nullptr;
    // Only an area that is on screen and taller than its viewport counts, since a maximum of 0
    // means there is nothing to scroll. If several qualify, the last one found is kept.
    for (QScrollArea* a : pagina->findChildren<QScrollArea*>())
        if (a->isVisible() && a->verticalScrollBar()->maximum() > 0) columna = a;
    // Before the page is shown and laid out no area qualifies, and the answer is false with
    // nothing moved.
    if (!columna) return false;
    columna->verticalScrollBar()->setValue(columna->verticalScrollBar()->maximum());
    return true;
}

// Scrolled to their end: the certificate step with its how-to, and the test and switch; the steps that wait
// for a configuration; the contract and the main button of the registration.
const gallery::Registro kArcaAbajo(gallery::GalleryEntry{QStringLiteral("arca-con-certificado-abajo"),
                                                         &arcaConCertificado, &alFinal});
// The builder is the one the unscrolled entry uses, so both show the same page, the first from its
// top and this one from its end.
const gallery::Registro kArcaSinConfiguracionAbajo(gallery::GalleryEntry{QStringLiteral("arca-sin-configuracion-abajo"),
                                                                         &arcaSinConfiguracion, &alFinal});
const gallery::Registro kArcaProduccionAbajo(gallery::GalleryEntry{QStringLiteral("arca-activa-produccion-abajo"),
                                                                   &arcaActivaEnProduccion, &alFinal});
// Its errors are already there when the scroll happens, because the builder submits the form
// before returning it.
const gallery::Registro kRegistroAbajo(gallery::GalleryEntry{QStringLiteral("registro-sin-contrato-abajo"),
                                                             &registroSinContrato, &alFinal});

}  // namespace

GALLERY_ENTRY("registro-formulario", ventana) {
    // The registration is a page for someone without a session, so the container says that there
    // is none; here the form is left untouched.
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(std::nullopt))});
    return new RegisterScreen();
}

GALLERY_ENTRY("registro-con-errores", ventana) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(std::nullopt))});
    auto* p = new RegisterScreen();
    // Two fields are filled and the rest are left as they start, with no condition chosen, so the
    // attempt below shows filled fields and missing ones side by side.
    p->campo(QStringLiteral("nombre_comercio"))->setText(QStringLiteral("Veterinaria del Sur"));
    p->campo(QStringLiteral("email"))->setText(QStringLiteral("ana@veterinariasur.com.ar"));
    p->submit();
    return p;
}

GALLERY_ENTRY("arca-sin-configuracion", ventana) { return arcaSinConfiguracion(ventana); }
GALLERY_ENTRY("arca-no-carga", ventana) {
    // The load fails with a ready-made exception: make_exception_ptr wraps it without a throw. The
    // container holds an error and no configuration, so the screen has to draw its failed state.
    new gallery::ContenedorDeEntrada(ventana, {arcaConfiguracionProvider.overrideWithValue(Configuracion::error(
                                                  std::make_exception_ptr(std::runtime_error("sin respuesta"))))});
    return new ArcaScreen();
}
// The state between the two steps: the key exists and the certificate is still to come. The two
// dialogs below open over this same configuration.
GALLERY_ENTRY("arca-con-clave", ventana) { return arca(ventana, configuracion(true, false, false)); }
GALLERY_ENTRY("arca-con-certificado", ventana) { return arcaConCertificado(ventana); }
GALLERY_ENTRY("arca-activa", ventana) { return arca(ventana, configuracion(true, true, true)); }

GALLERY_ENTRY("arca-pedido-listo", ventana) {
    // Static, so that both fakes are still there after the entry has returned and its dialog
    // remains on the page. They are made once and shared by later openings of this entry.
    static FakeClipboard portapapeles;
    static FakeFileDialogs archivos;
    QWidget* p = arca(ventana, configuracion(true, false, false));
    // The file name carries the same CUIT as the configuration behind the dialog, so the two have
    // to be changed together.
    auto* d = new PedidoDialog(QStringLiteral("-----BEGIN CERTIFICATE REQUEST-----\n"
                                              "MIICvDCCAaQCAQAwdzELMAkGA1UEBhMCQVIxGjAYBgNVBAoMEVZldGVyaW5hcmlh\n"
                                              "IGRlbCBTdXIxHDAaBgNVBAMME21vcnZhbnRlbC12ZXRlcmluYXJpYTEuMCwGA1UE\n"
                                              "BRMlQ1VJVCAyMDEyMzQ1Njc4OTCCASIwDQYJKoZIhvcNAQEBBQADggEPADCCAQoC\n"
                                              "-----END CERTIFICATE REQUEST-----"),
                               QStringLiteral("pedido_20123456789.csr"), portapapeles, archivos);
    // The dialog is shown after the page's container is in place, and the result of showing it is
    // handed to `lanzar` instead of being waited for: the entry has to return the page while the
    // dialog is still open.
    lanzar(DialogHost::of(ventana)->mostrar(d), QStringLiteral("galería"));
    return p;
}

GALLERY_ENTRY("arca-cargar-certificado", ventana) {
    // Static for the same reason as in the entry above: it has to outlast this function, because
    // the dialog does.
    static FakeFileDialogs archivos;
    QWidget* p = arca(ventana, configuracion(true, false, false));
    auto* d = new CertificadoDialog(archivos);
    // Filled before it is shown, so the dialog opens with text in its box. The text has an opening
    // line and no closing one, and nothing is confirmed here.
    d->campo()->setPlainText(
        QStringLiteral("-----BEGIN CERTIFICATE-----\n"
                       "MIIDSzCCAjOgAwIBAgIIbWz7T0cSfJ8wDQYJKoZIhvcNAQENBQAwODEaMBgGA1UE\n"
                       "AwwRQ29tcHV0YWRvcmVzIFRlc3QxDTALBgNVBAoMBEFSQ0ExCzAJBgNVBAYTAkFS\n"));
    lanzar(DialogHost::of(ventana)->mostrar(d), QStringLiteral("galería"));
    return p;
}
