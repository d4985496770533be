/*
 * Shows one attachment full page and keeps its bytes for printing, sharing or saving a copy. The
 * constructor picks one of three builders by the attachment's type and by whether the printing
 * provider reads PDF; the widget it returns becomes the first page of a stacked body. Work that
 * ends later either fills the page column through mostrarPaginas or lays a notice over the body
 * through mostrarAviso. The image widget holds its view in a zoom factor and an offset, from which
 * painting derives the rectangle, so a change to either has to be clamped and followed by a
 * repaint.
 */
#include "screens/veterinaria/vista_de_estudio.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/pdf_printing.h"
#include "core/platform/visor_del_sistema.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_barra.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

using C = AppTheme::Color;

namespace {

// The resolution the pages of a document are drawn at on the page.
constexpr int kPuntosPorPulgada = 110;
// One notch of the wheel (120 units) zooms by this factor.
constexpr qreal kPasoDeRueda = 1.25;

}  // namespace

// ---- VisorDeImagen ----

VisorDeImagen::VisorDeImagen(QImage imagen, QWidget* parent) : QWidget(parent), m_imagen(std::move(imagen)) {
    setObjectName(QStringLiteral("visor"));
    setCursor(Qt::OpenHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The 1.0 in the minimum keeps small images at their own size: 800x600 in a 400x400 widget gives
// min(1, 0.5, 0.67) = 0.5, while 200x100 stays at 1. The early return keeps a null image from
// dividing by zero and a widget without area from giving a scale of zero.
qreal VisorDeImagen::escalaAjustada() const {
    if (m_imagen.isNull() || width() <= 0 || height() <= 0) return 1.0;
    const QSizeF propio = m_imagen.deviceIndependentSize();
    return std::min({1.0, width() / propio.width(), height() / propio.height()});
}

QRectF VisorDeImagen::rectanguloDeImagen() const {
    const QSizeF tamano = m_imagen.deviceIndependentSize() * (escalaAjustada() * m_zoom);
    const QPointF centro = QRectF(rect()).center() + m_desplazamiento;
    return {centro - QPointF(tamano.width() / 2, tamano.height() / 2), tamano};
}

void VisorDeImagen::limitarDesplazamiento() {
    // Larger than the widget, the image never leaves a gap at an edge; smaller, it stays centred on that axis.
    const QSizeF tamano = m_imagen.deviceIndependentSize() * (escalaAjustada() * m_zoom);
    // Half of the overhang is how far the centre may move: an image drawn 1000 wide in a 600 wide
    // widget gets 200 to each side. A narrower one gets 0, and the clamp then forces its offset to
    // 0.
    const qreal holguraX = std::max(0.0, (tamano.width() - width()) / 2);
    const qreal holguraY = std::max(0.0, (tamano.height() - height()) / 2);
    m_desplazamiento.setX(std::clamp(m_desplazamiento.x(), -holguraX, holguraX));
    m_desplazamiento.setY(std::clamp(m_desplazamiento.y(), -holguraY, holguraY));
}

void VisorDeImagen::zoomEn(qreal zoom, QPointF punto) {
    // Clamped before the ratio below is taken, so that a request past a limit moves the image only
    // as far as the zoom really changes; already at 6, the ratio is 1 and the offset stays. m_zoom
    // starts at 1 and is set only here, so the division never meets zero.
    const qreal nuevo = std::clamp(zoom, 1.0, kZoomMaximo);
    // The point of the image under `punto` stays under it.
    const QPointF centro = QRectF(rect()).center();
    // The vector from the image's centre to the point grows with the zoom, and the offset makes up
    // for it. With the point 100 right of the widget's centre, no offset and a zoom from 1 to 2,
    // the offset becomes 100 - 100 * 2 = -100, and the same spot of the image lands on -100 + 200
    // = 100 again.
    const QPointF relativo = punto - centro - m_desplazamiento;
    m_desplazamiento = punto - centro - relativo * (nuevo / m_zoom);
    m_zoom = nuevo;
    // The limits have the last word: near an edge the point may shift, since closing a gap comes
    // before holding it still.
    limitarDesplazamiento();
    update();
}

void VisorDeImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(this, C::fondoPagina));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rectanguloDeImagen(), m_imagen);
}

void VisorDeImagen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A new size changes both the fitted scale and the room to move, so the old offset may be out
    // of range. The zoom is kept, being relative to the fitted size.
    limitarDesplazamiento();
}

void VisorDeImagen::wheelEvent(QWheelEvent* e) {
    const qreal muescas = e->angleDelta().y() / 120.0;
    if (muescas == 0) return;
    // The power makes equal turns up and down cancel out, as long as no limit is hit, and takes
    // parts of a notch: 60 units are 0.5 notches, a factor of about 1.12.
    zoomEn(m_zoom * std::pow(kPasoDeRueda, muescas), e->position());
    e->accept();
}

void VisorDeImagen::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_arrastre = e->position();
    setCursor(Qt::ClosedHandCursor);
}

void VisorDeImagen::mouseMoveEvent(QMouseEvent* e) {
    // An empty m_arrastre means no drag is under way, as when the button held down is not the left
    // one.
    if (!m_arrastre) return;
    // Only the step since the last event is added. What the clamp cuts off is not remembered, so
    // the image follows at once when the pointer turns back from an edge.
    m_desplazamiento += e->position() - *m_arrastre;
    m_arrastre = e->position();
    limitarDesplazamiento();
    update();
}

void VisorDeImagen::mouseReleaseEvent(QMouseEvent*) {
    m_arrastre.reset();
    setCursor(Qt::OpenHandCursor);
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so it starts no
// drag.
void VisorDeImagen::mouseDoubleClickEvent(QMouseEvent* e) {
    zoomEn(1.0, e->position());
    m_desplazamiento = {};
    update();
}

// ---- VistaDeEstudio ----

VistaDeEstudio::VistaDeEstudio(AdjuntoModel adjunto, QByteArray bytes, QWidget* parent)
    : Screen(parent), m_adjunto(std::move(adjunto)), m_bytes(std::move(bytes)) {
    setObjectName(QStringLiteral("VistaDeEstudio"));
    auto* capa = columnaSinMargenes(this);
    // The bar and the stack exist before a builder runs: the PDF builders put their buttons in
    // m_barra, and mostrarAviso adds its page to m_cuerpo.
    m_barra = new BarraDePagina(this, m_adjunto.descripcion.value_or(m_adjunto.nombreOriginal));
    capa->addWidget(m_barra);
    m_cuerpo = new QStackedWidget;
    m_cuerpo->setObjectName(QStringLiteral("cuerpo"));
    capa->addWidget(m_cuerpo, 1);
    // The image branch adds no buttons to the bar, so m_imprimir and m_compartir stay null there.
    if (!m_adjunto.esPdf())
        m_cuerpo->addWidget(construirImagen());
    else if (m_ref.read(impresionPdfProvider).readsPdf())
        m_cuerpo->addWidget(construirPdf());
    else
        m_cuerpo->addWidget(construirPdfEnElVisor());
}

void VistaDeEstudio::agregarAcciones(bool imprimible) {
    if (imprimible) {
        m_imprimir = botonDeBarra(QStringLiteral("print"), QStringLiteral("Imprimir"), "imprimir", C::titulo, this);
        connect(m_imprimir, &QToolButton::clicked, this, &VistaDeEstudio::imprimir);
        m_barra->agregarAccion(m_imprimir);
    }
    m_compartir = botonDeBarra(QStringLiteral("share"), QStringLiteral("Compartir"), "compartir", C::titulo, this);
    connect(m_compartir, &QToolButton::clicked, this, &VistaDeEstudio::compartir);
    m_barra->agregarAccion(m_compartir);
}

QWidget* VistaDeEstudio::construirPdfEnElVisor() {
    agregarAcciones(false);
    auto* spinner = new Spinner;
    spinner->setObjectName(QStringLiteral("cargando"));
    auto* espera = new QWidget;
    auto* capa = columnaSinMargenes(espera);
    capa->addWidget(spinner, 0, Qt::AlignCenter);
    // Either outcome covers the waiting page with a notice; the spinner's page stays in the stack
    // underneath.
    alTerminar(
        abrirPdfEnElVisor(m_ref.read(visorDelSistemaProvider), m_bytes, m_adjunto.nombreDeArchivo()),
        [this] {
            mostrarAviso(new EstadoVacio(QStringLiteral("open_in_new"), C::primario,
                                         QStringLiteral("Se abrió en el visor de PDF del equipo.")));
        },
        [this] {
            mostrarAviso(new EstadoVacio(QStringLiteral("error_outline"), C::error,
                                         QStringLiteral("No se pudo abrir el documento."),
                                         QStringLiteral("Podés compartirlo y abrirlo con otro programa.")));
        });
    return espera;
}

QWidget* VistaDeEstudio::construirPdf() {
    agregarAcciones(true);

    auto* lienzo = new QWidget;
    // Kept as a member because mostrarPaginas later empties this same column and refills it. The
    // stretches above and below the spinner centre it until then.
    m_columnaDePaginas = new QVBoxLayout(lienzo);
    m_columnaDePaginas->setContentsMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl);
    m_columnaDePaginas->setSpacing(Espacio::l);
    auto* spinner = new Spinner;
    spinner->setObjectName(QStringLiteral("cargando"));
    m_columnaDePaginas->addStretch(1);
    m_columnaDePaginas->addWidget(spinner, 0, Qt::AlignHCenter);
    m_columnaDePaginas->addStretch(1);
    auto* scroll = areaDesplazable("paginas", Desplazamiento::ambos);
    scroll->setWidget(lienzo);

    // A failure here leaves both buttons usable, since printing and sharing work from m_bytes and
    // not from the drawn pages.
    alTerminar(
        m_ref.read(impresionPdfProvider).rasterize(m_bytes, kPuntosPorPulgada),
        [this](const QList<QImage>& paginas) { mostrarPaginas(paginas); },
        [this] {
            mostrarAviso(new EstadoVacio(QStringLiteral("error_outline"), C::error,
                                         QStringLiteral("No se pudo mostrar el documento."),
                                         QStringLiteral("Podés imprimirlo o compartirlo igual.")));
        });
    return scroll;
}

void VistaDeEstudio::mostrarPaginas(const QList<QImage>& paginas) {
    m_paginas = paginas;
    // takeAt hands over the item but not its widget, so both are deleted. For a stretch widget()
    // is null, and deleting null does nothing.
    while (QLayoutItem* item = m_columnaDePaginas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QImage& pagina : paginas) {
        auto* hoja = new QLabel;
        hoja->setObjectName(QStringLiteral("pagina"));
        QPixmap pixmap = QPixmap::fromImage(pagina);
        // Shows the page at 96 logical pixels per inch while keeping the finer drawing: 8.5 inches
        // are 935 pixels at 110 per inch, and 935 / (110 / 96) = 816 on the page.
        pixmap.setDevicePixelRatio(kPuntosPorPulgada / 96.0);
        hoja->setPixmap(pixmap);
        m_columnaDePaginas->addWidget(hoja, 0, Qt::AlignHCenter);
    }
    m_columnaDePaginas->addStretch(1);
}

QWidget* VistaDeEstudio::construirImagen() {
    // The format is recognised from the bytes themselves; a null image means that none of Qt's
    // readers took them.
    const QImage imagen = QImage::fromData(m_bytes);
    if (imagen.isNull()) {
        auto* aviso = new EstadoVacio(QStringLiteral("broken_image"), C::textoSecundario,
                                      QStringLiteral("No se puede mostrar esta imagen."),
                                      QStringLiteral("Este equipo no lee su formato. Podés guardar una copia y "
                                                     "abrirla con otro programa."));
        aviso->setAccion(QStringLiteral("Guardar una copia"), [this] { guardarCopia(); });
        // Set here and not through mostrarAviso, because the constructor adds the returned widget
        // to the stack itself. m_visor stays null on this path.
        m_aviso = aviso;
        m_aviso->setObjectName(QStringLiteral("aviso"));
        return EstadoVacio::centrado(aviso);
    }
    m_visor = new VisorDeImagen(imagen);
    return m_visor;
}

void VistaDeEstudio::mostrarAviso(EstadoVacio* aviso) {
    m_aviso = aviso;
    m_aviso->setObjectName(QStringLiteral("aviso"));
    QWidget* pagina = EstadoVacio::centrado(aviso);
    m_cuerpo->addWidget(pagina);
    // Needed because a stack switches by itself only to the first page added to it.
    m_cuerpo->setCurrentWidget(pagina);
}

void VistaDeEstudio::imprimir() {
    // The bool answer is ignored, so only a task that fails shows a message; compartir does the
    // same.
    alTerminar(
        m_ref.read(impresionPdfProvider).printPdf(m_bytes, m_adjunto.nombreDeArchivo()), [](bool) {},
        [this](const QString& error) { mostrarSnack(QStringLiteral("No se pudo imprimir: ") + error); });
}

void VistaDeEstudio::compartir() {
    alTerminar(
        m_ref.read(impresionPdfProvider).sharePdf(m_bytes, m_adjunto.nombreDeArchivo()), [](bool) {},
        [this](const QString& error) { mostrarSnack(QStringLiteral("No se pudo compartir: ") + error); });
}

void VistaDeEstudio::guardarCopia() {
    alTerminar(
        m_ref.read(dialogosDeArchivoProvider)
            .saveFile(QStringLiteral("Guardar estudio"), m_adjunto.nombreDeArchivo(), m_bytes),
        [this](const std::optional<QString>& ruta) {
            // An answer without a path means nothing was saved, and nothing is said.
            if (ruta) mostrarSnack(QStringLiteral("Guardado en ") + *ruta);
        },
        [this](const QString& error) { mostrarSnack(QStringLiteral("No se pudo guardar: ") + error); });
}
