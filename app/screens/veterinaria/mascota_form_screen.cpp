#include "screens/veterinaria/mascota_form_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/theme/medidas.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/primary_button.h"
#include "providers/veterinaria_providers.h"
#include "sesion/usuario_actual.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoDeFichaDeMascota = 760;

}  // namespace

MascotaFormScreen::MascotaFormScreen(QString duenoId, std::optional<MascotaModel> mascota, QWidget* parent)
    : Screen(parent), m_duenoId(std::move(duenoId)), m_mascota(std::move(mascota)), m_c(m_mascota) {
    setObjectName(QStringLiteral("MascotaFormScreen"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(new BarraDePagina(this, esEdicion() ? QStringLiteral("Editar ") + m_mascota->nombre
                                                        : QStringLiteral("Nueva mascota")));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("desplazamiento"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(construirColumna());
    raiz->addWidget(scroll, 1);

    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_form->setConClinica(puede(u, Permiso::verHistoriaClinica));
    });
    connect(this, &Screen::ocupadoChanged, this, [this](bool ocupado) {
        m_guardar->setText(ocupado ? QStringLiteral("Guardando...") : QStringLiteral("Guardar"));
        m_guardar->setEnabled(!ocupado);
    });
}

QWidget* MascotaFormScreen::construirColumna() {
    auto* lienzo = new QWidget;
    auto* centro = new ColumnaCentrada(kAnchoDeFichaDeMascota, lienzo);
    auto* cuerpo = new QWidget(lienzo);
    cuerpo->setObjectName(QStringLiteral("contenido"));
    centro->setWidget(cuerpo);
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl);
    col->setSpacing(0);
    m_form = new FormMascota(&m_c, false, esEdicion(), cuerpo);
    col->addWidget(m_form);
    m_guardar = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardar(); }, false, cuerpo);
    m_guardar->setObjectName(QStringLiteral("guardar"));
    col->addSpacing(Espacio::s);
    col->addWidget(m_guardar);
    col->addStretch(1);
    return lienzo;
}

void MascotaFormScreen::guardar() {
    if (ocupado()) return;
    if (!m_c.valido()) {
        mostrarSnack(QStringLiteral("Falta el nombre de la mascota."), kDuracionDelAviso);
        return;
    }
    if (!m_form->leerNumeros()) {
        mostrarSnack(QStringLiteral("Revisá los números marcados."));
        return;
    }
    const bool conClinica = puede(m_ref.read(usuarioActualProvider), Permiso::verHistoriaClinica);
    const Json cuerpo = m_c.toJson(conClinica);
    const VeterinariaRepository& repo = m_ref.read(veterinariaRepositoryProvider);
    auto escritura = m_mascota ? repo.actualizarMascota(m_mascota->id, cuerpo) : repo.crearMascota(m_duenoId, cuerpo);
    auto recargar = [id = m_mascota ? std::optional<QString>(m_mascota->id) : std::nullopt,
                     duenoId = m_duenoId](ProviderContainer& c) {
        if (id) c.invalidate(mascotaProvider(*id));
        if (!duenoId.isEmpty()) c.invalidate(duenoProvider(duenoId));
    };
    alTerminar(trasEscribir(std::move(escritura), m_ref.container(), recargar),
               [this, ocupado = marcarOcupado()](const MascotaModel& guardada) {
                   if (AppNavigator* nav = navegador()) nav->remove(this, QVariant::fromValue(guardada));
               },
               [this](const std::exception_ptr& fallo) {
                   try {
                       std::rethrow_exception(fallo);
                   } catch (const ApiError& error) {
                       mostrarSnack(ValidationErrors::fromRequestError(error).message());
                   }
                   // Any other failure leaves this continuation and is logged, with no message here.
               });
}
