/*
 * Supplies the row and the chip that the registers of third parties share, on top of
 * PaginaDeLista. A row always has its title and subtitle labels but creates a chip only for an
 * inactive record, so a change of state needs a new row. The chip is measured and painted by the
 * functions of pintar_chip.h.
 */
#include "screens/comun/registro_de_terceros.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/material_icon.h"
#include "screens/comun/pintar_chip.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using C = AppTheme::Color;

constexpr int kRadioChipInactivo = 8;
constexpr qreal kTintaChipInactivo = 0.12;

}  // namespace

// ------------------------------------------------------------------------------------------------ chip

ChipInactivo::ChipInactivo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inactivo"));
    // A click on the chip goes through to the row under it, so the row's action still runs.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set on the widget because `sizeHint` measures with font() and the painter starts with that
    // same font; the box and the text agree.
    setFont(AppFonts::estilo(Texto::detalleFuerte));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ChipInactivo::texto() const { return QStringLiteral("Inactivo"); }

QSize ChipInactivo::sizeHint() const { return tamanoDeChip(QFontMetrics(font()), texto()); }

void ChipInactivo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    pintarChip(p, rect(), kRadioChipInactivo, AppTheme::color(this, C::error, kTintaChipInactivo),
               AppTheme::color(this, C::error), texto());
}

// ------------------------------------------------------------------------------------------------- row

FilaDeTercero::FilaDeTercero(const QString& titulo, const QString& subtitulo, bool activo, std::function<void()> onTap,
                             QWidget* parent)
    : FilaDeLista(parent) {
    setObjectName(QStringLiteral("filaDeTercero"));
    setTitulo(titulo);
    m_subtitulo = agregarLinea(subtitulo, AppTheme::Rol::textoSecundario, Texto::cuerpo);
    m_subtitulo->setObjectName(QStringLiteral("subtitulo"));
    // An empty subtitle is hidden, not left out, so `subtitulo` can read the label in either case.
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
    // {"A", "", "B"} gives "A · B", with no doubled separator; when all parts are empty the result
    // is empty and the row hides its subtitle.
    for (const QString& p : partes)
        if (!p.isEmpty()) presentes << p;
    return presentes.join(QStringLiteral(" · "));
}

// ------------------------------------------------------------------------------------------------ page

QList<FilaDeTercero*> RegistroDeTerceros::filas() const {
    QList<FilaDeTercero*> r;
    // The cast is unchecked: the function a subclass gives to `mostrarLista` must build
    // FilaDeTercero rows or rows derived from it.
    for (QWidget* f : filasDeLaLista()) r << static_cast<FilaDeTercero*>(f);
    return r;
}
