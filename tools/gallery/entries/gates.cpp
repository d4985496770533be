// The update banner over a page, the mandatory-update screen and the contract-of-use screen, each over
// the window as MainApp wraps it.
#include "contenedor_de_entrada.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/navigation/app_shell.h"
#include "core/state/state.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/primary_button.h"
#include "models/user_model.h"
#include "providers/actualizacion_providers.h"
#include "screens/gates/actualizacion_gate.h"
#include "screens/gates/contrato_gate.h"
#include "sesion/auth_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

UserModel dueno(std::optional<QString> pendiente) {
    Json u = Json::parse(R"({"id": "u-1", "name": "Ana Ferreyra", "email": "ana@veterinariasur.com.ar",
        "roles": [{"slug": "admin_comercio", "name": "Administrador"}],
        "tenant": {"id": "t-1", "nombre_comercio": "Veterinaria Sur"}})");
    if (pendiente) u["contrato_pendiente"] = pendiente->toStdString();
    return UserModel::fromJson(u);
}

// The gates around the window's navigator, over a session of `usuario`; the version check gets no answer
// (gallery::kSinRespuesta), so only `info` decides what the update gate shows.
ActualizacionGate* envolver(QWidget* ventana, std::optional<UserModel> usuario) {
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(std::move(usuario))),
                  actualizacionServiceProvider.overrideWith([](Ref&) {
                      return ActualizacionService(gallery::kSinRespuesta, {}, std::make_shared<PlatformUrlLauncher>());
                  })});
    auto* shell = qobject_cast<AppShell*>(ventana);
    auto* gate = new ActualizacionGate(new ContratoGate(shell->area()), 3);
    shell->setContenido(gate);
    return gate;
}

InfoVersion info(qint64 ultima, std::optional<qint64> minima, std::optional<QString> notas) {
    return {QStringLiteral("1.4.0"), ultima, minima,
            QStringLiteral("https://morvantel.com.ar/descargas/morvantel-1.4.0.exe"), std::move(notas)};
}

// The cash register page behind the gates: a title and the day's movements.
QWidget* paginaDeFondo() {
    auto* p = new QWidget;
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(32, 28, 32, 28);
    col->setSpacing(10);
    auto* t = new QLabel(QStringLiteral("Caja abierta"));
    t->setFont(AppFonts::font(22, 700));
    col->addWidget(t);
    const char* const movimientos[] = {"Apertura — $ 20.000,00", "Venta #1043 — $ 8.450,00",
                                       "Retiro para cambio — $ 5.000,00", "Venta #1044 — $ 12.300,00",
                                       "Venta #1045 — $ 3.990,00"};
    for (const char* m : movimientos) col->addWidget(new QLabel(QString::fromUtf8(m)));
    col->addStretch(1);
    return p;
}

}  // namespace

GALLERY_ENTRY("gates-aviso", ventana) {
    envolver(ventana, dueno(std::nullopt))
        ->recibirVersion(
            info(4, std::nullopt,
                 QStringLiteral("Factura electrónica más rápida, reportes mensuales nuevos y arreglos en el "
                                "cierre de caja y en la impresión de tickets de las impresoras fiscales.")));
    return paginaDeFondo();
}

GALLERY_ENTRY("gates-aviso-sin-notas", ventana) {
    envolver(ventana, dueno(std::nullopt))->recibirVersion(info(4, std::nullopt, std::nullopt));
    return paginaDeFondo();
}

GALLERY_ENTRY("gates-obligatoria", ventana) {
    envolver(ventana, dueno(std::nullopt))
        ->recibirVersion(info(4, 4, QStringLiteral("Esta versión corrige la conexión con ARCA.")));
    return paginaDeFondo();
}

GALLERY_ENTRY("gates-contrato", ventana) {
    envolver(ventana, dueno(QStringLiteral("2025-03")));
    return paginaDeFondo();
}

GALLERY_ENTRY("gates-contrato-error", ventana) {
    auto* gate = envolver(ventana, dueno(QStringLiteral("2025-03")));
    // "Aceptar y continuar" with the box unticked.
    if (auto* pantalla = static_cast<ContratoGate*>(gate->contenido())->pantalla()) pantalla->botonAceptar()->click();
    return paginaDeFondo();
}
