/*
 * Shows a collapsible, numbered list of the steps to obtain an ARCA certificate, for production or
 * for testing. The header button's checked state decides whether the body is visible, while the
 * production flag picks both the title and the rows. Changing that flag rebuilds the rows inside
 * the same body, so an open or closed panel stays as the user left it.
 */
#include "screens/arca/arca_instrucciones.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "morvantel/arca_web_url.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

// Fixed width of the number column, so that the step texts start at the same x in each row.
constexpr int kAnchoNumero = 22;

}  // namespace

ArcaInstrucciones::ArcaInstrucciones(bool produccion, QWidget* parent) : QWidget(parent), m_produccion(produccion) {
    setObjectName(QStringLiteral("ArcaInstrucciones"));
    auto* col = columnaSinMargenes(this, Espacio::s);
    m_encabezado = new QToolButton(this);
    m_encabezado->setObjectName(QStringLiteral("encabezado"));
    m_encabezado->setCheckable(true);
    // Checked before `toggled` is connected, so the handler below does not run for this first
    // change.
    m_encabezado->setChecked(true);
    m_encabezado->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_encabezado->setAutoRaise(true);
    m_encabezado->setFont(AppFonts::estilo(Texto::lecturaFuerte));
    m_encabezado->setCursor(Qt::PointingHandCursor);
    col->addWidget(m_encabezado, 0, Qt::AlignLeft);
    m_cuerpo = new QWidget(this);
    m_cuerpo->setObjectName(QStringLiteral("filas"));
    m_filas = columnaSinMargenes(m_cuerpo, Espacio::s);
    col->addWidget(m_cuerpo);
    // The only place that opens or closes the body; the arrow changes with it, pointing to what
    // the next click does.
    connect(m_encabezado, &QToolButton::toggled, this, [this](bool abierto) {
        m_cuerpo->setVisible(abierto);
        m_encabezado->setIcon(iconoMaterial(abierto ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                            AppTheme::color(this, C::primario), 20));
    });
    // The initial open state never went through the handler, so its icon is set by hand; the body
    // needs nothing, being visible by default.
    m_encabezado->setIcon(iconoMaterial(QStringLiteral("expand_less"), AppTheme::color(this, C::primario), 20));
    // Called directly: setProduccion would return early, since the flag already holds this value.
    construirFilas();
}

// The same value leaves the rows untouched; a different one replaces them and the title.
void ArcaInstrucciones::setProduccion(bool produccion) {
    if (produccion == m_produccion) return;
    m_produccion = produccion;
    construirFilas();
}

// The button holds the open state; there is no separate flag to keep in step with it.
bool ArcaInstrucciones::abierta() const { return m_encabezado->isChecked(); }

QString ArcaInstrucciones::titulo() const { return m_encabezado->text(); }

// Needs the header, the body and its layout to exist already, so the constructor calls it last. It
// can run again at any time because it empties the layout before filling it.
void ArcaInstrucciones::construirFilas() {
    m_encabezado->setText(m_produccion ? QStringLiteral("Cómo sacar el certificado de producción")
                                       : QStringLiteral("Cómo sacar el certificado de prueba"));
    // takeAt(0) shifts the remaining items down, so index 0 is taken until the layout returns
    // null.
    while (QLayoutItem* item = m_filas->takeAt(0)) {
        // Deleting a layout item does not delete its widget, hence the two deletions. With
        // deleteLater the old row stays a child of the body until the event loop runs, so for a
        // moment old and new rows can both be found there.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    const QStringList textos = filas(m_produccion);
    for (int i = 0; i < textos.size(); ++i) {
        auto* fila = new QWidget(m_cuerpo);
        fila->setObjectName(QStringLiteral("fila"));
        auto* h = filaSinMargenes(fila);
        // The number comes from the position: i = 0 shows "1.", and the production list ends at
        // "6.", the test one at "5.". Adding or moving a text renumbers the rows by itself.
        auto* numero = etiquetaDeTema(QString::number(i + 1) + QLatin1Char('.'), AppFonts::estilo(Texto::cuerpoFuerte),
                                      AppTheme::Rol::textoPrincipal, fila);
        numero->setFixedWidth(kAnchoNumero);
        // Top alignment keeps the number beside the first line when the text wraps onto several.
        numero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        h->addWidget(numero, 0, Qt::AlignTop);
        auto* texto =
            etiquetaDeTema(textos[i], AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoPrincipal, fila, "texto");
        texto->setWordWrap(true);
        // The site's address is plain text inside a step, so selecting it is how the user copies
        // it.
        texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        h->addWidget(texto, 1);
        m_filas->addWidget(fila);
    }
}

// QStringLiteral needs a literal at compile time, so the macro must expand to a quoted string.
QString ArcaInstrucciones::sitioDeArca() { return QStringLiteral(MORVANTEL_ARCA_WEB_URL); }

// Works from its argument and not from `m_produccion`. The order of the texts is the order of the
// steps, and later ones rely on what earlier ones produced, such as the .csr file.
QStringList ArcaInstrucciones::filas(bool produccion) {
    const QString sitio = sitioDeArca();
    if (produccion) {
        return {
            QStringLiteral("Tocá \"Generar pedido de certificado\" y guardá el archivo .csr."),
            QStringLiteral("Entrá a ") + sitio +
                QStringLiteral(
                    " con tu clave fiscal (nivel 3) y abrí \"Administración de Certificados Digitales\" (si no "
                    "aparece, adherilo desde \"Administrador de Relaciones de Clave Fiscal\")."),
            QStringLiteral("Agregá un alias (por ejemplo \"brumelta\"), subí el archivo .csr y descargá el certificado "
                           "(.crt)."),
            QStringLiteral("En \"Administrador de Relaciones de Clave Fiscal\" tocá \"Nueva relación\", buscá ARCA > "
                           "WebServices > \"Facturación Electrónica\", y como representante elegí el certificado "
                           "(computador fiscal) que creaste."),
            QStringLiteral(
                "En \"Administración de puntos de venta y domicilios\" creá un punto de venta para web services "
                "(monotributo: \"Factura Electrónica - Monotributo - Web Services\"; inscripto: \"RECE para "
                "aplicativo y web services\"). Ese número va en el paso 1."),
            QStringLiteral("Volvé acá y tocá \"Cargar certificado\"."),
        };
    }
    // The test path has the request's text pasted in WSASS instead of a file uploaded, and asks
    // for no point of sale to be created.
    return {
        QStringLiteral("Tocá \"Generar pedido de certificado\" y guardá el archivo .csr (o copiá su texto)."),
        QStringLiteral("Entrá a ") + sitio +
            QStringLiteral(
                " con tu clave fiscal y adherí el servicio \"WSASS - Autogestión Certificados Homologación\" "
                "desde \"Administrador de Relaciones de Clave Fiscal\"."),
        QStringLiteral(
            "En WSASS tocá \"Nuevo certificado\", poné un nombre (por ejemplo \"brumelta\") y pegá el texto del "
            "pedido. Copiá el certificado que te da."),
        QStringLiteral("En WSASS tocá \"Crear autorización a servicio\": elegí ese certificado y el servicio \"wsfe - "
                       "Facturación Electrónica\"."),
        QStringLiteral(
            "Volvé acá y tocá \"Cargar certificado\" para pegarlo. En prueba podés usar cualquier punto de venta, "
            "por ejemplo 1."),
    };
}
