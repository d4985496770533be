/*
 * Tells the user that a damaged database file was set aside, in a card that can cover several
 * files. mostrarEn is the way in: it adds to a notice already on screen, or else opens a new one.
 * Both ways end in agregar, which turns the paragraphs from parrafosDe into labels, so a second
 * file simply adds three more paragraphs under the first.
 */
#include "screens/comun/marco/aviso_de_base_apartada.h"

#include "core/async/lanzar.h"
#include "core/navigation/app_shell.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoDelTexto = 420;
}  // namespace

AvisoDeBaseApartada::AvisoDeBaseApartada(const SqlDatabase::SetAsideFile& archivo, QWidget* parent)
    : DialogCard(parent) {
    setObjectName(QStringLiteral("AvisoDeBaseApartada"));
    setTitle(kTitulo);
    // Only its button closes it: a stray click beside it must not lose what it says.
    setDismissible(false);
    auto* parrafos = new QWidget(this);
    m_parrafos = columnaSinMargenes(parrafos, Espacio::s);
    body()->addWidget(parrafos);
    // Needs m_parrafos, so it runs after the column is created.
    agregar(archivo);
    m_cerrar = addAction(QStringLiteral("Cerrar"), QVariant(true));
    m_cerrar->setObjectName(QStringLiteral("cerrar"));
    m_cerrar->setProperty("variante", QStringLiteral("relleno"));
    m_cerrar->style()->unpolish(m_cerrar);
    m_cerrar->style()->polish(m_cerrar);
}

QStringList AvisoDeBaseApartada::parrafosDe(const SqlDatabase::SetAsideFile& archivo) {
    const QFileInfo guardada(archivo.path);
    // The two-argument arg fills both places in one pass, so a folder whose name contains "%2" is
    // not altered. A path of /datos/x.db gives the folder /datos and the name x.db.
    return {QStringLiteral("Se guardó aparte y se empezó una nueva, que se vuelve a llenar al sincronizar."),
            archivo.notice.isEmpty() ? QStringLiteral("No tenía operaciones sin sincronizar.") : archivo.notice,
            QStringLiteral("La base dañada quedó en la carpeta %1, con el nombre %2.")
                .arg(QDir::toNativeSeparators(guardada.path()), guardada.fileName())};
}

void AvisoDeBaseApartada::agregar(const SqlDatabase::SetAsideFile& archivo) {
    for (const QString& parrafo : parrafosDe(archivo)) {
        QLabel* etiqueta =
            etiquetaDeTema(parrafo, AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoPrincipal, this, "parrafo");
        etiqueta->setWordWrap(true);
        etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A wrapping label has no fixed natural width, so setting one gives every paragraph the
        // same line length and lets its height follow from the text.
        etiqueta->setFixedWidth(kAnchoDelTexto);
        m_parrafos->addWidget(etiqueta);
    }
}

QString AvisoDeBaseApartada::texto() const {
    QStringList lineas;
    // Finds the labels by the object name agregar gives them, so that name must stay the same in
    // both places.
    for (const QLabel* l : findChildren<QLabel*>(QStringLiteral("parrafo"))) lineas << l->text();
    return lineas.join(QLatin1Char('\n'));
}

void AvisoDeBaseApartada::mostrarEn(AppShell* shell, const SqlDatabase::SetAsideFile& archivo) {
    // Without a shell or its dialog host there is nowhere to show the notice, and the call does
    // nothing.
    if (!shell || !shell->dialogos()) return;
    DialogHost* host = shell->dialogos();
    for (AvisoDeBaseApartada* abierto : host->findChildren<AvisoDeBaseApartada*>()) {
        // A card can be a child of the host without being the one shown; adding text to such a
        // card would leave the user without the message.
        if (host->muestra(abierto)) {
            abierto->agregar(archivo);
            return;
        }
    }
    lanzar(host->mostrar(new AvisoDeBaseApartada(archivo)), QStringLiteral("Aviso de base de datos apartada"));
}
