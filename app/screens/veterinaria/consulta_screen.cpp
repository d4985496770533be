/*
 * Shows one consultation for reading, with its prescription, its studies and an action to edit it.
 * The consultation arrives first through consultaProvider; the pet id in it then starts a second
 * watch, on mascotaProvider. The handlers store what arrives in m_consulta and m_mascota and call
 * render(), which rebuilds the consultation's block from those two members. The studies stand
 * beside that block in the column, so a redraw does not touch them. Whatever needs the pet, such
 * as its name in the title and the edit action, waits until the pet is there.
 */
#include "screens/veterinaria/consulta_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/material_icon.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/pagina_de_detalle.h"
#include "screens/veterinaria/acciones_receta.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/consulta_form_screen.h"
#include "screens/veterinaria/estudios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kTamanoDelMotivo = 22;
// Two signs side by side need 200 + 32 + 200 = 432 pixels.
constexpr int kAnchoDeSigno = 200;
constexpr int kEspacioEntreSignos = 32;
constexpr int kIconoDeMedicamento = 24;
// Around each divider.
constexpr int kAireDelDivisor = Espacio::l;

// A divider with kAireDelDivisor over and under it, `yaDejado` of that over it already left by what is above.
void agregarDivisor(QVBoxLayout* col, int yaDejado) {
    // `yaDejado` must not be more than kAireDelDivisor, or the spacing would be negative. When it
    // is equal, nothing is added above the divider.
    col->addSpacing(kAireDelDivisor - yaDejado);
    col->addWidget(divisorDeFilas(nullptr));
    col->addSpacing(kAireDelDivisor);
}

// The Dato is made even without a value; render() asks its conValor() to learn whether it shows
// anything.
Dato* dato(const char* nombre, const QString& etiqueta, const std::optional<QString>& valor) {
    auto* d = new Dato(etiqueta, valor);
    d->setObjectName(QString::fromLatin1(nombre));
    return d;
}

}  // namespace

ConsultaScreen::ConsultaScreen(QString consultaId, QWidget* parent)
    : PaginaDeDetalle(QString(), {.reglaDeSesion = false, .soloVertical = true}, parent),
      m_consultaId(std::move(consultaId)) {
    setObjectName(QStringLiteral("ConsultaScreen"));
    m_accionEditar = agregarAccion(QStringLiteral("edit"), QStringLiteral("Editar"), "accionEditar");
    connect(m_accionEditar, &QToolButton::clicked, this, &ConsultaScreen::editar);
    barra()->hide();  // no bar while the consultation loads
    ponerColumna(construirColumna());
    panel()->setTextoDeError(QStringLiteral("No pudimos cargar la consulta."));

    // Starts after the column and the edit action exist, because the handler uses both. It takes
    // care of the bar and the content.
    m_ref.watch(consultaProvider(m_consultaId), [this](const AsyncValue<ConsultaModel>& v) { alCambiarConsulta(v); });
    // The same provider again, for the panel's own states. Its data function is empty because
    // alCambiarConsulta() already draws the content.
    panel()->watch(m_ref, consultaProvider(m_consultaId), [](const ConsultaModel&) {});
}

QWidget* ConsultaScreen::construirColumna() {
    QWidget* fondo =
        lienzoFluido(kAnchoDeColumnaClinica, QMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl), m_columna);
    // An empty block holds position 0 until render() puts the real one in its place.
    // observarMascota() counts on that position when it inserts at 1 and 2, ahead of the stretch.
    m_bloque = bloqueVacio();
    m_bloque->setObjectName(QStringLiteral("consulta"));
    m_columna->addWidget(m_bloque);
    m_columna->addStretch(1);
    return fondo;
}

void ConsultaScreen::alCambiarConsulta(const AsyncValue<ConsultaModel>& valor) {
    const ConsultaModel* c = valor.valueOrNull();
    if (!c) {
        // Loading: no bar at all; failed: the back arrow alone over the message.
        barra()->setVisible(valor.hasError());
        barra()->setTitulo(QString());
        m_accionEditar->hide();
        return;
    }
    barra()->show();
    // Compared before m_consulta is overwritten. A reload that brings an equal consultation does
    // not rebuild the block.
    const bool cambio = !m_consulta || !(*m_consulta == *c);
    m_consulta = *c;
    // Comes after m_consulta is stored, since the pet's handler calls render(), which does nothing
    // without a consultation.
    observarMascota(c->mascotaId);
    if (cambio) render();
}

void ConsultaScreen::observarMascota(const QString& mascotaId) {
    // The same pet is already being watched, so a reload of the consultation does not add another
    // watch.
    if (mascotaId == m_mascotaId) return;
    m_mascotaId = mascotaId;
    // The former pet is forgotten at once, so its name is not shown over another pet's
    // consultation.
    m_mascota.reset();
    if (!m_estudios) {
        // Built once: an upload in it reloads this consultation, which must not take the block away under it.
        auto* divisor = bloqueVacio();
        // The cast relies on bloqueVacio() giving its widget a QVBoxLayout, as do the casts in
        // render() and construirReceta().
        agregarDivisor(static_cast<QVBoxLayout*>(divisor->layout()), 0);
        m_columna->insertWidget(1, divisor);
        m_estudios = new Estudios(mascotaId, m_consultaId, true);
        m_estudios->setObjectName(QStringLiteral("estudios"));
        m_columna->insertWidget(2, m_estudios);
    }
    m_ref.watch(mascotaProvider(mascotaId), [this, mascotaId](const AsyncValue<MascotaModel>& v) {
        // A watch started for an earlier pet may still report; its values are ignored.
        if (mascotaId != m_mascotaId) return;
        // Stays empty when the pet could not be loaded, and render() then titles the page plainly
        // "Consulta" and hides the edit action.
        std::optional<MascotaModel> mascota;
        if (const MascotaModel* m = v.valueOrNull())
            mascota = *m;
        else if (v.isLoading())
            mascota = m_mascota;  // kept while it reloads
        // No redraw for an equal pet, nor while the known one reloads.
        if (mascota == m_mascota) return;
        m_mascota = std::move(mascota);
        render();
    });
}

void ConsultaScreen::render() {
    if (!m_consulta) return;
    const ConsultaModel& c = *m_consulta;
    barra()->setTitulo(m_mascota ? QStringLiteral("Consulta de ") + m_mascota->nombre : QStringLiteral("Consulta"));
    // The form needs the pet as well as the consultation, so without a pet there is nothing to
    // open.
    m_accionEditar->setVisible(m_mascota.has_value());

    auto* bloque = bloqueVacio();
    // The name passes to the new block, so it is found under the same name after each redraw.
    bloque->setObjectName(m_bloque->objectName());
    auto* col = static_cast<QVBoxLayout*>(bloque->layout());
    col->addWidget(textoSeleccionable(c.motivo, AppFonts::font(kTamanoDelMotivo, 700), R::titulo, "motivo"));
    col->addSpacing(Espacio::xs);
    QString cuando = fechaYHora(c.atendidaAt);
    if (c.veterinario && !c.veterinario->trimmed().isEmpty()) cuando += QStringLiteral(" · Atendió ") + *c.veterinario;
    col->addWidget(textoSeleccionable(cuando, AppFonts::estilo(Texto::cuerpo), R::textoSecundario, "atencion"));
    col->addSpacing(Espacio::l);
    // A shown datum leaves 12 under it; with none, the room under the attention line is there already.
    bool conDatos = false;
    // Hidden widgets are added too, so that the block owns them; only visible ones count for the
    // space above the divider.
    const auto agregar = [&](QWidget* w, bool visible) {
        col->addWidget(w);
        conDatos = conDatos || visible;
    };
    const auto agregarDato = [&](Dato* d) { agregar(d, d->conValor()); };
    agregarDato(dato("anamnesis", QStringLiteral("Anamnesis"), c.anamnesis));
    QWidget* signos = construirSignos(c);
    // isHidden() and not isVisible(): the block is not on screen yet, and isVisible() would be
    // false even for signs that will be shown.
    agregar(signos, !signos->isHidden());
    agregarDato(dato("examen", QStringLiteral("Hallazgos del examen"), c.examen));
    agregarDato(dato("diagnostico", QStringLiteral("Diagnóstico"), c.diagnostico));
    agregarDato(dato("tratamiento", QStringLiteral("Tratamiento e indicaciones"), c.tratamiento));
    agregarDato(dato("proximoControl", QStringLiteral("Próximo control"),
                     c.proximoControl && c.proximoControl->isValid()
                         ? std::optional<QString>(fechaCorta(*c.proximoControl))
                         : std::nullopt));
    agregarDato(dato("observaciones", QStringLiteral("Observaciones"), c.observaciones));
    // With data shown, Espacio::m is already there and the divider adds the rest up to Espacio::l.
    // Without data, the Espacio::l added under the attention line is enough and nothing is added.
    agregarDivisor(col, conDatos ? Espacio::m : Espacio::l);
    col->addWidget(construirReceta(c));

    // replaceWidget() keeps the position, so the divider and the studies stay where they are. It
    // hands back the old layout item, which the caller must delete; the old widget is not deleted
    // with it and goes separately.
    delete m_columna->replaceWidget(m_bloque, bloque);
    delete m_bloque;
    m_bloque = bloque;
}

QWidget* ConsultaScreen::construirSignos(const ConsultaModel& c) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("signos"));
    auto* fila = new FilaEnvolvente(w, kEspacioEntreSignos, 0);
    // The fixed width keeps the signs in even columns when the row wraps.
    auto signo = [&](const char* nombre, const QString& etiqueta, const QString& valor) {
        auto* d = dato(nombre, etiqueta, valor);
        d->setFixedWidth(kAnchoDeSigno);
        fila->addWidget(d);
    };
    // The test is for presence, not for the number, so a stored 0 is still shown.
    if (c.pesoKg) signo("peso", QStringLiteral("Peso"), numeroAr(*c.pesoKg) + QStringLiteral(" kg"));
    if (c.temperatura)
        signo("temperatura", QStringLiteral("Temperatura"), numeroAr(*c.temperatura) + QStringLiteral(" °C"));
    if (c.frecuenciaCardiaca)
        signo("frecuenciaCardiaca", QStringLiteral("Frecuencia cardíaca"),
              QString::number(*c.frecuenciaCardiaca) + QStringLiteral(" lpm"));
    if (c.frecuenciaRespiratoria)
        signo("frecuenciaRespiratoria", QStringLiteral("Frecuencia respiratoria"),
              QString::number(*c.frecuenciaRespiratoria) + QStringLiteral(" rpm"));
    if (c.condicionCorporal)
        signo("condicion", QStringLiteral("Condición corporal"),
              QString::number(*c.condicionCorporal) + QStringLiteral(" de 9"));
    // Texts of spaces alone are left out like absent ones.
    if (c.mucosas && !c.mucosas->trimmed().isEmpty()) signo("mucosas", QStringLiteral("Mucosas"), *c.mucosas);
    if (c.hidratacion && !c.hidratacion->trimmed().isEmpty())
        signo("hidratacion", QStringLiteral("Hidratación"), *c.hidratacion);
    w->setVisible(fila->count() > 0);
    return w;
}

QWidget* ConsultaScreen::construirReceta(const ConsultaModel& c) {
    auto* w = bloqueVacio();
    w->setObjectName(QStringLiteral("receta"));
    auto* col = static_cast<QVBoxLayout*>(w->layout());
    col->setSpacing(Espacio::m);
    col->addWidget(
        textoSeleccionable(QStringLiteral("Receta"), AppFonts::estilo(Texto::encabezado), R::titulo, "tituloReceta"));
    // Returns early, so an empty prescription has no actions under it.
    if (c.receta.isEmpty()) {
        col->addWidget(textoSeleccionable(QStringLiteral("No se recetó nada en esta consulta."),
                                          AppFonts::estilo(Texto::lectura), R::textoSecundario, "sinReceta"));
        return w;
    }
    for (const RecetaItemModel& item : c.receta) {
        auto* fila = new QWidget;
        fila->setObjectName(QStringLiteral("lineaReceta"));
        auto* h = filaSinMargenes(fila, Espacio::l);
        auto* icono = new QLabel;
        // Drawn at this screen's pixel ratio to stay sharp on dense displays; the label itself has
        // no parent yet to take it from.
        icono->setPixmap(pixmapMaterial(QStringLiteral("medication"), AppTheme::color(this, C::primario),
                                        kIconoDeMedicamento, devicePixelRatioF()));
        h->addWidget(icono, 0, Qt::AlignTop);
        auto* v = columnaSinMargenes(nullptr, Espacio::fino);
        v->addWidget(
            textoSeleccionable(item.medicamento, AppFonts::estilo(Texto::destacado), R::textoPrincipal, "medicamento"));
        const QString detalle = item.detalle();
        if (!detalle.isEmpty())
            v->addWidget(textoSeleccionable(detalle, AppFonts::estilo(Texto::cuerpo), R::textoSecundario, "detalle"));
        if (item.indicaciones && !item.indicaciones->trimmed().isEmpty())
            v->addWidget(textoSeleccionable(*item.indicaciones, AppFonts::estilo(Texto::cuerpo), R::textoSecundario,
                                            "indicaciones"));
        h->addLayout(v, 1);
        col->addWidget(fila);
    }
    // The actions need the pet. If it arrives after the consultation, observarMascota() calls
    // render() again and they appear then.
    if (m_mascota) {
        col->addSpacing(Espacio::xs);
        col->addWidget(new AccionesReceta(c, *m_mascota));
    }
    return w;
}

void ConsultaScreen::editar() {
    // Both are dereferenced below, so the method does nothing until both have arrived.
    if (!m_consulta || !m_mascota) return;
    const QString id = m_consultaId;
    // The form gets its own copies and leaves this page's data alone. What was saved comes back
    // through the reload function: it invalidates the consultation, and the watch started in the
    // constructor brings the new value to alCambiarConsulta().
    abrirYRecargar(this, new ConsultaFormScreen(*m_mascota, *m_consulta),
                   [this, id] { m_ref.invalidate(consultaProvider(id)); });
}
