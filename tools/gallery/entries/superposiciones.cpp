// Snack bar and dialog over a page of the window.
#include "gallery.h"

#include "core/navigation/app_shell.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/snack_host.h"
#include "screens/comun/marco/aviso_de_base_apartada.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Puts overlays over one plain page of sales rows: two snacks, a dialog card and a notice. An
// entry builds the page with paginaDeFondo, then reaches the host or shell through the window and
// asks for the overlay there, so the overlay never becomes part of the page that is returned.
// Nothing here waits for a dialog's answer, and the retry action of the long snack does nothing.
QWidget* paginaDeFondo() {
    auto* p = new QWidget;
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(24, 24, 24, 24);
    auto* t = new QLabel(QStringLiteral("Ventas del día"));
    t->setFont(AppFonts::font(22, 700));
    col->addWidget(t);
    // Row 1 reads "Venta #1001 — $ 1250,00" and row 8 "Venta #1008 — $ 10000,00"; the cents are
    // fixed text.
    for (int i = 1; i <= 8; ++i)
        col->addWidget(new QLabel(QStringLiteral("Venta #%1 — $ %2,00").arg(1000 + i).arg(i * 1250)));
    // Takes the spare height, so the rows stay together at the top.
    col->addStretch(1);
    return p;
}

}  // namespace

GALLERY_ENTRY("snack", ventana) {
    QWidget* pagina = paginaDeFondo();
    mostrarSnack(ventana, QStringLiteral("No se pudo guardar: Revisá los datos ingresados."));
    return pagina;
}

GALLERY_ENTRY("snack-largo", ventana) {
    QWidget* pagina = paginaDeFondo();
    SnackHost::of(ventana)->mostrar(
        QStringLiteral("No pudimos guardar tu aceptación. Revisá tu conexión y probá de nuevo. Si el problema "
                       "sigue, cerrá la aplicación y volvé a abrirla antes de intentarlo otra vez."),
        QStringLiteral("Reintentar"), [] {});
    return pagina;
}

GALLERY_ENTRY("dialogo", ventana) {
    QWidget* pagina = paginaDeFondo();
    auto* card = new DialogCard;
    card->setTitle(QStringLiteral("¿Generar un pedido nuevo?"));
    auto* texto =
        new QLabel(QStringLiteral("El certificado que ya cargaste deja de servir y la factura electrónica "
                                  "se desactiva hasta que subas el nuevo."));
    texto->setWordWrap(true);
    // Word wrap alone leaves the width open; these two limits hold the text between 360 and 480.
    texto->setMinimumWidth(360);
    texto->setMaximumWidth(480);
    card->body()->addWidget(texto);
    card->addAction(QStringLiteral("Volver"), QVariant(false));
    card->addAction(QStringLiteral("Generar"), QVariant(true));
    (void)DialogHost::of(ventana)->mostrar(card);
    return pagina;
}

GALLERY_ENTRY("aviso-base-apartada", ventana) {
    QWidget* pagina = paginaDeFondo();
    // Only text for the notice; no file is opened at this path here.
    const QString apartada = QStringLiteral("C:/Users/Ana/Documents/quelvora.sqlite.danado-20240501-101530");
    AvisoDeBaseApartada::mostrarEn(
        AppShell::of(ventana),
        {apartada,
         QStringLiteral("Se recuperaron 3 operaciones de la base dañada. Se rehicieron 2 operaciones pendientes "
                        "con los registros locales de la base dañada.")});
    return pagina;
}
