/*
 * Shows a pet's medications as tappable rows and runs the cycle of dialog, write and reload behind
 * them. The constructor gives the base tab its texts and the provider keyed by the pet's id;
 * filaDe turns each model into a row whose tap passes that model to editar, while the add button
 * passes none. editar waits for the dialog, chooses update or create by whether it started with an
 * id, and invalidates that same provider so the rows come from a new read.
 */
#include "screens/veterinaria/medicacion_cronica.h"

#include "core/formato/fechas.h"
#include "core/navigation/tras_escribir.h"
#include "core/theme/app_theme.h"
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
    // Both tests matter: an active medication with an end day shows no "Hasta" line, and a stopped
    // one without a date must not reach the dereference of hasta.
    if (!m.activa && m.hasta)
        lineas << QStringLiteral("Hasta ") + fechaCorta(*m.hasta) + QStringLiteral(" (terminada)");
    if (m.indicaciones) lineas << *m.indicaciones;
    // A text that is present but empty, such as indicaciones holding "", would otherwise become a
    // blank line in the row.
    lineas.removeAll(QString());
    return lineas;
}

MedicacionCronica::MedicacionCronica(QString mascotaId, QWidget* parent)
    : PestanaDeTratamiento(std::move(mascotaId),
                           {QStringLiteral("Medicación crónica"), QStringLiteral("Agregar"), "agregar",
                            QStringLiteral("No toma medicación de forma continua."), QStringLiteral("medication"),
                            QStringLiteral("No pudimos cargar la medicación.")},
                           parent) {
    setObjectName(QStringLiteral("MedicacionCronica"));
    connect(boton(), &QPushButton::clicked, this, [this] { editar(); });
    // The parameter has been moved into the base by now and hides the accessor of the same name,
    // so this-> is needed to read the id the base keeps.
    mostrar(medicacionesProvider(this->mascotaId()));
}

QWidget* MedicacionCronica::filaDe(const MedicacionModel& m, QWidget* padre) {
    auto* fila = new FilaDeLista(padre);
    fila->setObjectName(QStringLiteral("medicacion"));
    fila->setProperty("medicacionId", m.id);
    fila->setProperty("activa", m.activa);
    fila->setIcono(QStringLiteral("medication"), AppTheme::color(this, m.activa ? C::primario : C::textoSecundario));
    fila->setTitulo(m.medicamento);
    if (!m.activa)
        if (auto* titulo = fila->findChild<QLabel*>(QStringLiteral("titulo")))
            AppTheme::aplicarRol(titulo, AppTheme::Rol::textoSecundario);
    for (const QString& linea : lineasDe(m)) fila->agregarLinea(linea);
    // The action holds its own copy of the model, because m is only a reference and the tap comes
    // long after this call.
    fila->setAccion([this, m] { editar(m); });
    return fila;
}

void MedicacionCronica::editar(const std::optional<MedicacionModel>& medicacion) {
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    // Only the id has to survive until the dialog closes; its presence then selects the update.
    const std::optional<QString> id = medicacion ? std::optional<QString>(medicacion->id) : std::nullopt;
    alTerminar(MedicacionDialog::mostrar(this, medicacion, hoy), [this,
                                                                  id](const std::optional<DatosDeMedicacion>& datos) {
        // The dialog closed first: without a drug nothing is sent and nothing is said.
        if (!datos || datos->sinMedicamento()) return;
        const VeterinariaRepository& repo = m_ref.read(veterinariaRepositoryProvider);
        auto escritura =
            id ? repo.actualizarMedicacion(*id, datos->toJson()) : repo.crearMedicacion(mascotaId(), datos->toJson());
        // The invalidation captures the pet's id by value and not the tab. Success needs no
        // message, as the reloaded list shows it; only a failure is announced.
        alTerminar(
            trasEscribir(
                std::move(escritura), m_ref.container(),
                [mascotaId = mascotaId()](ProviderContainer& c) { c.invalidate(medicacionesProvider(mascotaId)); }),
            [] {}, [this](const std::exception_ptr& fallo) { mostrarSnack(pagina_de_tratamiento::mensajeDe(fallo)); });
    });
}
