#include "screens/veterinaria/medicacion_cronica.h"

#include "core/formato/fechas.h"
#include "core/navigation/tras_escribir.h"
#include "core/theme/app_theme.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/veterinaria/medicacion_dialog.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include <QLabel>
#include <QPushButton>

using C = AppTheme::Color;

QStringList MedicacionCronica::lineasDe(const MedicacionModel& m) {
    QStringList lineas;
    QStringList toma;
    if (m.dosis) toma << *m.dosis;
    if (m.frecuencia) toma << *m.frecuencia;
    if (!toma.isEmpty()) lineas << toma.join(QStringLiteral(" · "));
    if (m.desde) lineas << QStringLiteral("Desde ") + fechaCorta(*m.desde);
    if (!m.activa && m.hasta) lineas << QStringLiteral("Hasta ") + fechaCorta(*m.hasta) + QStringLiteral(" (terminada)");
    if (m.indicaciones) lineas << *m.indicaciones;
    lineas.removeAll(QString());
    return lineas;
}

MedicacionCronica::MedicacionCronica(QString mascotaId, QWidget* parent) : Screen(parent), m_mascotaId(std::move(mascotaId)) {
    setObjectName(QStringLiteral("MedicacionCronica"));
    QWidget* encabezado = pagina_de_tratamiento::encabezado(QStringLiteral("Medicación crónica"), QStringLiteral("Agregar"),
                                                            "agregar", m_agregar, this);
    connect(m_agregar, &QPushButton::clicked, this, [this] { editar(); });
    pagina_de_tratamiento::armar(this, {encabezado, construirLista()});
    m_panel->watch(m_ref, medicacionesProvider(m_mascotaId), [this](const QList<MedicacionModel>& m) { render(m); });
}

QWidget* MedicacionCronica::construirLista() {
    m_lista = new ListaDeFilas(QStringLiteral("No toma medicación de forma continua."));
    m_lista->vacio()->setIcono(QStringLiteral("medication"), C::textoSecundario);
    m_panel = new AsyncPane(m_lista);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setTextoDeError(QStringLiteral("No pudimos cargar la medicación."));
    return m_panel;
}

void MedicacionCronica::render(const QList<MedicacionModel>& medicaciones) {
    m_mostradas = medicaciones;
    QList<QWidget*> filas;
    for (const MedicacionModel& m : medicaciones) filas << filaDe(m, m_lista->tarjeta());
    m_lista->setFilas(filas);
}

QWidget* MedicacionCronica::filaDe(const MedicacionModel& m, QWidget* padre) {
    auto* fila = new FilaDeLista(padre);
    fila->setObjectName(QStringLiteral("medicacion"));
    fila->setProperty("medicacionId", m.id);
    fila->setProperty("activa", m.activa);
    fila->setIcono(QStringLiteral("medication"), AppTheme::color(this, m.activa ? C::primario : C::textoSecundario));
    fila->setTitulo(m.medicamento);
    if (!m.activa)
        if (auto* titulo = fila->findChild<QLabel*>(QStringLiteral("titulo"))) AppTheme::aplicarRol(titulo, AppTheme::Rol::textoSecundario);
    for (const QString& linea : lineasDe(m)) fila->agregarLinea(linea);
    fila->setAccion([this, m] { editar(m); });
    return fila;
}

void MedicacionCronica::editar(const std::optional<MedicacionModel>& medicacion) {
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    const std::optional<QString> id = medicacion ? std::optional<QString>(medicacion->id) : std::nullopt;
    alTerminar(MedicacionDialog::mostrar(this, medicacion, hoy), [this, id](const std::optional<DatosDeMedicacion>& datos) {
        // The dialog closed first: without a drug nothing is sent and nothing is said.
        if (!datos || datos->sinMedicamento()) return;
        const VeterinariaRepository& repo = m_ref.read(veterinariaRepositoryProvider);
        auto escritura = id ? repo.actualizarMedicacion(*id, datos->toJson()) : repo.crearMedicacion(m_mascotaId, datos->toJson());
        alTerminar(trasEscribir(std::move(escritura), m_ref.container(),
                                [mascotaId = m_mascotaId](ProviderContainer& c) { c.invalidate(medicacionesProvider(mascotaId)); }),
                   [] {}, [this](const std::exception_ptr& fallo) { mostrarSnack(pagina_de_tratamiento::mensajeDe(fallo)); });
    });
}
