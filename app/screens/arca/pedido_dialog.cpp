/*
 * Shows a certificate request as read-only text and offers to copy it or save it to a file. Both
 * actions work from the stored request and not from the widget, and neither calls cerrar, so the
 * user can do one after the other before pressing "Listo". Saving runs as a separate task that
 * falls back to the clipboard, while copying is immediate.
 */
#include "screens/arca/pedido_dialog.h"

#include "core/async/lanzar.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/snack_host.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

constexpr int kAnchoPedido = 480;

// Saves the request; when the save dialog or the write fails the text goes to the clipboard instead.
QCoro::Task<void> guardarOCopiar(FileDialogs* archivos, Clipboard* portapapeles, QString csr, QString archivo) {
    // The handler only marks the failure, and the clipboard is written once the exception has been
    // dealt with. Any exception counts, whatever its type; a saveFile that ends without one leaves
    // the clipboard untouched.
    bool fallo = false;
    try {
        co_await archivos->saveFile(QStringLiteral("Guardar pedido de certificado"), archivo, csr.toUtf8());
    } catch (...) {
        fallo = true;
    }
    if (fallo) portapapeles->setText(csr);
}

}  // namespace

PedidoDialog::PedidoDialog(QString csr, QString archivo, Clipboard& portapapeles, FileDialogs& archivos,
                           QWidget* parent)
    : DialogCard(parent),
      m_csr(std::move(csr)),
      m_archivo(std::move(archivo)),
      m_portapapeles(portapapeles),
      m_archivos(archivos) {
    setObjectName(QStringLiteral("PedidoDialog"));
    setTitle(QStringLiteral("Pedido de certificado listo"));
    auto* contenido = new QWidget(this);
    contenido->setObjectName(QStringLiteral("contenido"));
    contenido->setFixedWidth(kAnchoPedido);
    auto* col = columnaSinMargenes(contenido, Espacio::m);
    auto* aviso =
        etiquetaDeTema(QStringLiteral("Guardalo o copialo para subirlo en ARCA. La clave queda guardada en el "
                                      "servidor, nunca sale de ahí."),
                       AppFonts::estilo(Texto::cuerpo), AppTheme::Rol::textoPrincipal, contenido);
    aviso->setWordWrap(true);
    col->addWidget(aviso);
    // Reads the member, because the `csr` parameter was already moved from in the initializer
    // list.
    m_texto = new QPlainTextEdit(m_csr, contenido);
    m_texto->setObjectName(QStringLiteral("csr"));
    m_texto->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own; this call adds selection
    // by keyboard.
    m_texto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_texto->setFont(fuenteMonoespaciada());
    m_texto->setFixedHeight(140);
    // Lines wrap at the width of the widget by default, so a horizontal bar has nothing to reach.
    m_texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppTheme::aplicarRol(m_texto, AppTheme::Rol::cajaDePedido);
    col->addWidget(m_texto);
    body()->addWidget(contenido);

    const QColor primario = AppTheme::color(this, C::primario);
    m_copiar = addAction(QStringLiteral("Copiar texto"), [this] { copiar(); });
    m_copiar->setObjectName(QStringLiteral("copiar"));
    m_copiar->setIcon(iconoMaterial(QStringLiteral("content_copy"), primario, 18));
    m_guardar = addAction(QStringLiteral("Guardar archivo"), [this] { guardar(); });
    m_guardar->setObjectName(QStringLiteral("guardar"));
    m_guardar->setIcon(iconoMaterial(QStringLiteral("save"), primario, 18));
    m_listo = addAction(QStringLiteral("Listo"), std::optional<QVariant>());
    m_listo->setObjectName(QStringLiteral("listo"));
}

QFont PedidoDialog::fuenteMonoespaciada() {
    // Pixels, like every size of the theme (AppFonts): a point size would draw it larger than the text around.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

void PedidoDialog::copiar() {
    m_portapapeles.setText(m_csr);
    // The copy is made in any case; only the notice needs the dialog to be still open.
    if (abierta()) mostrarSnack(this, QStringLiteral("Pedido copiado"));
}

void PedidoDialog::guardar() {
    // The task gets its own copies of both texts and no pointer to the dialog, so it does not
    // depend on the dialog staying alive. The clipboard and file services go by address and must
    // outlive the save.
    lanzar(guardarOCopiar(&m_archivos, &m_portapapeles, m_csr, m_archivo), QStringLiteral("PedidoDialog"));
}
