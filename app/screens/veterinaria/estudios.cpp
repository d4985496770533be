/*
 * Lists the studies stored for a pet, or only those of one consultation, and lets the user upload,
 * view and delete them. The panel watches adjuntosProvider for the pet, and render() filters what
 * arrives and builds rows whose callbacks lead to ver() and borrar(). Uploads and deletions never
 * edit the list directly: they run through trasEscribir with recarga(), which invalidates the
 * providers so that a fresh load redraws it. An upload marks the widget as busy, which drives the
 * upload button, while a download is guarded separately by m_abriendo.
 */
#include "screens/veterinaria/estudios.h"

#include "core/formato/fechas.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/disco.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/lista_de_filas.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/spinner.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"
#include "screens/veterinaria/subir_estudio_dialog.h"
#include "screens/veterinaria/vista_de_estudio.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

using C = AppTheme::Color;

namespace {

constexpr int kGlifoDeSubir = 20;
constexpr int kAltoDeSubir = 36;

// "Subir foto o PDF": a text button in the primary colour with the upload glyph, which a small progress ring
// replaces while an upload runs (the button is disabled meanwhile).
class BotonSubirEstudio : public QAbstractButton {
public:
    explicit BotonSubirEstudio(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("subir"));
        setText(QStringLiteral("Subir foto o PDF"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFont(AppFonts::estilo(Texto::cuerpoFuerte));
        // Slightly smaller than the glyph it replaces, 20 - 4 = 16, so it fits inside the same
        // square.
        m_anillo = new Spinner(kGlifoDeSubir - 4, QColor(), 2.0, this);
        m_anillo->setObjectName(QStringLiteral("subiendo"));
        m_anillo->hide();
    }
    void setSubiendo(bool subiendo) {
        setEnabled(!subiendo);
        m_anillo->setVisible(subiendo);
        // The glyph and the text colour depend on this state, so the button has to be redrawn as
        // well as the ring shown or hidden.
        update();
    }
    // isVisible() also requires the parents to be shown, so this answers what should be drawn, not
    // whether an upload is running.
    bool subiendo() const { return m_anillo->isVisible(); }
    QSize sizeHint() const override {
        // Margin, glyph, gap, text, margin: the same sequence paintEvent() draws, so the two must
        // change together.
        return {Espacio::m + kGlifoDeSubir + Espacio::s + fontMetrics().horizontalAdvance(text()) + Espacio::m,
                kAltoDeSubir};
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // The ring's rectangle is moved until its centre falls on the glyph's. With a hint of 16
        // the centres are 7 and, for a glyph starting at x, x + 9, so the ring starts at x + 2 and
        // leaves 2 pixels on each side.
        const QRect glifo = rectanguloDelGlifo();
        m_anillo->setGeometry(QRect(QPoint(), m_anillo->sizeHint())
                                  .translated(glifo.center() - QRect(QPoint(), m_anillo->sizeHint()).center()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled button gets no highlight, so it does not look clickable while an upload runs.
        if (isEnabled() && (underMouse() || hasFocus())) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::color(this, C::primario, isDown() ? 0.16 : 0.08));
            p.drawRoundedRect(QRectF(rect()), Radio::control, Radio::control);
        }
        const QColor tinta = AppTheme::color(this, isEnabled() ? C::primario : C::textoSecundario);
        p.setPen(tinta);
        const QRect glifo = rectanguloDelGlifo();
        if (!subiendo()) {
            p.setFont(fuenteIconos(kGlifoDeSubir));
            p.drawText(glifo, Qt::AlignCenter, textoIconoMaterial(QStringLiteral("upload")));
        }
        p.setFont(font());
        // QRect::right() is the last pixel inside the glyph, hence the + 1 before adding the gap.
        p.drawText(rect().adjusted(glifo.right() + 1 + Espacio::s, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QRect rectanguloDelGlifo() const {
        // Centred vertically: at the hinted height of 36 the top is (36 - 20) / 2 = 8.
        return {Espacio::m, (height() - kGlifoDeSubir) / 2, kGlifoDeSubir, kGlifoDeSubir};
    }

    Spinner* m_anillo;
};

}  // namespace

// Doubles as the filter of the file picker in subir(). The list is built on the first call and
// shared afterwards, so returning a reference is valid.
const QStringList& Estudios::extensiones() {
    static const QStringList lista{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                   QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("pdf")};
    return lista;
}

QList<AdjuntoModel> Estudios::filtrados(const QList<AdjuntoModel>& todos, const std::optional<QString>& consultaId) {
    // Without a consultation the pet's whole list is shown; the order received is kept in both
    // cases.
    if (!consultaId) return todos;
    QList<AdjuntoModel> r;
    for (const AdjuntoModel& a : todos)
        if (a.consultaId == consultaId) r << a;
    return r;
}

QString Estudios::tituloDe(const AdjuntoModel& a) { return a.descripcion.value_or(a.nombreOriginal); }

// The file name appears once per row. With the description "Ecografía" and the file eco.pdf, the
// title is "Ecografía" and this line is the date followed by " · eco.pdf"; without a description
// the title is eco.pdf and this line is the date alone.
QString Estudios::subtituloDe(const AdjuntoModel& a) {
    QString texto = fechaYHora(a.createdAt);
    if (a.descripcion) texto += QStringLiteral(" · ") + a.nombreOriginal;
    return texto;
}

Estudios::Estudios(QString mascotaId, std::optional<QString> consultaId, bool embebido, QWidget* parent)
    : WidgetConTareas(parent),
      m_mascotaId(std::move(mascotaId)),
      m_consultaId(std::move(consultaId)),
      m_embebido(embebido) {
    setObjectName(QStringLiteral("Estudios"));
    auto* bloque = new QWidget;
    bloque->setObjectName(QStringLiteral("bloque"));
    auto* col = columnaSinMargenes(bloque, Espacio::s);
    col->addWidget(construirEncabezado());
    col->addWidget(construirLista(), 1);

    // In the pet's record it is a tab like the health book's: the same page, so the column keeps its edges from tab
    // to tab.
    if (m_embebido)
        columnaSinMargenes(this)->addWidget(bloque);
    else
        pagina_de_tratamiento::armar(this, {bloque});

    // The cast relies on construirEncabezado() having stored a BotonSubirEstudio in m_subir, so a
    // different button there would need a change here too.
    connect(this, &WidgetConTareas::ocupadoChanged, this,
            [this](bool subiendo) { static_cast<BotonSubirEstudio*>(m_subir)->setSubiendo(subiendo); });
    // Comes last because render() fills m_lista, which construirLista() creates.
    m_panel->watch(m_ref, adjuntosProvider(m_mascotaId), [this](const QList<AdjuntoModel>& a) { render(a); });
}

QWidget* Estudios::construirEncabezado() {
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    // On the page the list is a card inside its own margin: the heading lines up with the card's edges.
    const int lado = m_embebido ? 0 : Espacio::l;
    h->setContentsMargins(lado, 0, lado, 0);
    h->setSpacing(Espacio::s);
    m_titulo = etiquetaDeTema(
        m_consultaId ? QStringLiteral("Estudios de esta consulta") : QStringLiteral("Estudios y diagnósticos"),
        AppFonts::estilo(Texto::encabezado), AppTheme::Rol::titulo, fila, "titulo");
    h->addWidget(m_titulo, 1);
    m_subir = new BotonSubirEstudio(fila);
    connect(m_subir, &QAbstractButton::clicked, this, &Estudios::subir);
    h->addWidget(m_subir);
    return fila;
}

QWidget* Estudios::construirLista() {
    m_lista = new ListaDeFilas(QStringLiteral("Todavía no hay estudios cargados."), nullptr,
                               m_embebido ? ListaDeFilas::Forma::llana : ListaDeFilas::Forma::tarjeta);
    m_lista->vacio()->setIcono(QStringLiteral("folder_open"), C::textoSecundario);
    m_panel = new AsyncPane(m_lista);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setTextoDeError(QStringLiteral("No pudimos cargar los estudios."));
    return m_panel;
}

void Estudios::render(const QList<AdjuntoModel>& adjuntos) {
    m_mostrados = filtrados(adjuntos, m_consultaId);
    // Rows are built anew on each load, with the list's card as their parent, and replace the
    // earlier set.
    QList<QWidget*> filas;
    for (const AdjuntoModel& a : m_mostrados) filas << filaDe(a, m_lista->tarjeta());
    m_lista->setFilas(filas);
}

QWidget* Estudios::filaDe(const AdjuntoModel& a, QWidget* padre) {
    // Two widgets come back: the container, which goes into the list, and the row inside it, which
    // takes the texts and the tap. The callbacks hold copies of the study, as the loaded list may
    // be replaced while the row exists.
    const auto [contenedor, fila] =
        pagina_de_tratamiento::filaConBorrar("adjunto", "adjuntoId", a.id, padre, [this, a] { borrar(a); });
    const QString icono = a.esPdf() ? QStringLiteral("picture_as_pdf") : QStringLiteral("image");
    auto* disco =
        Disco::deFila({a.esPdf() ? C::error : C::primario, 0.12}, icono, {a.esPdf() ? C::error : C::primario}, fila);
    disco->setObjectName(QStringLiteral("disco"));
    fila->setInicio(disco);
    fila->setTitulo(tituloDe(a));
    fila->agregarLinea(subtituloDe(a));
    fila->setAccion([this, a] { ver(a); });
    return contenedor;
}

std::function<void(ProviderContainer&)> Estudios::recarga() const {
    // Captures copies instead of the widget, so the reload can still run if the page closed during
    // the write. When the list belongs to a consultation, that consultation is read again too.
    return [mascotaId = m_mascotaId, consultaId = m_consultaId](ProviderContainer& c) {
        c.invalidate(adjuntosProvider(mascotaId));
        if (consultaId) c.invalidate(consultaProvider(*consultaId));
    };
}

void Estudios::subir() {
    if (ocupado()) return;
    alTerminar(m_ref.read(dialogosDeArchivoProvider).openFiles(QStringLiteral("Subir foto o PDF"), extensiones()),
               [this](QList<PickedFile> archivos) {
                   // An empty selection ends here, without asking for a description.
                   if (archivos.isEmpty()) return;
                   // Read before the call below, since that call also moves the list into its
                   // callback and the order in which arguments are evaluated is not fixed.
                   const int cantidad = int(archivos.size());
                   alTerminar(SubirEstudioDialog::mostrar(this, cantidad),
                              [this, archivos = std::move(archivos)](const std::optional<QString>& descripcion) {
                                  // No value means the dialog was dismissed and nothing is sent;
                                  // an empty description is a valid answer and goes on.
                                  if (descripcion) enviar(archivos, *descripcion);
                              });
               });
}

void Estudios::enviar(QList<PickedFile> archivos, QString descripcion) {
    // Checked again because the picker and the dialog are asynchronous, and another upload may
    // have started since subir() made its check.
    if (ocupado()) return;
    // One file after the other; the first failure stops the rest, and those sent before it stay stored. The task
    // refers to nothing of the page, which may close meanwhile.
    auto todos = [](VeterinariaRepository repo, QString mascotaId, std::optional<QString> consultaId,
                    std::optional<QString> descripcion, QList<PickedFile> archivos) -> QCoro::Task<void> {
        // The lambda captures nothing and takes its parameters by value, so the coroutine's frame
        // owns them. Captures would live in the lambda object, which is gone once enviar()
        // returns, while the uploads may still be running.
        for (const PickedFile& archivo : archivos) {
            // A file without content is skipped and does not stop the ones after it.
            if (archivo.bytes.isEmpty()) continue;
            co_await repo.subirAdjunto(mascotaId, archivo.bytes, consultaId, descripcion, archivo.name);
        }
    };
    // A description of only spaces becomes no value at all, so tituloDe() can fall back on the
    // file name. The same text goes with each file of the batch.
    const QString recortada = descripcion.trimmed();
    const std::optional<QString> texto = recortada.isEmpty() ? std::nullopt : std::optional<QString>(recortada);
    // The result of marcarOcupado() is not used in the success callback; it is captured to be held
    // for as long as that callback exists.
    alTerminar(
        trasEscribir(
            todos(m_ref.read(veterinariaRepositoryProvider), m_mascotaId, m_consultaId, texto, std::move(archivos)),
            m_ref.container(), recarga()),
        [this, subiendo = marcarOcupado()] { mostrarSnack(QStringLiteral("Guardado.")); },
        [this](const std::exception_ptr& fallo) {
            try {
                std::rethrow_exception(fallo);
            } catch (const ApiError& error) {
                // A complaint about the "archivo" field is shown in its own words; otherwise the
                // general message is used.
                const ValidationErrors errores = ValidationErrors::fromRequestError(error);
                mostrarSnack(errores.forField(QStringLiteral("archivo")).value_or(errores.message()));
            }
            // Any other failure leaves this continuation and is logged.
        });
}

void Estudios::ver(const AdjuntoModel& adjunto) {
    // A second tap during a download is ignored. Both outcomes below must clear the flag, or no
    // study could be opened again from this widget.
    if (m_abriendo) return;
    m_abriendo = true;
    // Takes the repository and the id by value so that they last as long as the download.
    auto bajar = [](VeterinariaRepository repo, QString id) -> QCoro::Task<QByteArray> {
        co_return co_await repo.bajarAdjunto(std::move(id));
    };
    alTerminar(
        bajar(m_ref.read(veterinariaRepositoryProvider), adjunto.id),
        [this, adjunto](const QByteArray& bytes) {
            m_abriendo = false;
            abrir<VistaDeEstudio>(this, adjunto, bytes);
        },
        [this] {
            m_abriendo = false;
            mostrarSnack(QStringLiteral("No se pudo abrir el archivo."));
        });
}

void Estudios::borrar(const AdjuntoModel& adjunto) {
    DialogHost* host = dialogos();
    // Without a host the question cannot be asked, so nothing is deleted.
    if (!host) return;
    DialogCard* card = pagina_de_tratamiento::tarjetaDeBorrado(
        QStringLiteral("¿Borrar este estudio?"), QStringLiteral("Se borra \"") + adjunto.nombreOriginal +
                                                     QStringLiteral("\" del servidor. No se puede deshacer."));
    alTerminar(host->mostrarPara<bool>(card), [this, id = adjunto.id](std::optional<bool> si) {
        // A dialog closed without an answer gives no value and a refusal gives false; both leave
        // the study in place.
        if (!si || !*si) return;
        // No message either way; a failure is logged and the list stays as it was.
        lanzar(trasEscribir(m_ref.read(veterinariaRepositoryProvider).borrarAdjunto(id), m_ref.container(), recarga()));
    });
}
