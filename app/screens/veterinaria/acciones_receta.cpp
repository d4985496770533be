/*
 * Offers the ways to hand over a consultation's prescription: print or share it as a PDF, send its
 * link by WhatsApp, copy the link or revoke it. The PDF is made here from the consultation and the
 * pet, while the link is asked of the repository. PDF tasks go through lanzar() and tell the user
 * nothing on failure; link tasks go through alTerminar(), with a callback for each outcome. The
 * coroutines are free functions that get copies of the data and pointers to the services, so they
 * do not touch the widget while suspended.
 */
#include "screens/veterinaria/acciones_receta.h"

#include "core/formato/fechas.h"
#include "core/platform/clipboard.h"
#include "core/platform/pdf_printing.h"
#include "core/platform/url_launcher.h"
#include "core/theme/app_theme.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "documentos/nombre_de_archivo.h"
#include "documentos/receta_pdf.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/boton_de_documento.h"
#include "screens/veterinaria/campos.h"
#include "sesion/usuario_actual.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

namespace {

using C = AppTheme::Color;

constexpr int kEspacioEntreAcciones = 8;
// The one text for a failed enlace(), whether the request failed or the address received was
// refused.
const QString kSinEnlace = QStringLiteral("No pudimos crear el enlace. Revisá la conexión.");

// The document, then the print dialog or the share service. Failures of either are only logged.
QCoro::Task<void> imprimirReceta(PdfPrinting* impresion, ConsultaModel consulta, MascotaModel mascota, QString negocio,
                                 QString archivo, bool compartir) {
    // Stays in the coroutine's frame until the print or share ends. The models are taken by value
    // for a like reason: a reference to the widget's members could dangle after a suspension.
    const documentos::Documento documento = documentoDeReceta(consulta, mascota, negocio);
    if (compartir)
        co_await impresion->sharePdf(documento.pdf(), archivo);
    else
        co_await impresion->printPages(documento.paraImprimir(), archivo);
}

// The link, then the clipboard or WhatsApp. Gives the link for the message shown after a copy.
QCoro::Task<EnlaceRecetaModel> pedirEnlace(VeterinariaRepository repo, QString consultaId, bool soloCopiar,
                                           Clipboard* portapapeles, UrlLauncher* navegador) {
    EnlaceRecetaModel enlace = co_await repo.enlaceReceta(std::move(consultaId));
    if (soloCopiar) {
        // A link the customer will open: copied only when it is a web address over https.
        if (!direccionSegura(enlace.enlace))
            throw std::runtime_error("el enlace de la receta no es una dirección https");
        // Copies the text as received; the parsed address served just for the check. Throwing
        // above leaves the clipboard as it was.
        portapapeles->setText(enlace.enlace);
    } else {
        // The second argument also admits the whatsapp: scheme, which the copied link may not
        // have. An empty result ends in the exception, so nothing is launched.
        const std::optional<QUrl> whatsapp = direccionSegura(enlace.whatsapp, true);
        if (!whatsapp) throw std::runtime_error("el enlace de WhatsApp no es una dirección https ni whatsapp:");
        co_await navegador->launch(*whatsapp);
    }
    co_return enlace;
}

}  // namespace

AccionesReceta::AccionesReceta(ConsultaModel consulta, MascotaModel mascota, QWidget* parent)
    : WidgetConTareas(parent), m_consulta(std::move(consulta)), m_mascota(std::move(mascota)) {
    setObjectName(QStringLiteral("AccionesReceta"));
    auto* fila = new FilaEnvolvente(this, kEspacioEntreAcciones, kEspacioEntreAcciones);
    fila->setAlineacionVertical(Qt::AlignVCenter);
    m_imprimir = botonDeDocumento(QStringLiteral("Imprimir o guardar PDF"), QStringLiteral("print"), "relleno",
                                  "imprimir", this);
    m_compartir =
        botonDeDocumento(QStringLiteral("Compartir PDF"), QStringLiteral("share"), "contorno", "compartir", this);
    m_whatsapp =
        botonDeDocumento(QStringLiteral("Enviar por WhatsApp"), QStringLiteral("chat"), "tonal", "whatsapp", this);
    m_mas = new QToolButton(this);
    m_mas->setObjectName(QStringLiteral("masOpciones"));
    m_mas->setToolTip(QStringLiteral("Más opciones del enlace"));
    m_mas->setAccessibleName(QStringLiteral("Más opciones del enlace"));
    m_mas->setIcon(iconoMaterial(QStringLiteral("more_vert"), AppTheme::color(this, C::titulo)));
    m_mas->setIconSize(QSize(24, 24));
    m_mas->setAutoRaise(true);
    m_mas->setCursor(Qt::PointingHandCursor);
    // A child of the button, so it is deleted with it.
    m_menu = new QMenu(m_mas);
    m_menu->setObjectName(QStringLiteral("menuEnlace"));
    connect(m_menu->addAction(QStringLiteral("Copiar enlace")), &QAction::triggered, this, [this] { enlace(true); });
    connect(m_menu->addAction(QStringLiteral("Anular enlace enviado")), &QAction::triggered, this,
            [this] { anular(); });
    // Opened by hand rather than as the button's menu, which would draw an arrow beside the three dots.
    connect(m_mas, &QToolButton::clicked, this,
            [this] { m_menu->popup(m_mas->mapToGlobal(QPoint(0, m_mas->height()))); });
    // The casts give the braced list a single element type, since it mixes push buttons with a
    // tool button.
    for (QWidget* w : {static_cast<QWidget*>(m_imprimir), static_cast<QWidget*>(m_compartir),
                       static_cast<QWidget*>(m_whatsapp), static_cast<QWidget*>(m_mas)})
        fila->addWidget(w);

    connect(m_imprimir, &QPushButton::clicked, this, &AccionesReceta::imprimir);
    connect(m_compartir, &QPushButton::clicked, this, &AccionesReceta::compartir);
    connect(m_whatsapp, &QPushButton::clicked, this, [this] { enlace(false); });
}

QString AccionesReceta::nombreDeArchivo(const ConsultaModel& consulta, const MascotaModel& mascota) {
    // Slashes would split the name into folders, so the date takes hyphens: for a pet called Luna
    // and a date given as 07/03/2030, the text passed on is "Receta Luna 07-03-2030.pdf".
    return documentos::nombreDeArchivoSeguro(
        QStringLiteral("Receta ") + mascota.nombre + QLatin1Char(' ') +
        fechaCorta(consulta.atendidaAt).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf"));
}

QString AccionesReceta::nombreDelNegocio() {
    const std::optional<UserModel>& usuario = m_ref.read(usuarioActualProvider);
    // The trim is just for the test: a name of blanks falls back to "Veterinaria", while one with
    // outer spaces is returned with them. No user or no business name gives the same fallback.
    if (usuario && usuario->nombreComercio && !usuario->nombreComercio->trimmed().isEmpty())
        return *usuario->nombreComercio;
    return QStringLiteral("Veterinaria");
}

void AccionesReceta::imprimir() {
    // The name of the business and the file name are worked out now, at the click, and travel with
    // the task. The final false chooses printing; compartir() differs just in that flag.
    lanzar(imprimirReceta(&m_ref.read(impresionPdfProvider), m_consulta, m_mascota, nombreDelNegocio(),
                          nombreDeArchivo(m_consulta, m_mascota), false));
}

void AccionesReceta::compartir() {
    lanzar(imprimirReceta(&m_ref.read(impresionPdfProvider), m_consulta, m_mascota, nombreDelNegocio(),
                          nombreDeArchivo(m_consulta, m_mascota), true));
}

void AccionesReceta::enlace(bool soloCopiar) {
    alTerminar(
        pedirEnlace(m_ref.read(veterinariaRepositoryProvider), m_consulta.id, soloCopiar,
                    &m_ref.read(portapapelesProvider), &m_ref.read(navegadorWebProvider)),
        [this, soloCopiar](const EnlaceRecetaModel& e) {
            // After sending there is no message, as WhatsApp is what the user sees next.
            if (!soloCopiar) return;
            QString texto = QStringLiteral("Enlace copiado.");
            // The expiry is optional and may be invalid; then the message ends after "Enlace
            // copiado.". Local time matters for the day shown: 01:00 UTC on the 8th is still the
            // 7th at UTC-3.
            if (e.vence && e.vence->isValid())
                texto += QStringLiteral(" Vence el ") + fechaCorta(e.vence->toLocalTime()) + QLatin1Char('.');
            mostrarSnack(texto);
        },
        [this] { mostrarSnack(kSinEnlace); });
}

void AccionesReceta::anular() {
    // Needs just the consultation's id, not the link, so it works even if the link was sent in an
    // earlier session. The success text waits for the repository's answer.
    alTerminar(
        m_ref.read(veterinariaRepositoryProvider).anularEnlaceReceta(m_consulta.id),
        [this] { mostrarSnack(QStringLiteral("Listo: el enlace que se mandó ya no muestra la receta.")); },
        [this] { mostrarSnack(QStringLiteral("No pudimos anularlo. Probá de nuevo.")); });
}
