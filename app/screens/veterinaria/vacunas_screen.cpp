/*
 * Lists the pending doses of one of two states and lets the user switch between them with a pair
 * of segments. The chosen state, m_estado, drives everything: elegir() changes it and observar()
 * then subscribes to that state's provider twice, once for the counts on the segments and once for
 * the rows. Each row is built by filaDe(), which judges the date against the clock and offers the
 * reminder link when there is one to open. recargar() refreshes the shown list and marks the other
 * as stale.
 */
#include "screens/veterinaria/vacunas_screen.h"

#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disco.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/secciones.h"
#include "screens/veterinaria/campos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using C = AppTheme::Color;

constexpr int kAnchoDeSegmentos = 520;
constexpr int kIconoDeAviso = 24;
// The reminder button and the crossed-out phone take the same room, so every row is as high.
constexpr int kLadoDeAviso = 40;

const QString kTipoVacuna = QStringLiteral("vacuna");

// The answer does not reach the screen's coroutine frame: opening the link reports nothing, whatever happens.
QCoro::Task<void> abrirRecordatorio(UrlLauncher* navegador, QUrl enlace) {
    // The link is a by-value parameter, so the coroutine frame owns it while suspended and the
    // caller's copy may go. navegador is only borrowed and has to outlive the launch.
    co_await navegador->launch(std::move(enlace));
}

}  // namespace

// textoVacio() is called while the base is being built, before m_estado exists, which works
// because it is static and gets the state as an argument.
VacunasScreen::VacunasScreen(QWidget* parent)
    : PaginaDeLista({.objectName = QStringLiteral("VacunasScreen"),
                     .titulo = QStringLiteral("Vacunas"),
                     .seccion = AppSection::vacunas,
                     .permisoParaAgregar = std::nullopt,
                     .pista = std::nullopt,
                     .textoVacio = textoVacio(DosisPendientesModel::kPorVencer),
                     .iconoVacio = QStringLiteral("vaccines"),
                     .textoAgregar = {},
                     .marco = Marco::seccion,
                     .forma = ListaDeFilas::Forma::llana,
                     // The pull works on every state of the list, the failed one too (that is how it is retried).
                     .tirar = Tirar::siempre},
                    parent) {
    panel()->setObjectName(QStringLiteral("panel"));
    panel()->setTextoDeError(QStringLiteral("No pudimos cargar las vacunas."));
    // Has to come before observar(): it assigns the two segment pointers, which have no initial
    // value and which observar() uses straight away.
    ponerSobreLasFilas(construirSegmentos());
    // The home summary keeps the coming doses while it is open under this page: read afresh, so that a dose
    // recorded meanwhile in a health book is listed.
    ref().invalidate(dosisPendientesProvider);
    observar();
}

// Two nested widgets: fila holds the segments and grows up to 520 wide, while franja spans the
// page, centres it and adds the space above and below. franja has no parent until the caller
// places it.
QWidget* VacunasScreen::construirSegmentos() {
    auto* fila = new QWidget;
    fila->setObjectName(QStringLiteral("segmentos"));
    fila->setMaximumWidth(kAnchoDeSegmentos);
    fila->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(Espacio::l, 0, Espacio::l, 0);
    h->setSpacing(0);
    auto segmento = [&](const QString& estado, const char* extremo) {
        auto* b = new QPushButton(fila);
        b->setObjectName(QStringLiteral("segmento"));
        b->setProperty("estado", estado);
        b->setProperty("extremo", QString::fromLatin1(extremo));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(AppFonts::estilo(Texto::cuerpoFuerte));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AppTheme::aplicarRol(b, AppTheme::Rol::segmento);
        // Connected to clicked, not toggled: the setChecked() calls in elegir() and observar() do
        // not emit clicked, so they can't lead back into elegir().
        connect(b, &QPushButton::clicked, this, [this, estado] { elegir(estado); });
        h->addWidget(b);
        return b;
    };
    m_porVencer = segmento(DosisPendientesModel::kPorVencer, "inicio");
    m_vencidas = segmento(DosisPendientesModel::kVencidas, "fin");
    auto* franja = new QWidget;
    auto* col = new QVBoxLayout(franja);
    col->setContentsMargins(0, Espacio::l, 0, Espacio::m);
    col->addWidget(fila, 0, Qt::AlignHCenter);
    return franja;
}

// The null for an unknown state is what elegir() relies on to turn such a state down.
QPushButton* VacunasScreen::segmento(const QString& estado) const {
    if (estado == DosisPendientesModel::kPorVencer) return m_porVencer;
    if (estado == DosisPendientesModel::kVencidas) return m_vencidas;
    return nullptr;
}

// An unknown state, or the one already shown, starts no new subscription. The checks are set again
// in every case, so a click on the held segment leaves it checked and loads nothing.
void VacunasScreen::elegir(const QString& estado) {
    if (estado != m_estado && segmento(estado)) {
        m_estado = estado;
        observar();
    }
    // A click on the held segment unchecked it.
    m_porVencer->setChecked(m_estado == DosisPendientesModel::kPorVencer);
    m_vencidas->setChecked(m_estado == DosisPendientesModel::kVencidas);
}

// Runs once at construction and again on each change of state. It reads m_estado, so the new value
// must be stored before the call.
void VacunasScreen::observar() {
    m_porVencer->setChecked(m_estado == DosisPendientesModel::kPorVencer);
    m_vencidas->setChecked(m_estado == DosisPendientesModel::kVencidas);
    vacio()->setTitulo(textoVacio(m_estado));
    // One subscription for the labels, replaced with the choice so that the other list is dropped.
    m_refRotulos.emplace(this, ref().container());
    m_refRotulos->watch(dosisPendientesProvider(m_estado),
                        [this](const AsyncValue<DosisPendientesModel>& v) { rotular(v); });
    // The clock is read as each row is built, not when the page opens, so rows rebuilt after
    // midnight are judged against the new day.
    mostrarLista(dosisPendientesProvider(m_estado), [this](const DosisPendienteModel& d, QWidget* padre) {
        return filaDe(d, ref().read(relojProvider).nowLocal(), padre);
    });
    setRecarga([this] { return recargar(); });
}

// Each answer carries the counts of both lists, so one subscription labels both segments:
// porVencer 4 and vencidas 0 give "Por aplicar (4)" and "Atrasadas (0)". The error is tested
// first, so a failed answer shows no count, and neither does one without a value yet.
void VacunasScreen::rotular(const AsyncValue<DosisPendientesModel>& valor) {
    const DosisPendientesModel* d = valor.hasError() ? nullptr : valor.valueOrNull();
    m_porVencer->setText(d ? QStringLiteral("Por aplicar (%1)").arg(d->porVencer) : QStringLiteral("Por aplicar"));
    m_vencidas->setText(d ? QStringLiteral("Atrasadas (%1)").arg(d->vencidas) : QStringLiteral("Atrasadas"));
}

// A dose due today is not overdue, whatever the hour. With `ahora` at 15:00 on 12 March the limit
// is 00:00 that day: a dose at 23:59 on the 11th is overdue, one at 00:00 on the 12th is not. An
// invalid date never is.
bool VacunasScreen::vencida(const DosisPendienteModel& d, const QDateTime& ahora) {
    const QDateTime inicioDelDia = ahora.toLocalTime().date().startOfDay();
    return d.proximaDosis.isValid() && d.proximaDosis < inicioDelDia;
}

QString VacunasScreen::subtituloDe(const DosisPendienteModel& d, bool vencida) {
    QString s = (vencida ? QStringLiteral("Tocaba el ") : QStringLiteral("Toca el ")) + fechaCorta(d.proximaDosis);
    // A name made only of spaces counts as unknown, and its separator is left out with it.
    if (d.dueno && !d.dueno->trimmed().isEmpty()) s += QStringLiteral(" · ") + d.dueno->trimmed();
    return s;
}

// None stands for two cases, no link sent and a link turned down; filaDe() looks at whatsappUrl
// again to tell them apart.
std::optional<QUrl> VacunasScreen::enlaceDe(const DosisPendienteModel& d) {
    if (!d.whatsappUrl) return std::nullopt;
    return direccionSegura(*d.whatsappUrl, true);
}

QString VacunasScreen::textoVacio(const QString& estado) {
    return estado == DosisPendientesModel::kVencidas ? QStringLiteral("No hay dosis atrasadas.")
                                                     : QStringLiteral("No hay dosis para los próximos 15 días.");
}

// Overdue is worked out here from the date, not taken from the chosen segment, and that one result
// sets the property, the disc's colour and the wording, so the three agree within a row.
FilaDeLista* VacunasScreen::filaDe(const DosisPendienteModel& d, const QDateTime& ahora, QWidget* padre) {
    const bool atrasada = vencida(d, ahora);
    auto* fila = new FilaDeLista(padre);
    fila->setObjectName(QStringLiteral("filaDosis"));
    fila->setProperty("vencida", atrasada);
    // Any tipo other than "vacuna" gets the pest_control glyph.
    auto* disco = Disco::deFila({atrasada ? C::error : C::advertencia},
                                d.tipo == kTipoVacuna ? QStringLiteral("vaccines") : QStringLiteral("pest_control"),
                                {C::sobreColor}, fila);
    disco->setObjectName(QStringLiteral("disco"));
    fila->setInicio(disco);
    fila->setTitulo(d.mascota + QStringLiteral(" · ") + d.producto);
    fila->agregarLinea(subtituloDe(d, atrasada));

    if (const std::optional<QUrl> enlace = enlaceDe(d)) {
        auto* boton = new QToolButton(fila);
        boton->setObjectName(QStringLiteral("avisar"));
        boton->setToolTip(QStringLiteral("Avisar por WhatsApp"));
        boton->setAccessibleName(QStringLiteral("Avisar por WhatsApp"));
        boton->setIcon(iconoMaterial(QStringLiteral("chat"), AppTheme::color(this, C::exito)));
        boton->setIconSize(QSize(kIconoDeAviso, kIconoDeAviso));
        boton->setCursor(Qt::PointingHandCursor);
        boton->setAutoRaise(true);
        boton->setFixedSize(kLadoDeAviso, kLadoDeAviso);
        // The handler keeps its own copy, since `enlace` ends with this block and the click comes
        // later.
        const QUrl url = *enlace;
        connect(boton, &QToolButton::clicked, this, [this, url] { avisar(url); });
        fila->agregarAlFinal(boton);
    } else {
        auto* sinTelefono = new QLabel(fila);
        sinTelefono->setObjectName(QStringLiteral("sinTelefono"));
        // A link the backend sent but that is not one the app opens is not a missing phone.
        const bool rechazado = d.whatsappUrl && !d.whatsappUrl->trimmed().isEmpty();
        // A blank link counts as a missing phone; a plain http one counts as turned down.
        sinTelefono->setToolTip(rechazado ? QStringLiteral("El enlace del recordatorio no es seguro")
                                          : QStringLiteral("El dueño no tiene teléfono"));
        sinTelefono->setFixedSize(kLadoDeAviso, kLadoDeAviso);
        sinTelefono->setAlignment(Qt::AlignCenter);
        sinTelefono->setPixmap(pixmapMaterial(QStringLiteral("phone_disabled"),
                                              AppTheme::color(this, C::textoSecundario), kIconoDeAviso,
                                              devicePixelRatioF()));
        fila->agregarAlFinal(sinTelefono);
    }
    // Copied because d is only a reference lent for this call, while the action runs on a later
    // click.
    const QString mascotaId = d.mascotaId;
    fila->setAccion([this, mascotaId] { abrir(this, FichaDeMascota{mascotaId}); });
    return fila;
}

QList<FilaDeLista*> VacunasScreen::filas() const { return filasComo<FilaDeLista>(); }

void VacunasScreen::avisar(const QUrl& enlace) { lanzar(abrirRecordatorio(&ref().read(navegadorWebProvider), enlace)); }

// A plain function, not a coroutine: both provider calls are made before it returns, and the
// caller awaits the task from esperarRecarga(). The other list is invalidated too because a dose
// may have moved from one to the other.
QCoro::Task<void> VacunasScreen::recargar() {
    // Both lists are stale: the other one is read again when next shown.
    const QString otro = m_estado == DosisPendientesModel::kPorVencer ? DosisPendientesModel::kVencidas
                                                                      : DosisPendientesModel::kPorVencer;
    ref().invalidate(dosisPendientesProvider(otro));
    return esperarRecarga(ref().refresh(dosisPendientesProvider(m_estado)));
}
