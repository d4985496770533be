/*
 * Builds the rows of a pet's vaccine and deworming list and runs the two writes started from it.
 * The constructor gives the base tab the pet's id and its texts, connects the button, then asks it
 * to show the pet's applications. The rows' texts come from static functions that take the start
 * of the day as a parameter; antesDeLasFilas() reads it from the clock provider and filaDe() uses
 * it through m_inicioDeHoy. Adding and deleting both invalidate the provider the list is read
 * from, and neither touches the rows itself.
 */
#include "screens/veterinaria/libreta_sanitaria.h"

#include "core/formato/fechas.h"
#include "core/navigation/tras_escribir.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/veterinaria/aplicacion_dialog.h"
#include "screens/veterinaria/pagina_de_tratamiento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using C = AppTheme::Color;

bool LibretaSanitaria::dosisPasada(const AplicacionModel& a, const QDateTime& inicioDelDia) {
    // The comparison is strict: on 10 March the limit is 10 March 00:00, so a dose due on 9 March
    // is past and one due on the 10th is not. A missing or invalid date is not past.
    return a.proximaDosis && a.proximaDosis->isValid() && *a.proximaDosis < inicioDelDia;
}

QStringList LibretaSanitaria::lineasDe(const AplicacionModel& a, const QDateTime& inicioDelDia) {
    QStringList lineas{etiquetaTipoAplicacion(a.tipo) + QStringLiteral(" · ") + fechaCorta(a.aplicadaEl)};
    // filaDe() recognises an overdue dose by the ending added here, so the text has to be changed
    // in both places.
    if (a.proximaDosis)
        lineas << QStringLiteral("Próxima dosis: ") + fechaCorta(*a.proximaDosis) +
                      (dosisPasada(a, inicioDelDia) ? QStringLiteral(" (pasada)") : QString());
    if (a.lote) lineas << QStringLiteral("Lote ") + *a.lote;
    return lineas;
}

QString LibretaSanitaria::iconoDe(const AplicacionModel& a) {
    return a.tipo == AplicacionModel::kTipoVacuna ? QStringLiteral("vaccines") : QStringLiteral("pest_control");
}

QString LibretaSanitaria::textoDeBorrado(const AplicacionModel& a) {
    return a.producto + QStringLiteral(", aplicada el ") + fechaCorta(a.aplicadaEl) +
           QStringLiteral(". Usalo solo si se cargó por error.");
}

LibretaSanitaria::LibretaSanitaria(QString mascotaId, QWidget* parent)
    : PestanaDeTratamiento(std::move(mascotaId),
                           {QStringLiteral("Vacunas y desparasitaciones"), QStringLiteral("Registrar"), "registrar",
                            QStringLiteral("Todavía no hay vacunas ni desparasitaciones registradas."),
                            QStringLiteral("vaccines"), QStringLiteral("No pudimos cargar la libreta.")},
                           parent) {
    setObjectName(QStringLiteral("LibretaSanitaria"));
    connect(boton(), &QPushButton::clicked, this, &LibretaSanitaria::agregar);
    // The constructor's parameter was moved into the base and hides the accessor of the same name,
    // hence the `this->`.
    mostrar(aplicacionesProvider(this->mascotaId()));
}

void LibretaSanitaria::antesDeLasFilas() {
    // Local midnight, taken once so that the rows of one showing are judged against the same day.
    m_inicioDeHoy = QDateTime(m_ref.read(relojProvider).nowLocal().date(), QTime(0, 0));
}

QWidget* LibretaSanitaria::filaDe(const AplicacionModel& a, QWidget* padre) {
    const auto [contenedor, fila] =
        pagina_de_tratamiento::filaConBorrar("aplicacion", "aplicacionId", a.id, padre, [this, a] { borrar(a); });
    fila->setIcono(iconoDe(a), AppTheme::color(this, C::primario));
    fila->setTitulo(a.producto);
    for (const QString& linea : lineasDe(a, m_inicioDeHoy)) {
        QLabel* l = fila->agregarLinea(linea);
        // An overdue dose stands out.
        if (linea.endsWith(QStringLiteral(" (pasada)"))) AppTheme::aplicarRol(l, AppTheme::Rol::textoDeError);
    }
    return contenedor;
}

void LibretaSanitaria::agregar() {
    const QDate hoy = m_ref.read(relojProvider).nowLocal().date();
    alTerminar(AplicacionDialog::mostrar(this, hoy), [this](const std::optional<RegistroDeAplicacion>& registro) {
        // The dialog closed first: a blank product sends nothing and says nothing.
        if (!registro || registro->sinProducto()) return;
        // The reload holds its own copy of the id and works on the container it is given, so it
        // needs nothing from this tab.
        alTerminar(
            trasEscribir(m_ref.read(veterinariaRepositoryProvider).crearAplicacion(mascotaId(), registro->toJson()),
                         m_ref.container(),
                         [id = mascotaId()](ProviderContainer& c) { c.invalidate(aplicacionesProvider(id)); }),
            [] {}, [this](const std::exception_ptr& fallo) { mostrarSnack(pagina_de_tratamiento::mensajeDe(fallo)); });
    });
}

void LibretaSanitaria::borrar(const AplicacionModel& aplicacion) {
    DialogHost* host = dialogos();
    if (!host) return;
    DialogCard* card =
        pagina_de_tratamiento::tarjetaDeBorrado(QStringLiteral("¿Borrar este registro?"), textoDeBorrado(aplicacion));
    alTerminar(host->mostrarPara<bool>(card), [this, id = aplicacion.id](std::optional<bool> si) {
        // A dialog closed without an answer counts as a no.
        if (!si || !*si) return;
        // No message either way; a failure is logged and the list stays as it was.
        lanzar(trasEscribir(
            m_ref.read(veterinariaRepositoryProvider).borrarAplicacion(id), m_ref.container(),
            [mascotaId = mascotaId()](ProviderContainer& c) { c.invalidate(aplicacionesProvider(mascotaId)); }));
    });
}
