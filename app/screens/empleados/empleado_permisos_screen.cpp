/*
 * Builds a page with one checkbox per known permission key, grouped under headings, and saves the
 * ticked set for one employee. The static table in grupos() drives the construction. Each toggle
 * goes through marcar(), which edits the working list m_elegidos, and guardar() sends that list
 * whole to the repository. On success the employee list is invalidated and the page is removed; on
 * failure it stays open with a message, its ticks intact.
 */
#include "screens/empleados/empleado_permisos_screen.h"

#include "core/navigation/app_navigator.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "providers/empleados_providers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoDeLaColumna = 560;

}  // namespace

const QList<EmpleadoPermisosScreen::Grupo>& EmpleadoPermisosScreen::grupos() {
    // Each clave is compared as is with the employee's permissions and sent back unchanged, so
    // renaming one here leaves its holders unticked with the old key still in their list. The
    // etiqueta is only shown.
    static const QList<Grupo> lista = {
        {QStringLiteral("Pacientes"),
         {{QStringLiteral("modificar_clientes"), QStringLiteral("Crear y cambiar dueños y mascotas")},
          {QStringLiteral("ver_historia_clinica"),
           QStringLiteral("Ver y cargar la historia clínica: consultas, recetas, vacunas y estudios")}}},
        {QStringLiteral("Ventas y caja"),
         {{QStringLiteral("ingresar_ventas"), QStringLiteral("Vender y cobrar")},
          {QStringLiteral("consultar_ventas"), QStringLiteral("Ver ventas y estadísticas")},
          {QStringLiteral("ingresar_devoluciones"), QStringLiteral("Hacer devoluciones")},
          {QStringLiteral("abrir_caja"), QStringLiteral("Abrir y cerrar caja")},
          {QStringLiteral("actualizar_caja"), QStringLiteral("Registrar movimientos de caja")}}},
        {QStringLiteral("Mercadería"),
         {{QStringLiteral("modificar_articulos"), QStringLiteral("Crear y cambiar artículos y precios")},
          {QStringLiteral("modificar_proveedores"), QStringLiteral("Crear y cambiar proveedores")},
          {QStringLiteral("ingresar_compras"), QStringLiteral("Cargar compras")}}},
        {QStringLiteral("Reportes"), {{QStringLiteral("ver_reportes"), QStringLiteral("Ver reportes")}}},
    };
    return lista;
}

// The base is initialised first, so the title reads the name before the parameter is moved from.
// m_elegidos copies from the member for the same reason, which needs m_empleado to stay declared
// before it.
EmpleadoPermisosScreen::EmpleadoPermisosScreen(EmpleadoModel empleado, QWidget* parent)
    : PaginaDeFormulario({.objectName = QStringLiteral("EmpleadoPermisosScreen"),
                          .titulo = QStringLiteral("Permisos de ") + empleado.name,
                          .anchoMaximo = kAnchoDeLaColumna,
                          .margen = Espacio::l,
                          .separacion = Espacio::xs},
                         parent),
      m_empleado(std::move(empleado)),
      m_elegidos(m_empleado.permissions) {
    QVBoxLayout* col = columna();
    QWidget* padre = contenido();

    for (const Grupo& g : grupos()) {
        auto* titulo =
            etiquetaDeTema(g.titulo, AppFonts::estilo(Texto::subtitulo), AppTheme::Rol::titulo, padre, "grupo");
        titulo->setContentsMargins(0, Espacio::m, 0, Espacio::xs);
        col->addWidget(titulo);
        for (const Permiso& p : g.permisos) {
            auto* c = new QCheckBox(p.etiqueta, padre);
            c->setObjectName(p.clave);
            c->setFont(AppFonts::estilo(Texto::lectura));
            c->setCursor(Qt::PointingHandCursor);
            c->setChecked(m_elegidos.contains(p.clave));
            c->setMinimumHeight(40);
            // The scroll area's content is transparent and passes that on: the box takes the theme's own colours.
            c->setPalette(AppTheme::de(padre).palette());
            // Connected after setChecked(), so the initial tick does not count as a change by the
            // user.
            connect(c, &QCheckBox::toggled, this, [this, clave = p.clave](bool marcado) { marcar(clave, marcado); });
            m_casillas.insert(p.clave, c);
            col->addWidget(c);
        }
    }

    col->addSpacing(Espacio::m);
    m_guardar = agregarBotonPrincipal(
        QStringLiteral("Guardar"), [this] { guardar(); }, Espera::guardando);
}

// A ticked key goes to the end once; unticking removes every copy. From [a, x, b], unticking and
// ticking a gives [x, b, a], and x stays even without a checkbox.
void EmpleadoPermisosScreen::marcar(const QString& clave, bool marcado) {
    if (marcado) {
        if (!m_elegidos.contains(clave)) m_elegidos.append(clave);
    } else {
        m_elegidos.removeAll(clave);
    }
}

void EmpleadoPermisosScreen::guardar() {
    // A second press while a save is running is ignored.
    if (ocupado()) return;
    alTerminar(
        m_ref.read(empleadosRepositoryProvider).cambiarPermisos(m_empleado.id, m_elegidos),
        [this, ocupado = marcarOcupado()](const EmpleadoModel&) {
            // Invalidated first, while the page and its m_ref are certainly still there.
            m_ref.invalidate(empleadosListProvider);
            if (AppNavigator* nav = navegador()) nav->remove(this);
        },
        [this] { mostrarSnack(QStringLiteral("No se pudieron guardar los permisos.")); });
}
