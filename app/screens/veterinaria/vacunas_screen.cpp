#include "screens/veterinaria/vacunas_screen.h"

#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disco.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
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
    co_await navegador->launch(std::move(enlace));
}

}  // namespace

VacunasScreen::VacunasScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("VacunasScreen"));
    m_marco = new AppScaffold(this, QStringLiteral("Vacunas"), AppSection::vacunas);
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, Espacio::l, 0, 0);
    col->setSpacing(Espacio::m);
    col->addWidget(construirSegmentos(), 0, Qt::AlignHCenter);
    col->addWidget(construirLista(), 1);
    m_marco->setCuerpo(cuerpo);
    // The home summary keeps the coming doses while it is open under this page: read afresh, so that a dose
    // recorded meanwhile in a health book is listed.
    m_ref.invalidate(dosisPendientesProvider);
    observar();
    aplicarReglaDeSesionCerrada(this);
}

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
        connect(b, &QPushButton::clicked, this, [this, estado] { elegir(estado); });
        h->addWidget(b);
        return b;
    };
    m_porVencer = segmento(DosisPendientesModel::kPorVencer, "inicio");
    m_vencidas = segmento(DosisPendientesModel::kVencidas, "fin");
    return fila;
}

QWidget* VacunasScreen::construirLista() {
    m_lista = new ListaDeFilas(textoVacio(m_estado), nullptr, ListaDeFilas::Forma::llana);
    m_lista->vacio()->setIcono(QStringLiteral("vaccines"), C::textoSecundario);
    m_panel = new AsyncPane(m_lista);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setTextoDeError(QStringLiteral("No pudimos cargar las vacunas."));
    // The pull works on every state of the list, the failed one too (that is how it is retried).
    m_area = new AreaRefrescable([this] { return recargar(); });
    m_area->setObjectName(QStringLiteral("lista"));
    m_area->setContenido(m_panel);
    return m_area;
}

QPushButton* VacunasScreen::segmento(const QString& estado) const {
    if (estado == DosisPendientesModel::kPorVencer) return m_porVencer;
    if (estado == DosisPendientesModel::kVencidas) return m_vencidas;
    return nullptr;
}

void VacunasScreen::elegir(const QString& estado) {
    if (estado != m_estado && segmento(estado)) {
        m_estado = estado;
        observar();
    }
    // A click on the held segment unchecked it.
    m_porVencer->setChecked(m_estado == DosisPendientesModel::kPorVencer);
    m_vencidas->setChecked(m_estado == DosisPendientesModel::kVencidas);
}

void VacunasScreen::observar() {
    m_porVencer->setChecked(m_estado == DosisPendientesModel::kPorVencer);
    m_vencidas->setChecked(m_estado == DosisPendientesModel::kVencidas);
    m_lista->vacio()->setTitulo(textoVacio(m_estado));
    // One subscription for the labels, replaced with the choice so that the other list is dropped.
    m_refRotulos.emplace(this, m_ref.container());
    m_refRotulos->watch(dosisPendientesProvider(m_estado), [this](const AsyncValue<DosisPendientesModel>& v) { rotular(v); });
    m_panel->watch(m_ref, dosisPendientesProvider(m_estado), [this](const DosisPendientesModel& d) { render(d); });
}

void VacunasScreen::rotular(const AsyncValue<DosisPendientesModel>& valor) {
    const DosisPendientesModel* d = valor.hasError() ? nullptr : valor.valueOrNull();
    m_porVencer->setText(d ? QStringLiteral("Por aplicar (%1)").arg(d->porVencer) : QStringLiteral("Por aplicar"));
    m_vencidas->setText(d ? QStringLiteral("Atrasadas (%1)").arg(d->vencidas) : QStringLiteral("Atrasadas"));
}

bool VacunasScreen::vencida(const DosisPendienteModel& d, const QDateTime& ahora) {
    const QDateTime inicioDelDia = ahora.toLocalTime().date().startOfDay();
    return d.proximaDosis.isValid() && d.proximaDosis < inicioDelDia;
}

QString VacunasScreen::subtituloDe(const DosisPendienteModel& d, bool vencida) {
    QString s = (vencida ? QStringLiteral("Tocaba el ") : QStringLiteral("Toca el ")) + fechaCorta(d.proximaDosis);
    if (d.dueno && !d.dueno->trimmed().isEmpty()) s += QStringLiteral(" · ") + d.dueno->trimmed();
    return s;
}

std::optional<QUrl> VacunasScreen::enlaceDe(const DosisPendienteModel& d) {
    if (!d.whatsappUrl) return std::nullopt;
    return direccionSegura(*d.whatsappUrl, true);
}

QString VacunasScreen::textoVacio(const QString& estado) {
    return estado == DosisPendientesModel::kVencidas ? QStringLiteral("No hay dosis atrasadas.")
                                                    : QStringLiteral("No hay dosis para los próximos 15 días.");
}

void VacunasScreen::render(const DosisPendientesModel& dosis) {
    const QDateTime ahora = m_ref.read(relojProvider).nowLocal();
    m_filas.clear();
    QList<QWidget*> filas;
    for (const DosisPendienteModel& d : dosis.data) {
        FilaDeLista* fila = filaDe(d, ahora);
        filas << fila;
        m_filas << fila;
    }
    m_lista->setFilas(filas);
}

FilaDeLista* VacunasScreen::filaDe(const DosisPendienteModel& d, const QDateTime& ahora) {
    const bool atrasada = vencida(d, ahora);
    auto* fila = new FilaDeLista(m_lista->tarjeta());
    fila->setObjectName(QStringLiteral("filaDosis"));
    fila->setProperty("vencida", atrasada);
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
        const QUrl url = *enlace;
        connect(boton, &QToolButton::clicked, this, [this, url] { avisar(url); });
        fila->agregarAlFinal(boton);
    } else {
        auto* sinTelefono = new QLabel(fila);
        sinTelefono->setObjectName(QStringLiteral("sinTelefono"));
        // A link the backend sent but that is not one the app opens is not a missing phone.
        const bool rechazado = d.whatsappUrl && !d.whatsappUrl->trimmed().isEmpty();
        sinTelefono->setToolTip(rechazado ? QStringLiteral("El enlace del recordatorio no es seguro")
                                          : QStringLiteral("El dueño no tiene teléfono"));
        sinTelefono->setFixedSize(kLadoDeAviso, kLadoDeAviso);
        sinTelefono->setAlignment(Qt::AlignCenter);
        sinTelefono->setPixmap(pixmapMaterial(QStringLiteral("phone_disabled"), AppTheme::color(this, C::textoSecundario),
                                              kIconoDeAviso, devicePixelRatioF()));
        fila->agregarAlFinal(sinTelefono);
    }
    const QString mascotaId = d.mascotaId;
    fila->setAccion([this, mascotaId] { abrir(this, FichaDeMascota{mascotaId}); });
    return fila;
}

void VacunasScreen::avisar(const QUrl& enlace) { lanzar(abrirRecordatorio(&m_ref.read(navegadorWebProvider), enlace)); }

QCoro::Task<void> VacunasScreen::recargar() {
    // Both lists are stale: the other one is read again when next shown.
    const QString otro =
        m_estado == DosisPendientesModel::kPorVencer ? DosisPendientesModel::kVencidas : DosisPendientesModel::kPorVencer;
    m_ref.invalidate(dosisPendientesProvider(otro));
    return esperarRecarga(m_ref.refresh(dosisPendientesProvider(m_estado)));
}
