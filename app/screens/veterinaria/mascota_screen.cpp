/*
 * Shows a pet's record as a sheet plus four clinical tabs, and holds the consultations tab itself.
 * Two watches drive the page: the user decides which tabs and actions exist, the pet fills the bar
 * and the sheet. Both end in actualizarPestanas(), which matches tab bar and page stack, then
 * calls mostrarPestana(), which builds a tab's content the first time it is shown and updates the
 * floating button. Pages opened from here invalidate the pet or its consultations afterwards, so
 * changes come back through the watches.
 */
#include "screens/veterinaria/mascota_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/disco.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/fila_envolvente.h"
#include "core/widgets/lista_de_filas.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/tarjeta_de_estado.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/secciones.h"
#include "screens/veterinaria/campos.h"
#include "screens/veterinaria/consulta_form_screen.h"
#include "screens/veterinaria/consulta_screen.h"
#include "screens/veterinaria/estudios.h"
#include "screens/veterinaria/libreta_sanitaria.h"
#include "screens/veterinaria/mascota_form_screen.h"
#include "screens/veterinaria/medicacion_cronica.h"
#include "sesion/usuario_actual.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

constexpr int kAnchoDeCelda = 220;
constexpr int kEspacioEntreCeldas = 32;
constexpr int kLadoDelEscudo = 64;
constexpr int kGlifoDelEscudo = 34;
constexpr int kTamanoDelNombre = 24;
constexpr int kIconoDeFila = 24;

// The position here is the tab's index, the page's index in the stack and the case in
// mostrarPestana(), so the three must be reordered together. The first tab is there for every
// user; the others need the clinical permission.
const QStringList kTitulosDePestana = {QStringLiteral("Ficha"), QStringLiteral("Consultas"),
                                       QStringLiteral("Medicación"), QStringLiteral("Vacunas"),
                                       QStringLiteral("Estudios")};

// The tabs under the page bar: the names in the muted colour, the selected one in the primary colour and
// underlined, on the bar's surface with a hairline under it.
class PestanasDeFicha : public QTabBar {
public:
    static constexpr int kAlto = 48;
    static constexpr int kSubrayado = 3;

protected:
    QSize tabSizeHint(int indice) const override {
        return {fontMetrics().horizontalAdvance(tabText(indice)) + 2 * Espacio::xl, kAlto};
    }
    // Equal to the preferred size, so names are not squeezed when space runs out; the bar scrolls
    // instead.
    QSize minimumTabSizeHint(int indice) const override { return tabSizeHint(indice); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::color(this, C::superficie));
        // The hairline is drawn before the tabs so that the selected tab's underline covers it.
        p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::color(this, C::borde));
        p.setFont(font());
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            const bool elegida = i == currentIndex();
            p.setPen(AppTheme::color(this, elegida ? C::primario : C::textoSecundario));
            p.drawText(r, Qt::AlignCenter, tabText(i));
            // QRect::bottom() is the last row inside the rectangle. In a tab 48 high starting at 0
            // it is 47, so the underline starts at 47 - 3 + 1 = 45 and fills rows 45 to 47.
            if (elegida)
                p.fillRect(QRect(r.left(), r.bottom() - kSubrayado + 1, r.width(), kSubrayado),
                           AppTheme::color(this, C::primario));
        }
    }
};

Dato* datoDeFicha(const char* nombre, const QString& etiqueta, const std::optional<QString>& valor) {
    auto* d = new Dato(etiqueta, valor);
    d->setObjectName(QString::fromLatin1(nombre));
    return d;
}

// The unit brings its own leading space. No value stays no value, so a unit is not shown alone.
std::optional<QString> conUnidad(const std::optional<double>& v, const char* unidad) {
    if (!v) return std::nullopt;
    return numeroAr(*v) + QString::fromUtf8(unidad);
}

// Colour and pixel ratio are fixed when the pixmap is made; the label does not follow later
// changes to them.
QLabel* iconoFijo(const QString& icono, const QColor& color, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setPixmap(pixmapMaterial(icono, color, kIconoDeFila, padre->devicePixelRatioF()));
    return l;
}

}  // namespace

// ---- The consultations tab ----

ConsultasDeMascota::ConsultasDeMascota(QString mascotaId, QWidget* parent)
    : WidgetConTareas(parent), m_mascotaId(std::move(mascotaId)) {
    setObjectName(QStringLiteral("consultas"));
    auto* capa = columnaSinMargenes(this);
    m_lista = new ListaDeFilas(QStringLiteral("Todavía no tiene consultas."), nullptr, ListaDeFilas::Forma::llana);
    // Leaves room under the last row so that the floating button does not cover it when scrolled
    // to the end.
    m_lista->setEspacioAlPie(BotonFlotante::kEspacioAlPie);
    m_lista->vacio()->setIcono(QStringLiteral("medical_services"), C::textoSecundario);
    const QString id = m_mascotaId;
    m_panel = new AsyncPane(m_lista);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setTextoDeError(QStringLiteral("No pudimos cargar las consultas."));
    // The pull works on the failed list too: that is how it is retried.
    m_area = new AreaRefrescable([this, id] { return esperarRecarga(m_ref.refresh(consultasProvider(id))); });
    m_area->setObjectName(QStringLiteral("lista"));
    m_area->setContenido(m_panel);
    capa->addWidget(m_area);
    m_panel->watch(m_ref, consultasProvider(m_mascotaId), [this](const QList<ConsultaModel>& c) { render(c); });
}

QString ConsultasDeMascota::subtituloDe(const ConsultaModel& c) {
    QStringList partes{fechaYHora(c.atendidaAt)};
    if (c.veterinario && !c.veterinario->trimmed().isEmpty()) partes << c.veterinario->trimmed();
    if (c.diagnostico && !c.diagnostico->trimmed().isEmpty()) {
        // Line breaks inside the diagnosis become spaces, because the parts are joined by line
        // breaks and each must stay on one line.
        QString d = c.diagnostico->simplified();
        // The cut is trimmed so that no space is left before the ellipsis. The ellipsis comes on
        // top of the limit: the result can be one character longer than kLargoDelDiagnostico.
        if (d.size() > kLargoDelDiagnostico) d = d.left(kLargoDelDiagnostico).trimmed() + QStringLiteral("…");
        partes << d;
    }
    return partes.join(QLatin1Char('\n'));
}

void ConsultasDeMascota::render(const QList<ConsultaModel>& consultas) {
    m_mostradas = consultas;
    QList<QWidget*> filas;
    for (const ConsultaModel& c : consultas) {
        auto* fila = new FilaDeLista(m_lista->tarjeta());
        fila->setObjectName(QStringLiteral("filaConsulta"));
        fila->setIcono(QStringLiteral("medical_services"), AppTheme::color(this, C::primario));
        fila->setTitulo(c.motivo);
        // Without wrapping, each part of the subtitle keeps to a single line.
        fila->agregarLinea(subtituloDe(c))->setWordWrap(false);
        if (!c.receta.isEmpty()) {
            QLabel* receta = iconoFijo(QStringLiteral("receipt_long"), AppTheme::color(this, C::textoSecundario), fila);
            receta->setObjectName(QStringLiteral("tieneReceta"));
            receta->setToolTip(QStringLiteral("Tiene receta"));
            fila->agregarAlFinal(receta);
        }
        // A copy for the row's action, which outlives the list `c` refers to.
        const QString id = c.id;
        fila->setAccion([this, id] { ver(id); });
        filas << fila;
    }
    m_lista->setFilas(filas);
}

void ConsultasDeMascota::ver(const QString& id) {
    const QString mascotaId = m_mascotaId;
    abrirYRecargar(this, new ConsultaScreen(id), [this, mascotaId] { m_ref.invalidate(consultasProvider(mascotaId)); });
}

// ---- The record ----

MascotaScreen::MascotaScreen(QString mascotaId, QWidget* parent)
    : PaginaDeDetalle(QString(), {.reglaDeSesion = false}, parent), m_mascotaId(std::move(mascotaId)) {
    setObjectName(QStringLiteral("MascotaScreen"));
    m_accionEditar = agregarAccion(QStringLiteral("edit"), QStringLiteral("Editar ficha"), "accionEditar");
    connect(m_accionEditar, &QToolButton::clicked, this, &MascotaScreen::editar);
    barra()->hide();  // only a spinner while the pet loads
    ponerVista(construirPestanas());
    panel()->setTextoDeError(QStringLiteral("No pudimos cargar la ficha."));
    construirBotonConsulta();

    // The watches come after the tabs and the button are built, because their callbacks use both.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_clinica = puede(u, Permiso::verHistoriaClinica);
        m_puedeEditar = puede(u, Permiso::modificarClientes);
        actualizarPestanas();
    });
    m_ref.watch(mascotaProvider(m_mascotaId), [this](const AsyncValue<MascotaModel>& v) { alCambiarMascota(v); });
    // The callback is empty because alCambiarMascota() draws the record; this watch ties the panel
    // to the same load.
    panel()->watch(m_ref, mascotaProvider(m_mascotaId), [](const MascotaModel&) {});
}

QWidget* MascotaScreen::construirPestanas() {
    QVBoxLayout* col = nullptr;
    QWidget* pagina = bloqueVacio("cargada", col);

    m_pestanas = new PestanasDeFicha;
    m_pestanas->setObjectName(QStringLiteral("pestanas"));
    m_pestanas->setExpanding(false);
    m_pestanas->setUsesScrollButtons(true);
    m_pestanas->setDrawBase(false);
    m_pestanas->setFont(AppFonts::estilo(Texto::cuerpoFuerte));
    m_pestanas->setCursor(Qt::PointingHandCursor);
    // Only the sheet's tab at first; actualizarPestanas() adds the rest once the user's
    // permissions are known.
    m_pestanas->addTab(kTitulosDePestana[0]);
    col->addWidget(m_pestanas);

    m_paginas = new QStackedWidget;
    m_paginas->setObjectName(QStringLiteral("paginas"));
    m_desplazamientoFicha = areaDesplazable("desplazamientoFicha", Desplazamiento::vertical);
    m_paginas->addWidget(m_desplazamientoFicha);
    col->addWidget(m_paginas, 1);

    // Connected last: adding the first tab already emits currentChanged, and mostrarPestana()
    // would then use the page stack and the floating button before they exist.
    connect(m_pestanas, &QTabBar::currentChanged, this, [this](int i) { mostrarPestana(i); });
    return pagina;
}

void MascotaScreen::construirBotonConsulta() {
    m_botonConsulta =
        BotonFlotante::extendido(QStringLiteral("add"), QStringLiteral("Nueva consulta"), "nuevaConsulta");
    m_botonConsulta->flotarSobre(this);
    m_botonConsulta->hide();
    connect(m_botonConsulta, &QPushButton::clicked, this, &MascotaScreen::nuevaConsulta);
}

// Takes a tab index, while the array starts at the second tab: contenido(1) reads m_contenidos[0].
// The result is null for the sheet, for an index out of range and for a tab not opened yet.
QWidget* MascotaScreen::contenido(int indice) const {
    if (indice < 1 || indice > int(m_contenidos.size())) return nullptr;
    return m_contenidos[size_t(indice - 1)];
}

void MascotaScreen::alCambiarMascota(const AsyncValue<MascotaModel>& valor) {
    // An error that is still being reloaded is not treated as a failure; it falls through to the
    // value, if there is one.
    if (valor.hasError() && !valor.isLoading()) {
        // Failed: an empty bar over the message.
        barra()->show();
        barra()->setTitulo(QString());
        // Forgetting the pet hides the edit action and the button, and makes the next successful
        // load differ from the stored one, so the sheet is drawn again even if the data is the
        // same.
        m_mascota.reset();
        actualizarPestanas();
        return;
    }
    const MascotaModel* m = valor.valueOrNull();
    if (!m) {
        // Loading without a value: the bar is hidden only when no pet has been shown, so a reload
        // does not take the title away.
        if (!m_mascota) barra()->hide();
        return;
    }
    barra()->show();
    barra()->setTitulo(m->nombre);
    // A reload that brings the same data leaves the sheet alone, which also keeps its scroll
    // position.
    if (m_mascota && *m_mascota == *m) return;
    m_mascota = *m;
    renderFicha();
    actualizarPestanas();
}

void MascotaScreen::actualizarPestanas() {
    m_accionEditar->setVisible(m_puedeEditar && m_mascota.has_value());
    // Five tabs with the clinical permission, otherwise just the sheet.
    const int querida = m_clinica ? int(kTitulosDePestana.size()) : 1;
    if (m_pestanas->count() != querida) {
        // Adding or removing tabs can change the current one, and the signal would reach
        // mostrarPestana() while bar and stack have different counts. It is held back here, and
        // the call at the end does the work once.
        const QSignalBlocker bloqueo(m_pestanas);
        if (querida < m_pestanas->count()) {
            m_pestanas->setCurrentIndex(0);
            while (m_pestanas->count() > querida) m_pestanas->removeTab(m_pestanas->count() - 1);
            while (m_paginas->count() > querida) {
                // removeWidget() takes the page out of the stack without deleting it, so that is
                // done separately.
                QWidget* p = m_paginas->widget(m_paginas->count() - 1);
                m_paginas->removeWidget(p);
                p->deleteLater();
            }
            // The contents were children of the deleted pages. Clearing the pointers lets
            // mostrarPestana() build them anew if the permission returns.
            m_contenidos.fill(nullptr);
        } else {
            while (m_pestanas->count() < querida) {
                m_pestanas->addTab(kTitulosDePestana[m_pestanas->count()]);
                // An empty page holds the tab's place until it is first shown, so its content
                // reads nothing from the backend before that. Going from one tab to five, the
                // first pass adds "Consultas" and names its page "pestana1", the same number as
                // its index.
                auto* hueco = new QWidget;
                hueco->setObjectName(QStringLiteral("pestana%1").arg(m_paginas->count()));
                columnaSinMargenes(hueco);
                m_paginas->addWidget(hueco);
            }
        }
    }
    // Runs even when the number of tabs has not changed, because the button also depends on the
    // pet and the permission.
    mostrarPestana(m_pestanas->currentIndex());
}

void MascotaScreen::mostrarPestana(int indice) {
    if (indice < 0) indice = 0;
    m_paginas->setCurrentIndex(indice);
    // Built once and kept, so going back to a tab finds it as it was left. The sheet, at index 0,
    // is filled by renderFicha() instead.
    if (indice >= 1 && !m_contenidos[size_t(indice - 1)]) {
        QWidget* c = nullptr;
        switch (indice) {
        case 1:
            c = new ConsultasDeMascota(m_mascotaId);
            break;
        case 2:
            c = new MedicacionCronica(m_mascotaId);
            break;
        case 3:
            c = new LibretaSanitaria(m_mascotaId);
            break;
        default:
            // Without a consultation, all the pet's attachments are listed.
            c = new Estudios(m_mascotaId, std::nullopt, false);
            break;
        }
        m_contenidos[size_t(indice - 1)] = c;
        // Relies on the layout that actualizarPestanas() gave the empty page.
        m_paginas->widget(indice)->layout()->addWidget(c);
    }
    actualizarBoton();
}

void MascotaScreen::actualizarBoton() {
    // A pet not loaded yet counts as not alive here, so the button stays hidden until the record
    // arrives.
    const bool viva = m_mascota && !m_mascota->fallecidaAt;
    m_botonConsulta->setVisible(m_clinica && viva && m_pestanas->currentIndex() == kPestanaConsultas);
}

// Absent parts are left out together with their separator. The clock is a parameter so that the
// age does not depend on the system's time.
QString MascotaScreen::lineaDelEncabezado(const MascotaModel& m, const Clock& reloj) {
    QStringList partes;
    const QString descripcion = m.descripcion();
    if (!descripcion.isEmpty()) partes << descripcion;
    if (const std::optional<QString> edad = m.edad(reloj)) partes << *edad;
    if (m.fallecidaAt && m.fallecidaAt->isValid())
        partes << QStringLiteral("Falleció el ") + fechaCorta(*m.fallecidaAt);
    return partes.join(QStringLiteral(" · "));
}

std::optional<QString> MascotaScreen::sexoDe(const MascotaModel& m) {
    if (!m.sexo || m.sexo->trimmed().isEmpty()) return std::nullopt;
    return *m.sexo == QStringLiteral("macho") ? QStringLiteral("Macho") : QStringLiteral("Hembra");
}

// Builds the whole sheet again from m_mascota and swaps it in at the end, so the old one stays in
// place until the new one is complete.
void MascotaScreen::renderFicha() {
    if (!m_mascota) return;
    const MascotaModel& m = *m_mascota;
    QVBoxLayout* col = nullptr;
    QWidget* lienzo = lienzoFluido(kAnchoDeColumnaClinica, QMargins(Espacio::xl, Espacio::xl, Espacio::xl, Espacio::xl),
                                   col, "ficha");
    // `col` was set by lienzoFluido(); its parent is the inner column, while `lienzo` is the outer
    // widget that goes into the scroll area.
    QWidget* contenido = col->parentWidget();

    col->addWidget(construirEncabezado(m));
    col->addSpacing(Espacio::xl);
    if (QWidget* alerta = construirAlerta(m)) {
        col->addWidget(alerta);
        col->addSpacing(Espacio::xl);
    }
    col->addWidget(construirCeldas(m));
    col->addWidget(datoDeFicha("senas", QStringLiteral("Señas particulares"), m.senasParticulares));
    col->addWidget(datoDeFicha("alimentacion", QStringLiteral("Alimentación"), m.alimentacion));
    col->addWidget(datoDeFicha("observaciones", QStringLiteral("Observaciones"), m.observaciones));
    if (m.dueno) {
        col->addSpacing(Espacio::s);
        col->addWidget(divisorDeFilas(nullptr));
        col->addSpacing(Espacio::s);
        col->addWidget(construirDueno(*m.dueno));
    }
    col->addStretch(1);

    // takeWidget() hands the old sheet over to the caller, which must delete it. On the first call
    // it returns null, and deleting null does nothing. m_ficha pointed into the old sheet, so it
    // is set again below.
    delete m_desplazamientoFicha->takeWidget();
    m_desplazamientoFicha->setWidget(lienzo);
    m_ficha = contenido;
}

QWidget* MascotaScreen::construirEncabezado(const MascotaModel& m) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("encabezado"));
    auto* fila = filaSinMargenes(w, Espacio::l);
    fila->addWidget(
        Disco::conIcono(kLadoDelEscudo, {C::primario, 0.14}, QStringLiteral("pets"), kGlifoDelEscudo, {C::primario}, w),
        0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(Espacio::fino);
    QLabel* nombre = etiquetaDeTema(m.nombre, AppFonts::font(kTamanoDelNombre, 700), R::titulo, w, "nombre");
    nombre->setWordWrap(true);
    textos->addWidget(nombre);
    QLabel* linea = etiquetaDeTema(lineaDelEncabezado(m, m_ref.read(relojProvider)), AppFonts::estilo(Texto::cuerpo),
                                   R::textoSecundario, w, "lineaEncabezado");
    linea->setWordWrap(true);
    textos->addWidget(linea);
    fila->addLayout(textos, 1);
    return w;
}

// Returns null without clinical data or when neither text is present; renderFicha() then leaves
// out the spacing too.
QWidget* MascotaScreen::construirAlerta(const MascotaModel& m) {
    const std::optional<QString> alergias = m.alergias ? textoONull(*m.alergias) : std::nullopt;
    const std::optional<QString> cronicas = m.enfermedadesCronicas ? textoONull(*m.enfermedadesCronicas) : std::nullopt;
    if (!m.tieneClinica || (!alergias && !cronicas)) return nullptr;
    // Tinted with the error colour.
    auto* caja = new TarjetaDeEstado({C::error, 0.08}, {C::error, 0.35}, Radio::tarjeta);
    caja->setObjectName(QStringLiteral("alerta"));
    auto* col = new QVBoxLayout(caja);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::fino);
    col->setSpacing(0);
    col->addWidget(datoDeFicha("alergias", QStringLiteral("Alergias"), alergias));
    col->addWidget(datoDeFicha("enfermedadesCronicas", QStringLiteral("Enfermedades crónicas"), cronicas));
    return caja;
}

QWidget* MascotaScreen::construirCeldas(const MascotaModel& m) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("celdas"));
    auto* fila = new FilaEnvolvente(w, kEspacioEntreCeldas, 0);
    auto celda = [&](const char* nombre, const QString& etiqueta, const std::optional<QString>& valor) {
        Dato* d = datoDeFicha(nombre, etiqueta, valor);
        // One width for all cells, so that they line up in columns when the row wraps.
        d->setFixedWidth(kAnchoDeCelda);
        fila->addWidget(d);
    };
    celda("sexo", QStringLiteral("Sexo"), sexoDe(m));
    // Three states: yes, no and not recorded. The last is passed on as no value, not as "No".
    celda(
        "castrado", QStringLiteral("Castrado/a"),
        m.castrado ? std::optional<QString>(*m.castrado ? QStringLiteral("Sí") : QStringLiteral("No")) : std::nullopt);
    // An invalid date is treated like a missing one.
    celda("nacimiento", QStringLiteral("Nacimiento"),
          m.fechaNacimiento && m.fechaNacimiento->isValid() ? std::optional<QString>(fechaCorta(*m.fechaNacimiento))
                                                            : std::nullopt);
    celda("peso", QStringLiteral("Peso"), conUnidad(m.pesoKg, " kg"));
    celda("altura", QStringLiteral("Altura a la cruz"), conUnidad(m.alturaCm, " cm"));
    celda("pelaje", QStringLiteral("Pelaje y color"), m.pelaje);
    celda("microchip", QStringLiteral("Microchip"), m.microchip);
    return w;
}

QWidget* MascotaScreen::construirDueno(const DuenoModel& d) {
    auto* fila = new FilaDeLista;
    fila->setObjectName(QStringLiteral("filaDueno"));
    fila->setCompacta();
    fila->setIcono(QStringLiteral("person"), AppTheme::color(this, C::textoSecundario));
    fila->setTitulo(d.nombre);
    QStringList partes;
    if (d.telefono && !d.telefono->trimmed().isEmpty()) partes << d.telefono->trimmed();
    if (d.direccion && !d.direccion->trimmed().isEmpty()) partes << d.direccion->trimmed();
    // Without phone or address the row has only its title, not an empty line.
    if (!partes.isEmpty()) fila->agregarLinea(partes.join(QStringLiteral(" · ")));
    fila->agregarAlFinal(iconoFijo(QStringLiteral("chevron_right"), AppTheme::color(this, C::textoSecundario), fila));
    // Copied because `d` refers into m_mascota, which is replaced when the pet is read again.
    const QString duenoId = d.id;
    fila->setAccion([this, duenoId] {
        // The owner's phone or address edited there shows here on the way back.
        const QString id = m_mascotaId;
        abrirYRecargar(this, crearPagina(FichaDeDueno{duenoId}), [this, id] { m_ref.invalidate(mascotaProvider(id)); });
    });
    return fila;
}

void MascotaScreen::editar() {
    // With no pet loaded there is nothing to fill the form with.
    if (!m_mascota) return;
    const QString id = m_mascotaId;
    abrirYRecargar(this, new MascotaFormScreen(m_mascota->clienteId, *m_mascota),
                   [this, id] { m_ref.invalidate(mascotaProvider(id)); });
}

void MascotaScreen::nuevaConsulta() {
    AppNavigator* nav = navegador();
    if (!nav || !m_mascota) return;
    const QString id = m_mascotaId;
    alTerminar(nav->pushFor<ConsultaModel>(new ConsultaFormScreen(*m_mascota, std::nullopt)),
               [this, id](const std::optional<ConsultaModel>& guardada) {
                   // Both are read again even when the form was closed without saving.
                   m_ref.invalidate(consultasProvider(id));
                   m_ref.invalidate(mascotaProvider(id));
                   // Looked up now and not captured before: the tab's content is deleted if the
                   // clinical permission goes away while the form is open, and this is then null.
                   auto* consultas = qobject_cast<ConsultasDeMascota*>(contenido(kPestanaConsultas));
                   // The button shows only on the consultations tab, for a living pet and with the
                   // permission, so its visibility tells that the user is still there. Only then
                   // is the saved consultation opened.
                   if (guardada && consultas && m_botonConsulta->isVisible()) consultas->ver(guardada->id);
               });
}
