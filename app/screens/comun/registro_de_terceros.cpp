#include "screens/comun/registro_de_terceros.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/material_icon.h"
#include "screens/comun/app_scaffold.h"
#include "screens/comun/sesion_navegacion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using C = AppTheme::Color;

constexpr int kTamanoBusquedaDeTerceros = 16;
constexpr int kLadoBotonNuevoTercero = 56;
constexpr int kEspacioBajoLasFilas = 88;  // room under the last row for the floating button
constexpr int kRadioChipInactivo = 8;
constexpr qreal kTintaChipInactivo = 0.12;

// The round floating "+".
class BotonNuevoTercero : public QPushButton {
public:
    BotonNuevoTercero(const QString& texto, QWidget* parent = nullptr) : QPushButton(parent) {
        setObjectName(QStringLiteral("agregar"));
        setToolTip(texto);
        setAccessibleName(texto);
        setFixedSize(kLadoBotonNuevoTercero, kLadoBotonNuevoTercero);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        AppTheme::aplicarRol(this, AppTheme::Rol::botonPintado);
    }
    QSize sizeHint() const override { return {kLadoBotonNuevoTercero, kLadoBotonNuevoTercero}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(this, underMouse() ? C::titulo : C::primario));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setFont(fuenteIconos(26));
        p.setPen(AppTheme::color(this, C::sobreColor));
        p.drawText(rect(), Qt::AlignCenter, textoIconoMaterial(QStringLiteral("add")));
    }
};

}  // namespace

// ------------------------------------------------------------------------------------------------ chip

ChipInactivo::ChipInactivo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inactivo"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(AppFonts::estilo(Texto::detalleFuerte));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ChipInactivo::texto() const { return QStringLiteral("Inactivo"); }

QSize ChipInactivo::sizeHint() const {
    const QFontMetrics m(font());
    return {m.horizontalAdvance(texto()) + 2 * Espacio::s, m.height() + 2 * Espacio::xs};
}

void ChipInactivo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()), kRadioChipInactivo, kRadioChipInactivo);
    p.fillPath(fondo, AppTheme::color(this, C::error, kTintaChipInactivo));
    p.setPen(AppTheme::color(this, C::error));
    p.drawText(rect(), Qt::AlignCenter, texto());
}

// ------------------------------------------------------------------------------------------------- row

FilaDeTercero::FilaDeTercero(const QString& titulo, const QString& subtitulo, bool activo, std::function<void()> onTap,
                             QWidget* parent)
    : FilaDeLista(parent) {
    setObjectName(QStringLiteral("filaDeTercero"));
    setTitulo(titulo);
    m_subtitulo = agregarLinea(subtitulo, AppTheme::Rol::textoSecundario, Texto::cuerpo);
    m_subtitulo->setObjectName(QStringLiteral("subtitulo"));
    m_subtitulo->setVisible(!subtitulo.isEmpty());
    if (!activo) {
        m_chip = new ChipInactivo;
        agregarAlFinal(m_chip);
    }
    setAccion(std::move(onTap));
}

QString FilaDeTercero::subtitulo() const { return m_subtitulo->text(); }

QString FilaDeTercero::unirPartes(const QStringList& partes) {
    QStringList presentes;
    for (const QString& p : partes)
        if (!p.isEmpty()) presentes << p;
    return presentes.join(QStringLiteral(" · "));
}

// ------------------------------------------------------------------------------------------------ page

RegistroDeTerceros::RegistroDeTerceros(const Datos& datos, QWidget* parent) : Screen(parent) {
    setObjectName(datos.objectName);
    aplicarReglaDeSesionCerrada(this);
    m_marco = new AppScaffold(this, datos.titulo, datos.seccion);

    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    construirBusqueda(cuerpo, datos.pista);
    col->addWidget(m_busqueda->parentWidget());
    construirLista(datos);
    col->addWidget(m_area, 1);
    m_marco->setCuerpo(cuerpo);
    construirAgregar(datos);
}

EstadoVacio* RegistroDeTerceros::vacio() const { return m_lista->vacio(); }

void RegistroDeTerceros::construirBusqueda(QWidget* cuerpo, const QString& pista) {
    auto* franja = new QWidget(cuerpo);
    auto* fila = new QVBoxLayout(franja);
    fila->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    m_busqueda = new CampoDeBusqueda(pista, kTamanoBusquedaDeTerceros, franja);
    m_busqueda->setObjectName(QStringLiteral("busqueda"));
    fila->addWidget(m_busqueda);
}

void RegistroDeTerceros::construirLista(const Datos& datos) {
    m_lista = new ListaDeFilas(datos.textoVacio, nullptr, ListaDeFilas::Forma::llana);
    m_lista->vacio()->setIcono(datos.iconoVacio, C::textoSecundario);
    m_lista->setEspacioAlPie(kEspacioBajoLasFilas);
    m_pane = new AsyncPane(m_lista);
    m_area = new AreaRefrescable([this] { return refrescar(); });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(m_pane);
}

void RegistroDeTerceros::construirAgregar(const Datos& datos) {
    m_agregar = new BotonNuevoTercero(datos.textoAgregar);
    connect(m_agregar, &QPushButton::clicked, this, [this] { abrirNuevo(); });
    m_marco->setBotonFlotante(m_agregar);
    m_agregar->setVisible(false);
    m_ref.watch(usuarioActualProvider, [this, permiso = datos.permisoParaAgregar](const std::optional<UserModel>& u) {
        m_agregar->setVisible(puede(u, permiso));
    });
}

QCoro::Task<void> RegistroDeTerceros::refrescar() {
    // The pull is offered over rows only: over the empty text or the failed page it does nothing.
    if (m_filas.isEmpty() || m_pane->pagina() != AsyncPane::Pagina::datos || !m_recargar) return []() -> QCoro::Task<void> {
        co_return;
    }();
    return m_recargar();
}

void RegistroDeTerceros::setFilas(const QList<FilaDeTercero*>& filas) {
    m_filas = filas;
    m_lista->setFilas(QList<QWidget*>(filas.begin(), filas.end()));
}
