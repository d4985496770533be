// The top bar and its controls: the clock of Argentina, the sync indicator's texts, the avatar's initials
// and pictures, and the two layouts of the bar.
#include "screens/comun/marco/barra_superior_fixture.h"

#include "core/theme/app_colors.h"
#include "core/widgets/asset_image.h"
#include "core/widgets/company_title.h"
#include "core/widgets/texto_recortado.h"
#include "screens/comun/marco/home_top_bar.h"
#include "screens/comun/marco/live_clock.h"
#include "screens/comun/marco/notificaciones_boton.h"
#include "screens/comun/marco/sync_status_indicator.h"
#include "screens/comun/marco/user_avatar.h"
#include "support/zona_del_proceso.h"

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <ctime>

namespace barra_test {
namespace {

using testing_support::procesarEventos;

// ---- Clock ---------------------------------------------------------------------------------------

TEST(LiveClockTexto, argentinaEsUtcMenosTresEnCualquierZonaDelEquipo) {
    // One instant in UTC with the two lines the clock must show for it.
    struct Caso {
        QDateTime utc;
        const char* fecha;
        const char* hora;
    };
    // Three hours are subtracted before the day is named, so the rows sit around that shift: 03:00
    // UTC is exactly midnight, 02:59:59 on 1 March 2024 falls back to the leap day, and 01:00 on 1
    // January belongs to the year before.
    const Caso casos[] = {
        // 02:30 UTC on a Monday is still Sunday evening in Argentina.
        {QDateTime(QDate(2025, 1, 6), QTime(2, 30), Qt::UTC), "Domingo, 05/01/2025", "23:30:00"},
        {QDateTime(QDate(2025, 1, 6), QTime(3, 0), Qt::UTC), "Lunes, 06/01/2025", "00:00:00"},
        {QDateTime(QDate(2024, 3, 1), QTime(2, 59, 59), Qt::UTC), "Jueves, 29/02/2024", "23:59:59"},
        {QDateTime(QDate(2025, 7, 9), QTime(12, 5, 7), Qt::UTC), "Miércoles, 09/07/2025", "09:05:07"},
        {QDateTime(QDate(2025, 1, 1), QTime(1, 0), Qt::UTC), "Martes, 31/12/2024", "22:00:00"},
    };
    using testing_support::kDosZonas;
    // The table is repeated under three process zones, each set by a local object that lives for
    // one pass. A clock that leaned on the machine's own zone would not give the same lines in all
    // of them.
    for (const char* zona : {kDosZonas[0], kDosZonas[1], testing_support::kZonaMasCinco}) {
        const testing_support::ZonaDelProceso enZona(zona);
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(zona) + " " + caso.utc.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(LiveClock::lineaDeFecha(caso.utc), QString::fromUtf8(caso.fecha));
            EXPECT_EQ(LiveClock::lineaDeHora(caso.utc), QString::fromUtf8(caso.hora));
            // The same instant given as machine-local time reads the same.
            EXPECT_EQ(LiveClock::lineaDeHora(caso.utc.toLocalTime()), QString::fromUtf8(caso.hora));
        }
    }
}

TEST_F(BarraTest, elRelojAvanzaCadaSegundoDesdeQueSeMuestraYParaAlIrse) {
    // This widget hides the fixture's fake clock of the same name. Time is moved through `tics`,
    // which was built over that fake clock.
    auto reloj = std::make_unique<LiveClock>(QFont(), Qt::white);
    // Both lines are filled on construction, before the widget is shown and before any tick.
    EXPECT_EQ(reloj->fecha(), QStringLiteral("Domingo, 05/01/2025"));
    EXPECT_EQ(reloj->hora(), QStringLiteral("23:30:00"));
    EXPECT_EQ(tics->pendientes(), 0u) << "no timer before it is shown";

    reloj->show();
    tics->avanzar(1s);
    EXPECT_EQ(reloj->hora(), QStringLiteral("23:30:01"));
    // With the second already passed this adds up to 30 minutes, taking 23:30:00 to midnight, so
    // the date line has to change along with the time.
    tics->avanzar(29min + 59s);
    EXPECT_EQ(reloj->fecha(), QStringLiteral("Lunes, 06/01/2025"));
    EXPECT_EQ(reloj->hora(), QStringLiteral("00:00:00"));

    reloj->hide();
    reloj->show();
    EXPECT_EQ(tics->pendientes(), 1u) << "showing it again starts no second timer";
    // Destroying the clock must withdraw its timer too, or a later tick would call into a widget
    // that no longer exists.
    reloj.reset();
    EXPECT_EQ(tics->pendientes(), 0u);
}

// ---- Sync indicator ------------------------------------------------------------------------------

TEST(SyncStatusIndicatorTexto, colorYTextoPorEstadoConLasOperacionesPendientes) {
    struct Caso {
        SyncEstado estado;
        std::optional<QString> error;
        QRgb color;
        const char* texto;
    };
    // Only the error state carries a detail, and its text is joined to the fixed words after a
    // colon.
    const Caso casos[] = {
        {SyncEstado::desconocido, {}, AppColors::mint, "Iniciando..."},
        {SyncEstado::sincronizando, {}, AppColors::warning, "Sincronizando..."},
        {SyncEstado::sincronizado, {}, AppColors::success, "Sincronizado"},
        {SyncEstado::sinConexion, {}, AppColors::error, "Sin conexión"},
        {SyncEstado::error, QStringLiteral("HTTP 500"), AppColors::error, "Error al sincronizar: HTTP 500"},
    };
    // Zero adds no line at all, one uses the singular, and the plural starts at two. The line
    // break is part of the suffix, so the state always stays on the first line.
    const std::pair<qint64, const char*> cuentas[] = {
        {0, ""},
        {1, "\n1 operación sin sincronizar"},
        {2, "\n2 operaciones sin sincronizar"},
        {3, "\n3 operaciones sin sincronizar"},
    };
    // Five states by four counts give twenty texts, which shows that the count line does not
    // depend on the state. The colour depends on the state alone and is checked once for each.
    for (const Caso& caso : casos) {
        EXPECT_EQ(SyncStatusIndicator::colorDe(caso.estado), QColor::fromRgba(caso.color)) << caso.texto;
        for (const auto& [n, linea] : cuentas) {
            const SyncState s{caso.estado, std::nullopt, caso.error};
            EXPECT_EQ(SyncStatusIndicator::textoDe(s, n), QString::fromUtf8(caso.texto) + QString::fromUtf8(linea));
        }
    }
}

TEST_F(BarraTest, elIndicadorSigueElEstadoYLaCuentaQueCuentaCeroMientrasCargaOFalla) {
    SyncStatusIndicator indicador;
    EXPECT_EQ(indicador.toolTip(), QStringLiteral("Iniciando..."));
    EXPECT_EQ(indicador.pendientes(), 0);
    // The sink is stored only when the provider is first watched, which building the indicator
    // must have done. Stopping here keeps the lines below from reading an empty optional.
    ASSERT_TRUE(pendientes->has_value());
    // Kept as the reference width: the indicator has to grow when a count appears and return to
    // exactly this size when it goes.
    const int anchoSinCuenta = indicador.sizeHint().width();

    (*pendientes)->add(2);
    ponerSync({SyncEstado::sinConexion, std::nullopt, std::nullopt});
    // No events are processed after the two changes, so the indicator must already have followed
    // both the count and the state.
    EXPECT_EQ(indicador.pendientes(), 2);
    EXPECT_EQ(indicador.toolTip(), QStringLiteral("Sin conexión\n2 operaciones sin sincronizar"));
    EXPECT_EQ(indicador.color(), QColor::fromRgba(AppColors::error));
    EXPECT_GT(indicador.sizeHint().width(), anchoSinCuenta) << "the count shows beside the dot";

    (*pendientes)->addError(std::runtime_error("la base no abre"));
    // A failure drops the count to zero instead of keeping the last 2. The state comes from
    // another provider, so "Sin conexión" stays.
    EXPECT_EQ(indicador.pendientes(), 0);
    EXPECT_EQ(indicador.toolTip(), QStringLiteral("Sin conexión"));
    EXPECT_EQ(indicador.sizeHint().width(), anchoSinCuenta);
}

// ---- Avatar --------------------------------------------------------------------------------------

TEST(UserAvatarIniciales, reglaDeIniciales) {
    // The initials come from the first and the last word, so "Juan Carlos Gómez" gives JG and
    // skips the middle name. Spaces, tabs and line breaks all separate words, a single word gives
    // one letter, and a blank name gives "?". Capitals keep their accent, as in "É".
    const std::pair<const char*, const char*> casos[] = {
        {"  ana  maría pérez ", "AP"}, {"Ana", "A"},        {"", "?"},        {"   \t ", "?"}, {"érica", "É"},
        {"Juan\tCarlos\nGómez", "JG"}, {"ana maria", "AM"}, {"🐶 Toby", "🐶T"},  // a character outside the basic plane
                                                                               // stays whole
    };
    for (const auto& [nombre, esperadas] : casos)
        EXPECT_EQ(UserAvatar::iniciales(QString::fromUtf8(nombre)), QString::fromUtf8(esperadas)) << nombre;
}

TEST_F(BarraTest, unaFotoQueNoLlegaDejaLasInicialesYCadaDireccionSePideUnaVez) {
    const QString buena = QStringLiteral("https://cdn.ejemplo.com/ana.png");
    const QString rota = QStringLiteral("https://cdn.ejemplo.com/rota.png");
    descarga->fallidas << rota;
    // Holds the downloads back so that the avatars can be observed before their pictures arrive.
    descarga->retener = true;

    // Two avatars ask for the same address while its download is still under way, so the second
    // has to join the first request and not start another.
    UserAvatar a(QStringLiteral("Ana Pérez"), buena, 20);
    UserAvatar b(QStringLiteral("Ana Pérez"), buena, 18);
    UserAvatar roto(QStringLiteral("Ana Pérez"), rota, 20);
    EXPECT_FALSE(a.muestraImagen()) << "initials while the picture is on its way";

    // The signal wakes only downloads that are already waiting, so they must have started while
    // the avatars were being built. One then returns its picture and the other throws.
    descarga->soltar();
    procesarEventos();
    EXPECT_TRUE(a.muestraImagen());
    EXPECT_TRUE(b.muestraImagen());
    EXPECT_FALSE(roto.muestraImagen());
    roto.adjustSize();
    // With a radius of 20, this point lies on the vertical axis 3 pixels from the top: inside the
    // circle but above the letters, where only the fill colour shows.
    EXPECT_EQ(ui_test::captura(&roto).pixelColor(20, 3), QColor::fromRgba(AppColors::primary))
        << "the initials' circle stays";

    // Later avatars, repaints and the same address again fetch nothing more, also for the broken one.
    UserAvatar c(QStringLiteral("Otra"), buena, 16);
    UserAvatar otraVezRoto(QStringLiteral("Otra"), rota, 16);
    a.setDireccion(buena);
    ui_test::captura(&a);
    procesarEventos();
    EXPECT_TRUE(c.muestraImagen());
    EXPECT_FALSE(otraVezRoto.muestraImagen());
    // Five avatars and one repeated address make two requests in all. The fake records an address
    // before it waits, so an extra request would appear here even if it never finished.
    EXPECT_EQ(descarga->pedidas, (QStringList{buena, rota}));
}

TEST_F(BarraTest, soloSePidenDireccionesWeb) {
    // Two schemes that are not web ones, a text that is no address, and a web scheme without a
    // host.
    for (const char* d : {"file:///etc/passwd", "ftp://ejemplo.com/a.png", "no es una direccion", "https://"}) {
        UserAvatar a(QStringLiteral("Ana"), QString::fromUtf8(d), 20);
        EXPECT_FALSE(a.muestraImagen()) << d;
    }
    UserAvatar vacia(QStringLiteral("Ana"), QString(), 20);
    // An avatar without a picture could still be waiting for one, so the empty request list is
    // what proves that nothing was asked for.
    EXPECT_TRUE(descarga->pedidas.isEmpty()) << descarga->pedidas.join(QLatin1Char(' ')).toStdString();
}

// ---- Top bar -------------------------------------------------------------------------------------

class Barra : public BarraTest {
protected:
    // A bar as the only content of a window `ancho` wide.
    HomeTopBar* abrir(int ancho, const std::optional<UserModel>& u) {
        // Replacing the window destroys the previous one together with its bar, so a pointer from
        // an earlier call must not be used after this.
        ventana = std::make_unique<QWidget>();
        auto* col = new QVBoxLayout(ventana.get());
        col->setContentsMargins(0, 0, 0, 0);
        auto* barra = new HomeTopBar([this] { ++cierres; }, ventana.get());
        barra->setUsuario(u);
        col->addWidget(barra);
        // The stretch takes the spare height, so the bar keeps its own height at the top of the
        // window.
        col->addStretch(1);
        ventana->resize(ancho, 720);
        ventana->show();
        // Positions are measured only after this, once the layout has had its events.
        procesarEventos();
        return barra;
    }
    // Centre of `w` in the bar's coordinates.
    static QPoint centro(HomeTopBar* barra, QWidget* w) { return w->mapTo(barra, w->rect().center()); }

    // Owns the bar as well, through the Qt parent given in abrir().
    std::unique_ptr<QWidget> ventana;
    int cierres = 0;
};

TEST_F(Barra, anchaEnUnaFilaYAngostaEnTresSegunElAnchoDeLaVentana) {
    auto* barra =
        abrir(1280, usuario("Ana Pérez", {QStringLiteral("Administrador")}, QStringLiteral("Veterinaria Sur")));
    ASSERT_TRUE(barra->esAnchoActual());
    EXPECT_TRUE(barra->marca()->showText());
    EXPECT_EQ(barra->marca()->height(), 92);
    EXPECT_EQ(barra->avatar()->radio(), 20);
    EXPECT_TRUE(barra->findChild<QWidget*>(QStringLiteral("separador"))->isVisible());
    // The avatar's centre stands for the whole row. The others may differ by 2 pixels, because
    // items of different heights do not centre on exactly the same pixel.
    const int fila = centro(barra, barra->avatar()).y();
    for (QWidget* w :
         {static_cast<QWidget*>(barra->reloj()), static_cast<QWidget*>(barra->indicador()),
          static_cast<QWidget*>(barra->notificaciones()), static_cast<QWidget*>(barra->botonCerrarSesion()),
          barra->bloqueNegocio(), static_cast<QWidget*>(barra->marca())}) {
        EXPECT_NEAR(centro(barra, w).y(), fila, 2) << w->objectName().toStdString();
    }
    // Left to right: brand, business, clock, dot, bell, user, sign-out.
    EXPECT_LT(centro(barra, barra->marca()).x(), centro(barra, barra->bloqueNegocio()).x());
    EXPECT_LT(centro(barra, barra->bloqueNegocio()).x(), centro(barra, barra->reloj()).x());
    EXPECT_LT(centro(barra, barra->reloj()).x(), centro(barra, barra->indicador()).x());
    EXPECT_LT(centro(barra, barra->indicador()).x(), centro(barra, barra->notificaciones()).x());
    EXPECT_LT(centro(barra, barra->notificaciones()).x(), centro(barra, barra->avatar()).x());
    EXPECT_LT(centro(barra, barra->avatar()).x(), centro(barra, barra->botonCerrarSesion()).x());

    // 900 is narrow: brand and business, then the user with the bell, then the state and the clock.
    ventana->resize(900, 720);
    // The same bar is resized, not rebuilt, so what follows checks a change of layout on a live
    // widget, including the sizes of the brand and the avatar.
    procesarEventos();
    ASSERT_FALSE(barra->esAnchoActual());
    EXPECT_FALSE(barra->marca()->showText());
    EXPECT_EQ(barra->marca()->logoSize(), 18);
    EXPECT_EQ(barra->avatar()->radio(), 18);
    EXPECT_FALSE(barra->findChild<QWidget*>(QStringLiteral("separador"))->isVisible());
    // The brand, the avatar and the clock each stand for one row, and the remaining controls are
    // compared with the row they belong to.
    const int fila1 = centro(barra, barra->marca()).y();
    const int fila2 = centro(barra, barra->avatar()).y();
    const int fila3 = centro(barra, barra->reloj()).y();
    EXPECT_LT(fila1, fila2);
    EXPECT_LT(fila2, fila3);
    EXPECT_NEAR(centro(barra, barra->bloqueNegocio()).y(), fila1, 2);
    EXPECT_NEAR(centro(barra, barra->notificaciones()).y(), fila2, 2);
    EXPECT_NEAR(centro(barra, barra->botonCerrarSesion()).y(), fila2, 2);
    EXPECT_NEAR(centro(barra, barra->indicador()).y(), fila3, 2);
    EXPECT_LT(centro(barra, barra->indicador()).x(), centro(barra, barra->reloj()).x());
    // In a bar 900 wide the clock's right edge has to reach at least 876.
    EXPECT_GE(barra->reloj()->geometry().right(), barra->width() - 24) << "the last row is aligned right";
    EXPECT_EQ(barra->findChildren<LiveClock*>().size(), 1) << "one clock whatever the layout";

    // One pixel more brings the wide layout back, which fixes the limit between 900 and 901 and
    // shows that the change works in both directions.
    ventana->resize(901, 720);
    procesarEventos();
    EXPECT_TRUE(barra->esAnchoActual());
}

TEST_F(Barra, bloqueDelNegocioSinNombreNadaSinLogoElIconoDeLaAplicacion) {
    // The rules of the business block do not depend on the layout, so they run once in the wide
    // bar and once in the narrow one.
    for (int ancho : {1280, 800}) {
        SCOPED_TRACE(ancho);
        auto* barra = abrir(ancho, usuario("Ana", {}, std::nullopt));
        EXPECT_FALSE(barra->bloqueNegocio()->isVisible());
        // An empty name counts as no name, just like an absent one.
        barra->setUsuario(usuario("Ana", {}, QString()));
        EXPECT_FALSE(barra->bloqueNegocio()->isVisible());

        barra->setUsuario(usuario("Ana", {}, QStringLiteral("Veterinaria Sur")));
        EXPECT_TRUE(barra->bloqueNegocio()->isVisible());
        EXPECT_TRUE(barra->iconoApp()->isVisible());
        // The cast is not checked at run time: it relies on the icon being an AssetImage.
        EXPECT_EQ(static_cast<AssetImage*>(barra->iconoApp())->key(), QStringLiteral("assets/images/icono_app.png"));
        EXPECT_FALSE(barra->logoNegocio()->isVisible());
        EXPECT_EQ(barra->nombreNegocio()->text(), QStringLiteral("Veterinaria Sur"));

        const QString logo = QStringLiteral("https://cdn.ejemplo.com/logo.png");
        barra->setUsuario(usuario("Ana", {}, QStringLiteral("Veterinaria Sur"), logo));
        // Icon and logo exclude each other: a logo address hides the icon at once, without waiting
        // for the picture.
        EXPECT_FALSE(barra->iconoApp()->isVisible());
        EXPECT_TRUE(barra->logoNegocio()->isVisible());
        EXPECT_EQ(barra->logoNegocio()->radio(), 16);
        EXPECT_EQ(barra->logoNegocio()->nombre(), QStringLiteral("Veterinaria Sur"));
        EXPECT_EQ(barra->logoNegocio()->direccion(), logo);
    }
}

TEST_F(Barra, usuarioRolYCierreDeSesion) {
    auto* barra = abrir(1280, usuario("Ana Pérez", {QStringLiteral("Administrador"), QStringLiteral("Empleado")},
                                      QStringLiteral("Veterinaria Sur"), std::nullopt,
                                      QStringLiteral("https://cdn.ejemplo.com/ana.png")));
    EXPECT_EQ(barra->nombre()->text(), QStringLiteral("Ana Pérez"));
    // Role names are joined in the order the user carries them.
    EXPECT_EQ(barra->rol()->text(), QStringLiteral("Administrador, Empleado"));
    EXPECT_TRUE(barra->rol()->isVisible());
    EXPECT_EQ(barra->avatar()->direccion(), QStringLiteral("https://cdn.ejemplo.com/ana.png"));

    // Three role names at most, then "…": a user with very many roles still shows one short line.
    barra->setUsuario(usuario("Ana Pérez",
                              {QStringLiteral("Administrador"), QStringLiteral("Empleado"),
                               QStringLiteral("Veterinario"), QStringLiteral("Cajero"), QStringLiteral("Repositor")},
                              std::nullopt));
    EXPECT_EQ(barra->rol()->text(), QStringLiteral("Administrador, Empleado, Veterinario, …"));
    barra->setUsuario(usuario(
        "Ana Pérez", {QStringLiteral("Administrador"), QStringLiteral("Empleado"), QStringLiteral("Veterinario")},
        std::nullopt));
    // Exactly three names fit without an ellipsis, which appears from the fourth on.
    EXPECT_EQ(barra->rol()->text(), QStringLiteral("Administrador, Empleado, Veterinario"));

    barra->setUsuario(usuario("Ana Pérez", {}, std::nullopt));
    EXPECT_FALSE(barra->rol()->isVisible()) << "no role line without roles";
    barra->setUsuario(std::nullopt);
    // Without a user the old name must not linger, and the avatar's empty name turns into "?".
    EXPECT_EQ(barra->nombre()->text(), QString());
    EXPECT_EQ(UserAvatar::iniciales(barra->avatar()->nombre()), QStringLiteral("?"));

    QToolButton* salir = barra->botonCerrarSesion();
    EXPECT_EQ(salir->toolTip(), QStringLiteral("Cerrar sesión"));
    // The click goes through the callback that abrir() gave the bar, which counts the sign-outs.
    QTest::mouseClick(salir, Qt::LeftButton, {}, salir->rect().center());
    EXPECT_EQ(cierres, 1);
}

TEST_F(Barra, unNombreLargoSeCortaEnLaBarraAngosta) {
    auto* barra =
        abrir(480, usuario("María Fernanda de los Ángeles Gutiérrez Echeverría del Valle Montenegro",
                           {QStringLiteral("Administrador")},
                           QStringLiteral("Veterinaria y Pet Shop Los Cuatro Vientos del Sur Sucursal Centro")));
    // The long texts must not widen the bar past its window.
    EXPECT_EQ(barra->width(), 480);
    for (TextoRecortado* t : {barra->nombre(), barra->nombreNegocio()}) {
        // The right edge is mapped into the bar's coordinates because the label may sit inside a
        // nested widget.
        EXPECT_LE(t->mapTo(barra, QPoint(t->width(), 0)).x(), barra->width());
        EXPECT_TRUE(t->textoVisible().endsWith(QChar(0x2026))) << t->textoVisible().toStdString();
    }
    EXPECT_TRUE(barra->botonCerrarSesion()->isVisible());
    // The sign-out button keeps its place, since the names give way and do not push it out.
    EXPECT_LE(barra->botonCerrarSesion()->geometry().right(), barra->width());
}

TEST_F(Barra, unMillonDeRolesSeMuestranPorSuComienzo) {
    QStringList roles;
    roles.reserve(1'000'000);
    // Joined in full, these names would make a text of almost five million characters, so the bar
    // must stop reading after the first few.
    for (int i = 0; i < 1'000'000; ++i) roles.append(QStringLiteral("Rol"));
    auto* barra = abrir(1280, usuario("Ana Pérez", std::move(roles), std::nullopt));
    TextoRecortado* rol = barra->rol();
    EXPECT_EQ(rol->text(), QStringLiteral("Rol, Rol, Rol, …")) << "three names, then an ellipsis";
    EXPECT_LE(rol->sizeHint().width(), 1'000);
    // Painting the window covers the drawing as well as the text and its size.
    EXPECT_FALSE(ventana->grab().isNull());
}

}  // namespace
}  // namespace barra_test
