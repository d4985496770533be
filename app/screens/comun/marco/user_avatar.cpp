/*
 * Shows a person as a circle holding either a picture or initials. Each setter stores its value
 * and schedules a repaint, and painting asks the shared image store what it holds at that moment,
 * so no separate loading state is kept. Setting an address requests the picture, and the store's
 * finished signal brings the repaint that swaps the initials for it. The scaled picture is kept
 * between paints until the address or the pixel size changes.
 */
#include "screens/comun/marco/user_avatar.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/imagen_de_red.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

using C = AppTheme::Color;

namespace {

// The first character as the reader sees it: a surrogate pair stays whole.
QString primerCaracter(const QString& parte) {
    // A character outside the basic plane, such as an emoji, takes two QChars; cutting it to one
    // would leave half a character.
    if (parte.size() > 1 && parte.at(0).isHighSurrogate() && parte.at(1).isLowSurrogate()) return parte.left(2);
    return parte.left(1);
}

}  // namespace

UserAvatar::UserAvatar(const QString& nombre, const std::optional<QString>& direccion, int radio, QWidget* parent)
    : QWidget(parent), m_nombre(nombre), m_radio(radio) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(nombre);
    m_imagenes = &m_ref.read(imagenesDeRedProvider);
    // Connected before the first request below, so an answer that comes at once is not missed. The
    // store serves other widgets too, so the signal's address is compared with the current one.
    connect(m_imagenes, &ImagenesDeRed::terminada, this, [this](const QString& d) {
        if (m_direccion && *m_direccion == d) update();
    });
    setDireccion(direccion);
}

QString UserAvatar::iniciales(const QString& nombre) {
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    // "ana maría lópez" gives AL, "ana" gives A, and a name of blanks only gives "?".
    const QStringList partes = nombre.trimmed().split(blancos, Qt::SkipEmptyParts);
    if (partes.isEmpty()) return QStringLiteral("?");
    if (partes.size() == 1) return primerCaracter(partes.first()).toUpper();
    return (primerCaracter(partes.first()) + primerCaracter(partes.last())).toUpper();
}

void UserAvatar::setNombre(const QString& nombre) {
    if (nombre == m_nombre) return;
    m_nombre = nombre;
    setAccessibleName(nombre);
    update();
}

void UserAvatar::setDireccion(const std::optional<QString>& direccion) {
    // An empty address becomes no address, so the other methods need to test only the optional.
    m_direccion = direccion && !direccion->isEmpty() ? direccion : std::nullopt;
    // The cache key is only a size, so a new picture of the same size would otherwise keep showing
    // the old pixels.
    m_escalada = {};
    m_claveEscalada = -1;
    pedirImagen();
    update();
}

void UserAvatar::setRadio(int radio) {
    if (radio == m_radio) return;
    m_radio = radio;
    // The size hint derives from the radius, so the layout has to ask again.
    updateGeometry();
    update();
}

void UserAvatar::pedirImagen() {
    if (m_direccion && m_imagenes) m_imagenes->pedir(*m_direccion);
}

QImage UserAvatar::imagen() const {
    if (!m_direccion || !m_imagenes) return {};
    return m_imagenes->imagen(*m_direccion);
}

bool UserAvatar::muestraImagen() const { return !imagen().isNull(); }

void UserAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal d = 2.0 * m_radio;
    const QRectF circulo((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(Qt::NoPen);

    const QImage original = imagen();
    if (!original.isNull()) {
        p.setBrush(AppTheme::color(this, C::tenueSobreOscuro));
        p.drawEllipse(circulo);
        const qreal dpr = devicePixelRatioF();
        // The side is in device pixels: radius 20 at a ratio of 1.5 gives 60. The minimum of 1
        // keeps the scaling valid for radius 0.
        const int lado = qMax(1, qRound(d * dpr));
        if (m_claveEscalada != lado || m_escalada.isNull()) {
            // Covers the circle: the shorter side fills it, the longer one is cut evenly.
            const QImage cubierta =
                original.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // A 300x200 picture for a side of 60 becomes 90x60, and the copy starts at x = 15.
            m_escalada = QPixmap::fromImage(
                cubierta.copy((cubierta.width() - lado) / 2, (cubierta.height() - lado) / 2, lado, lado));
            m_claveEscalada = lado;
        }
        QPainterPath recorte;
        recorte.addEllipse(circulo);
        p.setClipPath(recorte);
        p.drawPixmap(circulo, m_escalada, QRectF(m_escalada.rect()));
        return;
    }

    p.setBrush(AppTheme::color(this, C::marca));  // teal on the dark profile page too
    p.drawEllipse(circulo);
    p.setPen(AppTheme::color(this, C::sobreColor));
    p.setFont(AppFonts::font(0.8 * m_radio, 700));
    p.drawText(circulo, Qt::AlignCenter, iniciales(m_nombre));
}
