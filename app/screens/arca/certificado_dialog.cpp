/*
 * Builds a dialog around one plain-text field that can be filled by pasting or from a picked file,
 * and closes with that field's text. The file path only writes into the field, so the user can
 * look over and edit what was read before accepting it. Whether the text is a certificate is not
 * checked here; the caller receives whatever the field holds.
 */
#include "screens/arca/certificado_dialog.h"

#include "core/navigation/guardia_de_tareas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/snack_host.h"
#include "screens/arca/pedido_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kAncho = 480;

}  // namespace

CertificadoDialog::CertificadoDialog(FileDialogs& archivos, QWidget* parent)
    : DialogCard(parent), m_archivos(archivos), m_guardia(new GuardiaDeTareas(this)) {
    setObjectName(QStringLiteral("CertificadoDialog"));
    setTitle(QStringLiteral("Cargar certificado"));
    auto* contenido = new QWidget(this);
    contenido->setObjectName(QStringLiteral("contenido"));
    contenido->setFixedWidth(kAncho);
    auto* col = columnaSinMargenes(contenido);
    m_elegir = botonDeVariante(QStringLiteral("Elegir archivo .crt"), "contorno", "elegirArchivo", contenido);
    m_elegir->setIcon(iconoMaterial(QStringLiteral("folder_open"), AppTheme::color(this, C::primario), 18));
    connect(m_elegir, &QPushButton::clicked, this, [this] { elegirArchivo(); });
    col->addWidget(m_elegir, 0, Qt::AlignLeft);
    col->addSpacing(10);
    col->addWidget(etiquetaDeTema(QStringLiteral("O pegá el texto del certificado"), AppFonts::estilo(Texto::detalle),
                                  AppTheme::Rol::textoSecundario, contenido));
    col->addSpacing(Espacio::xs);
    m_campo = new QPlainTextEdit(contenido);
    m_campo->setObjectName(QStringLiteral("certificado"));
    m_campo->setAccessibleName(QStringLiteral("O pegá el texto del certificado"));
    m_campo->setPlaceholderText(QStringLiteral("-----BEGIN CERTIFICATE-----\n...\n-----END CERTIFICATE-----"));
    const QFont mono = PedidoDialog::fuenteMonoespaciada();
    m_campo->setFont(mono);
    // The height limits follow the real line spacing of the font: with 13 pixels a line, the field
    // goes from 5 * 13 + 24 = 89 to 8 * 13 + 24 = 128 pixels and scrolls beyond that.
    const int linea = QFontMetrics(mono).lineSpacing();
    const int marco = 2 * 12;
    m_campo->setMinimumHeight(5 * linea + marco);
    m_campo->setMaximumHeight(8 * linea + marco);
    col->addWidget(m_campo);
    body()->addWidget(contenido);

    addAction(QStringLiteral("Cancelar"), std::optional<QVariant>())->setObjectName(QStringLiteral("cancelar"));
    // The text is read at the click, not when the button is made, so later edits are included.
    m_cargar = addAction(QStringLiteral("Cargar"), [this] { cerrar(QVariant(m_campo->toPlainText())); });
    m_cargar->setObjectName(QStringLiteral("cargar"));
}

void CertificadoDialog::elegirArchivo() {
    // The file arrives later, through the first callback; a failure goes to the second, which
    // shows it and leaves the field alone.
    m_guardia->alTerminar(
        m_archivos.openFile(QStringLiteral("Elegir certificado")),
        [this](const std::optional<PickedFile>& archivo) {
            // Leaving before setPlainText matters: it would wipe a text already pasted.
            if (!archivo || archivo->bytes.isEmpty()) return;
            m_campo->setPlainText(QString::fromUtf8(archivo->bytes));
        },
        [this](const QString& error) { mostrarSnack(this, error); });
}
