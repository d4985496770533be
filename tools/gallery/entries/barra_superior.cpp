// The top bar with fixture users and each synchronisation state. The clock stands still, the sync state is
// fixed, and the pictures are drawn here: nothing reaches the network or the local database.
#include "contenedor_de_entrada.h"
#include "core/widgets/disposicion.h"
#include "gallery.h"

#include "controllers/sync_controller.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_timers.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/sync_providers.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/comun/marco/sync_status_indicator.h"

#include <QBuffer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Serves as a key as well as an address: cajera() hands it to the bar and DescargaDeMuestra
// compares against it to choose the picture. Both must use this constant.
const QString kLogo = QStringLiteral("https://cdn.ejemplo.com.ar/negocios/veterinaria-sur/logo.png");
const QString kFoto = QStringLiteral("https://cdn.ejemplo.com.ar/usuarios/lucia-fernandez.png");

// Stands in for the sync controller with the state given at construction. build() ignores its Ref
// and so depends on no other provider that could change the state.
class SyncDeMuestra : public SyncController {
public:
    explicit SyncDeMuestra(SyncState s) : m_estado(std::move(s)) {}
    SyncState build(Ref&) override { return m_estado; }

private:
    SyncState m_estado;
};

// Encodes the painted image, because descargar has to return the bytes of an image file and not a
// QImage.
QByteArray png(const QImage& img) {
    QByteArray bytes;
    // The buffer writes into bytes through a pointer, so bytes is declared first and outlives it.
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// A business logo and a profile picture, painted.
class DescargaDeMuestra : public DescargaDeImagenes {
public:
    QCoro::Task<QByteArray> descargar(QUrl direccion) override {
        // A new QImage holds undefined pixels. Each branch therefore covers the whole area first,
        // one with a white fill and the other with the gradient.
        QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the logo's address gets the logo; any other address falls to the profile picture.
        if (direccion.toString() == kLogo) {
            img.fill(AppColors::color(AppColors::white));
            p.setBrush(AppColors::color(AppColors::callToAction));
            p.setPen(Qt::NoPen);
            // Centred in the 128-pixel square: 14 + 100 + 14 = 128. The icon inside it is centred
            // too, 28 + 72 + 28 = 128.
            p.drawEllipse(QRectF(14, 14, 100, 100));
            p.drawPixmap(QRect(28, 28, 72, 72),
                         pixmapMaterial(QStringLiteral("pets"), AppColors::color(AppColors::white), 72));
        } else {
            QLinearGradient fondo(0, 0, 0, 128);
            fondo.setColorAt(0, AppColors::color(AppColors::warning));
            fondo.setColorAt(1, AppColors::color(AppColors::callToAction));
            p.fillRect(img.rect(), fondo);
            // Centred across (8 + 112 + 8 = 128) but set against the bottom edge (16 + 112 = 128).
            p.drawPixmap(QRect(8, 16, 112, 112),
                         pixmapMaterial(QStringLiteral("person"), AppColors::color(AppColors::darkText), 112));
        }
        // Painting is closed before the image is encoded; otherwise the painter would stay active
        // on it until the coroutine ended.
        p.end();
        co_return png(img);
    }
};

// Sets both the photo and the logo address, so the bar has one picture for each branch of
// DescargaDeMuestra.
UserModel cajera() {
    UserModel u;
    u.id = QStringLiteral("u-17");
    u.name = QStringLiteral("Lucía Fernández");
    u.email = QStringLiteral("lucia@veterinariasur.com.ar");
    u.avatarUrl = kFoto;
    u.roles = {UserModel::kRolCajero};
    u.roleNames = {QStringLiteral("Empleado")};
    u.permissions = {QStringLiteral("ingresar_ventas"), QStringLiteral("abrir_caja")};
    u.tenantId = QStringLiteral("t-3");
    u.nombreComercio = QStringLiteral("Veterinaria Sur");
    u.logoUrl = kLogo;
    return u;
}

// Leaves avatarUrl and logoUrl unset, so the bar has to do without either picture.
UserModel duenio() {
    UserModel u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Martín Gómez");
    u.email = QStringLiteral("martin@elrefugio.com.ar");
    u.roles = {UserModel::kRolAdminComercio};
    u.roleNames = {QStringLiteral("Administrador")};
    u.tenantId = QStringLiteral("t-9");
    u.nombreComercio = QStringLiteral("Pet Shop El Refugio");
    return u;
}

// A page with the bar on top; below it, in words, what the indicator's tooltip reads.
QWidget* pagina(QWidget* ventana, const UserModel& usuario, SyncState sync, qint64 pendientes) {
    // The instant is in UTC, while estado() gives its time in local time. On a machine at UTC-3
    // the clock reads 17:42:08, 2 minutes and 8 seconds after the 17:40 of the last sync; in
    // another zone that distance changes.
    auto reloj = std::make_shared<FakeClock>(QDateTime(QDate(2025, 3, 14), QTime(20, 42, 8), Qt::UTC));
    // The container comes before the bar, so that the bar is built with the still clock, the fixed
    // state and the painted pictures.
    new gallery::ContenedorDeEntrada(
        ventana,
        {relojProvider.overrideWithValue(std::shared_ptr<Clock>(reloj)),
         temporizadoresProvider.overrideWithValue(std::shared_ptr<TimerSource>(std::make_shared<FakeTimerSource>())),
         syncControllerProvider.overrideWith([sync] { return std::make_shared<SyncDeMuestra>(sync); }),
         operacionesPendientesCountProvider.overrideWithValue(pendientes),
         imagenesDeRedProvider.overrideWithValue(
             std::make_shared<ImagenesDeRed>(std::make_shared<DescargaDeMuestra>()))});
    auto* p = new QWidget;
    auto* col = columnaSinMargenes(p);
    auto* barra = new HomeTopBar([] {});
    barra->setUsuario(usuario);
    col->addWidget(barra);
    // The indicator's text is copied once, while the page is built. The label does not follow
    // later changes, which is enough because the state is fixed.
    auto* nota = new QLabel(QStringLiteral("Estado de sincronización: ") + barra->indicador()->texto());
    nota->setFont(AppFonts::font(14));
    AppTheme::aplicarRol(nota, AppTheme::Rol::textoSecundario);
    nota->setContentsMargins(28, 20, 28, 0);
    col->addWidget(nota);
    // The stretch takes the spare height and keeps the bar and the note at the top.
    col->addStretch(1);
    return p;
}

// Every state made here carries the same sync time, so the entries differ in state, error text,
// user and pending count.
SyncState estado(SyncEstado e, std::optional<QString> error = std::nullopt) {
    return SyncState{e, QDateTime(QDate(2025, 3, 14), QTime(17, 40)), std::move(error)};
}

}  // namespace

GALLERY_ENTRY("barra-superior-cajera-con-logo", ventana) {
    return pagina(ventana, cajera(), estado(SyncEstado::sincronizado), 0);
}

GALLERY_ENTRY("barra-superior-duenio-sin-logo", ventana) {
    return pagina(ventana, duenio(), estado(SyncEstado::sincronizado), 0);
}

// Uses a default SyncState instead of estado(), so this entry supplies no last sync time.
GALLERY_ENTRY("barra-superior-sync-iniciando", ventana) { return pagina(ventana, duenio(), SyncState{}, 0); }

GALLERY_ENTRY("barra-superior-sync-sincronizando", ventana) {
    return pagina(ventana, cajera(), estado(SyncEstado::sincronizando), 1);
}

GALLERY_ENTRY("barra-superior-sync-sin-conexion", ventana) {
    return pagina(ventana, cajera(), estado(SyncEstado::sinConexion), 3);
}

// The one entry that passes an error text, here along with two pending operations.
GALLERY_ENTRY("barra-superior-sync-error", ventana) {
    return pagina(ventana, duenio(),
                  estado(SyncEstado::error, QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión.")),
                  2);
}
