/*
 * Builds the two themes of the application, light and dark, each as a set of colours, a QPalette
 * and a style sheet held by an AppTheme. The sheets start as lists of selector and body pairs,
 * assembled by small functions per group of widgets and flattened to text by one writer, so the
 * order of a list is the order of the cascade. The application gets a single sheet: the light
 * rules for everything, then the dark ones limited to descendants of a widget carrying the theme
 * property. Widgets choose among rules through dynamic properties, which Qt matches when it
 * polishes them, so changing one on a polished widget needs a new polish. The shared themes are
 * built on first use, and code that paints asks for the one that applies to its widget.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/rueda_sin_foco.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <vector>

namespace {

// Colours of the tonal schemes generated from the two seeds, taken once from the design tool and fixed
// here: Qt has no scheme generator, and fixed values keep both themes independent of the system.
constexpr QRgb kSobreSuperficieClaro = 0xFF171D1C;    // text on light surfaces
// Also the tooltip text of the dark palette, where the pair is reversed: a light surface with this
// dark colour as the text.
constexpr QRgb kSuperficieInversaClaro = 0xFF2B3231;  // tooltips
constexpr QRgb kSobreInversaClaro = 0xFFECF2F0;
// Besides text it is the base of the dark theme's disabled colours, at 38 % for text and 12 % for
// surfaces, and the tooltip surface of the dark palette.
constexpr QRgb kSobreSuperficieOscuro = 0xFFE0E3E1;   // text on dark surfaces
constexpr QRgb kSobrePrimarioOscuro = 0xFF12403C;     // text on the mint primary
constexpr QRgb kTarjetaResaltadaOscuro = 0xFF1A4F4A;  // an option card under the pointer

// Opaque colours are written as hex and the others as rgba with an integer alpha from 0 to 255,
// the scale Qt style sheets read, not the 0 to 1 of web CSS. For example 0xFF171D1C gives
// `#171d1c`, and the same colour with alpha 128 gives `rgba(23, 29, 28, 128)`.
QString css(const QColor& c) {
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
// fromRgba keeps the alpha byte. Without this overload a QRgb would convert through the
// QColor(QRgb) constructor, which ignores alpha and makes every colour opaque. The constants
// therefore need their leading 0xFF, or they would come out transparent.
QString css(QRgb rgb) { return css(QColor::fromRgba(rgb)); }
QString css(QRgb rgb, qreal opacidad) { return css(AppColors::withOpacity(rgb, opacidad)); }

// `base` with `encima` laid over it at `opacidad`: the hover and pressed layers of buttons.
QColor mezcla(QRgb base, QRgb encima, qreal opacidad) {
    // A hover rule replaces the background of a button, it does not stack on it, so a translucent
    // layer would let the page show instead of the button's own colour. The blend is therefore
    // computed here and keeps the alpha of `base`.
    const QColor a = QColor::fromRgba(base), b = QColor::fromRgba(encima);
    // Linear interpolation per channel: from 255 towards 0 at 0.08 it gives 255 - 20.4 = 234.6,
    // rounded to 235. With `opacidad` between 0 and 1 the result stays between the two channels;
    // beyond that range it could leave 0 to 255 and make the colour invalid.
    auto canal = [&](int x, int y) { return qRound(x + (y - x) * opacidad); };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()), a.alpha());
}

// One block of the style sheet before it is written. The body holds declarations without braces,
// each closed by its semicolon. Several rules may name the same selector: a later one changes just
// the properties it mentions and leaves the others as they were.
struct Regla {
    QString selectores;  // comma-separated
    QString cuerpo;
};

// Flattens the rules in list order, which the cascade depends on. With a scope, the prefix goes
// before each selector and not once per rule: `QMenu, QLabel` under scope `X` becomes `X QMenu, X
// QLabel`, whereas a single prefix would leave QLabel applying to the whole application. The space
// makes it a descendant selector, so the widget that matches the scope is not itself reached by
// the rules.
QString escribir(const std::vector<Regla>& reglas, const QString& ambito) {
    QString out;
    for (const Regla& r : reglas) {
        QStringList sel;
        // A plain split on commas: a selector must not contain one inside an attribute value, or
        // it would be cut in two.
        for (const QString& s : r.selectores.split(QLatin1Char(','), Qt::SkipEmptyParts))
            sel << (ambito.isEmpty() ? s.trimmed() : ambito + QLatin1Char(' ') + s.trimmed());
        out += sel.join(QStringLiteral(", ")) + QStringLiteral(" { ") + r.cuerpo + QStringLiteral(" }\n");
    }
    return out;
}

// Runs after paletaCompleta, which gives the disabled group the same colours as the active one;
// called earlier, its work would be overwritten. It changes the text roles and the button surface,
// and the remaining disabled roles stay equal to the active ones.
void rolesDeshabilitados(QPalette& p, const QColor& texto, const QColor& fondoBoton) {
    QColor apagado = texto;
    // 38 % of the full text colour instead of a fixed grey, so disabled text follows whatever
    // surface it is drawn on.
    apagado.setAlphaF(0.38f);
    for (auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, rol, apagado);
    p.setColor(QPalette::Disabled, QPalette::Button, fondoBoton);
}

// Every role of every group is set, so that nothing of the platform palette shows through.
QPalette paletaCompleta(const std::vector<std::pair<QPalette::ColorRole, QColor>>& roles) {
    // Sets just the roles it is given, so a role left out of the list is not set in any group.
    // Setting a colour also marks the role as explicit, which is what makes the dark palette win
    // over the application's when aplicarOscuro puts it on a page root.
    QPalette p;
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& [rol, color] : roles) p.setColor(grupo, rol, color);
    return p;
}

// Look of a text field that paints its own frame. It is read twice: light() keeps it in the theme
// for the painting, and rolesClaros takes the normal and disabled text colours from it for the
// inner editor, so text and frame change together.
EstiloCampo campoClaro() {
    using namespace AppColors;
    // Designated initialisers have to follow the order in which EstiloCampo declares its members;
    // a field moved there must be moved here and in campoOscuro too.
    return EstiloCampo{
        .relleno = true,
        .fondo = color(white),
        .texto = color(darkText),
        .etiqueta = color(muted),
        .etiquetaFlotante = color(primary),
        .pesoEtiquetaFlotante = 700,
        .borde = color(border),
        .anchoBorde = 1.0,
        .bordeFoco = color(primary),
        .anchoBordeFoco = 1.6,
        .radio = 10.0,
        .error = color(error),
        .deshabilitado = withOpacity(kSobreSuperficieClaro, 0.38),
    };
}

// The dark counterpart has no fill, so the page shows through the field. The label is mint both at
// rest and floating, without the bold weight of the light theme, and focus is marked by the
// call-to-action colour instead of the primary.
EstiloCampo campoOscuro() {
    using namespace AppColors;
    return EstiloCampo{
        .relleno = false,
        .fondo = QColor(Qt::transparent),
        .texto = color(white),
        .etiqueta = color(mint),
        .etiquetaFlotante = color(mint),
        .pesoEtiquetaFlotante = 400,
        .borde = withOpacity(mint, 0.5),
        .anchoBorde = 1.0,
        .bordeFoco = color(callToAction),
        .anchoBordeFoco = 1.5,
        .radio = 10.0,
        .error = color(error),
        .deshabilitado = withOpacity(kSobreSuperficieOscuro, 0.38),
    };
}

// `tipo[rol="nombre"]` followed by `resto` (a pseudo-state or a sub-control).
QString sel(AppTheme::Rol rol, const char* tipo, const char* resto = "") {
    // With Rol::segmento, `QPushButton` and `:hover` it yields a QPushButton selector whose role
    // property equals "segmento", followed by `:hover`. The name comes from nombreDeRol, the same
    // function aplicarRol stores on the widget, so the two sides cannot drift apart. The
    // four-argument arg() replaces all the places in one pass, so inserted text is not searched
    // again for place markers.
    return QStringLiteral("%1[%2=\"%3\"]%4")
        .arg(QLatin1String(tipo), QLatin1String(AppTheme::kPropiedadRol), AppTheme::nombreDeRol(rol),
             QLatin1String(resto));
}

// Every scroll bar of the theme, either way: thin, without arrows, `ancho` wide with a handle of `manija` rounded
// `radio` (on light pages the border colour, on dark pages mint at 35 % that does not light up the page).
std::vector<Regla> barrasPorDefecto(int ancho, const QString& manija, int radio) {
    // Width and height swap meaning between the two directions, hence the separate rules for bar
    // and handle. The minimum length of 32 pixels keeps the handle large enough to grab when the
    // content is very long. The line buttons are reduced to zero size, because merely leaving them
    // unstyled would still reserve their room at both ends.
    return {
        {QStringLiteral("QScrollBar:vertical"),
         QStringLiteral("background: transparent; width: %1px; margin: 2px;").arg(ancho)},
        {QStringLiteral("QScrollBar:horizontal"),
         QStringLiteral("background: transparent; height: %1px; margin: 2px;").arg(ancho)},
        {QStringLiteral("QScrollBar::handle:vertical"),
         QStringLiteral("background: %1; border-radius: %2px; min-height: 32px;").arg(manija).arg(radio)},
        {QStringLiteral("QScrollBar::handle:horizontal"),
         QStringLiteral("background: %1; border-radius: %2px; min-width: 32px;").arg(manija).arg(radio)},
        {QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
         QStringLiteral("width: 0px; height: 0px; border: none; background: transparent;")},
        {QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page"), QStringLiteral("background: transparent;")},
    };
}

// The header of a date picker (the calendar's navigation bar): the month, the year and the arrows' buttons in
// `texto` on `fondo`, the theme's primary and what goes on it (white on teal; dark teal on mint), a contrast
// well above 4.5:1 either way. The arrows' glyphs take the same colour (SelectorDeFecha).
std::vector<Regla> reglasDelCalendario(const QColor& fondo, const QColor& texto) {
    // The hover and pressed layers are the text colour at 16 % and 24 %. They can stay
    // translucent, unlike those made with mezcla, because these buttons have a transparent
    // background and the bar's own colour lies right behind them.
    QColor capa = texto, apretada = texto;
    capa.setAlphaF(0.16f);
    apretada.setAlphaF(0.24f);
    // The bar is found by the object name Qt gives it inside QCalendarWidget. The button selectors
    // name two widget types, so they outweigh the general QToolButton rules with the same
    // pseudo-state wherever they stand in the list.
    return {
        {QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar"),
         QStringLiteral("background-color: %1;").arg(css(fondo))},
        {QStringLiteral("QCalendarWidget QToolButton"),
         QStringLiteral("color: %1; background-color: transparent;").arg(css(texto))},
        {QStringLiteral("QCalendarWidget QToolButton:hover"), QStringLiteral("background-color: %1;").arg(css(capa))},
        {QStringLiteral("QCalendarWidget QToolButton:pressed"),
         QStringLiteral("background-color: %1;").arg(css(apretada))},
    };
}

// The section frame: the buttons of the teal title band; the same in both themes, like the top bar.
std::vector<Regla> rolesDelMarco() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // Focus shares the hover layer because these buttons have no border, so the layer is what
    // shows where the keyboard is. The pressed rule weighs the same as the hover and focus ones
    // and has to follow them: a pressed button is normally under the pointer too, and the last
    // match decides.
    return {
        {sel(R::accionDeBanda, "QToolButton"),
         QStringLiteral("background: transparent; border: none; border-radius: 20px; padding: 8px; color: %1;")
             .arg(css(white))},
        {sel(R::accionDeBanda, "QToolButton", ":hover") + QStringLiteral(", ") +
             sel(R::accionDeBanda, "QToolButton", ":focus"),
         QStringLiteral("background: %1;").arg(css(white, 0.16))},
        {sel(R::accionDeBanda, "QToolButton", ":pressed"), QStringLiteral("background: %1;").arg(css(white, 0.24))},
    };
}

// The roles whose look is the same in both themes. They are repeated in the dark rules so that, inside a
// dark page, they still win over the dark rules of their widget type.
std::vector<Regla> rolesComunes() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // The zero minimums of botonPintado cancel the 48-pixel height and 64-pixel width that the
    // general QPushButton rule gives; without them a small painted button would be stretched.
    // accionDeSnack lowers them for the same reason. Its hover layer is written as 30/255, an
    // alpha on the 0 to 255 scale turned into the fraction css expects, about 0.118.
    return {
        {sel(R::botonPintado, "QPushButton"),
         QStringLiteral("background: transparent; border: none; min-height: 0px; min-width: 0px; padding: 0px;")},
        {sel(R::textoDeSnack, "QLabel"), QStringLiteral("color: %1;").arg(css(white))},
        {sel(R::accionDeSnack, "QPushButton"),
         QStringLiteral("background: transparent; color: %1; border: none; border-radius: 16px; min-height: 32px; "
                        "min-width: 0px; padding: 0px 12px; font-weight: 700;")
             .arg(css(mint))},
        {sel(R::accionDeSnack, "QPushButton", ":hover"),
         QStringLiteral("background: %1;").arg(css(mint, 30.0 / 255.0))},
        // Day summary of the home page.
        {sel(R::textoSobreColor, "QLabel"), QStringLiteral("color: %1;").arg(css(white))},
        {sel(R::textoTenueSobreOscuro, "QLabel"), QStringLiteral("color: %1;").arg(css(mint))},
        // Text in the colours of a state.
        {sel(R::textoDeError, "QLabel"), QStringLiteral("color: %1;").arg(css(error))},
        {sel(R::textoDeAdvertencia, "QLabel"), QStringLiteral("color: %1;").arg(css(warning))},
        {sel(R::textoDeExito, "QLabel"), QStringLiteral("color: %1;").arg(css(success))},
        {sel(R::textoDeAccion, "QLabel"), QStringLiteral("color: %1;").arg(css(callToAction))},
        // Sale detail and credit notes
        {sel(R::chipAnulada, "QLabel"),
         QStringLiteral("color: %1; background-color: %2; border-radius: 8px; padding: 3px 10px;")
             .arg(css(white), css(error))},
        // Delivery notes
        {sel(R::textoDeRemitos, "QLabel"), QStringLiteral("color: %1;").arg(css(seccionRemitos))},
        {sel(R::chipDeRemitos, "QLabel"),
         QStringLiteral("color: %1; background-color: %2; border-radius: 8px; padding: 3px 10px;")
             .arg(css(white), css(seccionRemitos))},
        {sel(R::chipDeExito, "QLabel"),
         QStringLiteral("color: %1; background-color: %2; border-radius: 8px; padding: 3px 10px;")
             .arg(css(white), css(success))},
    };
}

// The top bar is dark on every page, so its rules are the same in both themes.
std::vector<Regla> rolesDeBarraSuperior() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // The layers over the bar are white at low opacity, so they lighten whatever dark colour lies
    // behind. facturaBotonTonal names only its colours and the absence of a border: its rounding,
    // minimum size and padding come from the general QPushButton rule, and a change there reaches
    // it. Its disabled rule follows the hover one so that it wins when both match.
    return {
        {sel(R::botonDeBarraSuperior, "QToolButton"),
         QStringLiteral("background: transparent; border: none; border-radius: 20px; padding: 8px;")},
        {sel(R::botonDeBarraSuperior, "QToolButton", ":hover"),
         QStringLiteral("background-color: %1;").arg(css(white, 0.10))},
        {sel(R::botonDeBarraSuperior, "QToolButton", ":pressed"),
         QStringLiteral("background-color: %1;").arg(css(white, 0.16))},
        // Electronic invoice of a sale.
        {sel(R::facturaChip, "QLabel"),
         QStringLiteral("background-color: %1; color: %2; border-radius: 8px; padding: 1px 8px;")
             .arg(css(warning, 0.25), css(darkText))},
        {sel(R::facturaBotonTonal, "QPushButton"),
         QStringLiteral("background-color: %1; color: %2; border: none;").arg(css(primary, 0.12), css(darkText))},
        {sel(R::facturaBotonTonal, "QPushButton", ":hover"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.2))},
        {sel(R::facturaBotonTonal, "QPushButton", ":disabled"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(darkText, 0.12), css(darkText, 0.38))},
    };
}

// Point charge and phone pairing (dialog cards, light pages only).
std::vector<Regla> rolesDePointYEmparejamiento() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // A button laid out as a row: text aligned left and no fill at rest, so the card behind shows
    // through. Both layers are translucent for that reason, and the pressed one comes second to
    // win over the hover one.
    return {
        {sel(R::filaDeTerminal, "QPushButton"),
         QStringLiteral(
             "background-color: transparent; color: %1; border: none; border-radius: 12px; min-height: 48px; "
             "padding: 0px 12px; text-align: left;")
             .arg(css(kSobreSuperficieClaro))},
        {sel(R::filaDeTerminal, "QPushButton", ":hover"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.08))},
        {sel(R::filaDeTerminal, "QPushButton", ":pressed"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.12))},
    };
}

// The inner editor of AppTextField: no frame of its own (the field paints it), the field's text colours.
std::vector<Regla> rolDeEdicion(const EstiloCampo& campo, const QColor& primario, const QColor& sobrePrimario) {
    using R = AppTheme::Rol;
    // AppTextField may hold a one-line or a multi-line editor, so every rule below names both
    // types.
    const QString edicion =
        sel(R::edicionDeCampo, "QLineEdit") + QStringLiteral(", ") + sel(R::edicionDeCampo, "QPlainTextEdit");
    // The selectors with `:focus` carry one more qualifier than the general focus rules of the
    // fields. Without them the editor would depend on order alone to avoid the 2-pixel focus
    // border and the changed padding, which would draw a second frame inside the painted one and
    // shift the text. The disabled rule changes only the colour; the missing border and background
    // still come from the first.
    return {
        {edicion + QStringLiteral(", ") + sel(R::edicionDeCampo, "QLineEdit", ":focus") + QStringLiteral(", ") +
             sel(R::edicionDeCampo, "QPlainTextEdit", ":focus"),
         QStringLiteral("background: transparent; border: none; padding: 0px; margin: 0px; color: %1; "
                        "selection-background-color: %2; selection-color: %3; lineedit-password-character: 8226;")
             .arg(css(campo.texto), css(primario), css(sobrePrimario))},
        {sel(R::edicionDeCampo, "QLineEdit", ":disabled") + QStringLiteral(", ") +
             sel(R::edicionDeCampo, "QPlainTextEdit", ":disabled"),
         QStringLiteral("color: %1;").arg(css(campo.deshabilitado))},
    };
}

// The sale-line entry controls and the pickers (light pages only).
std::vector<Regla> rolesDeVenta() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // A segmented control is a row of buttons whose `extremo` property tells their place. All
    // start square; `inicio` rounds the left corners, `fin` the right ones and `unico` all four.
    // `medio` and `fin` drop their left border, so three segments show four vertical lines and not
    // six. The property must be set before the button is polished, or the button polished again,
    // when segments are added or removed. The checked rule follows the hover one, so the chosen
    // segment keeps its tint under the pointer.
    return {
        {sel(R::listaDeResultados, "QListView"),
         QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 8px;")
             .arg(css(white), css(border))},
        {sel(R::segmento, "QPushButton"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2; border-radius: 0px; "
                        "min-height: 40px; min-width: 0px; padding: 0px 16px;")
             .arg(css(kSobreSuperficieClaro), css(border))},
        {sel(R::segmento, "QPushButton", ":hover"),
         QStringLiteral("background-color: %1;").arg(css(kSobreSuperficieClaro, 0.06))},
        {sel(R::segmento, "QPushButton", ":checked"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(primary, 0.12), css(darkText))},
        {sel(R::segmento, "QPushButton", "[extremo=\"inicio\"]"),
         QStringLiteral("border-top-left-radius: 20px; border-bottom-left-radius: 20px;")},
        {sel(R::segmento, "QPushButton", "[extremo=\"fin\"]"),
         QStringLiteral("border-top-right-radius: 20px; border-bottom-right-radius: 20px;")},
        {sel(R::segmento, "QPushButton", "[extremo=\"unico\"]"), QStringLiteral("border-radius: 20px;")},
        // Neighbours share one line.
        {sel(R::segmento, "QPushButton", "[extremo=\"medio\"]") + QStringLiteral(", ") +
             sel(R::segmento, "QPushButton", "[extremo=\"fin\"]"),
         QStringLiteral("border-left: none;")},
    };
}

// The cash register pages are light only.
std::vector<Regla> rolesDeCaja() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // The tint is the warning colour at 15 %, translucent, so the final shade depends on the page
    // or card behind the notice.
    return {
        {sel(R::avisoSinConexion, "QFrame"),
         QStringLiteral("background-color: %1; border: none; border-radius: 12px;").arg(css(warning, 0.15))},
    };
}

// The ARCA set-up page is light only.
std::vector<Regla> rolesDeArca() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // This box is also a QPlainTextEdit, so the general field rules reach it first. The role
    // removes their border, and since its selector weighs the same as `QPlainTextEdit:focus` and
    // comes later, the box shows no frame when focused either.
    return {
        {sel(R::cajaDePedido, "QPlainTextEdit"),
         QStringLiteral("background-color: %1; border: none; border-radius: 8px; padding: 8px;").arg(css(page))},
    };
}

// The point of sale is light only.
std::vector<Regla> rolesDelPuntoDeVenta() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // The charge button has equal minimum and maximum heights, which fixes it at 64 pixels, or 56
    // when its `compacto` property is true; both limits have to change together. It has no hover
    // rule of its own: its plain rule comes after the general `QPushButton:hover` with equal
    // weight, so the button keeps the call-to-action colour under the pointer.
    return {
        {sel(R::posRecuadro, "QFrame"),
         QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 12px;")
             .arg(css(white), css(border))},
        {sel(R::posDivisor, "QFrame"),
         QStringLiteral("background-color: %1; border: none; max-height: 1px;").arg(css(border))},
        {sel(R::posTecla, "QLabel"),
         QStringLiteral("background-color: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 1px 6px;")
             .arg(css(white), css(darkText), css(border))},
        {sel(R::posBarraInferior, "QFrame"),
         QStringLiteral("background-color: %1; border: none; border-top: 1px solid %2;").arg(css(white), css(border))},
        {sel(R::posBotonCobrar, "QPushButton"),
         QStringLiteral("background-color: %1; color: %2; border: none; border-radius: 14px; padding: 0px 16px; "
                        "min-height: 64px; max-height: 64px;")
             .arg(css(callToAction), css(white))},
        {sel(R::posBotonCobrar, "QPushButton", "[compacto=\"true\"]"),
         QStringLiteral("min-height: 56px; max-height: 56px;")},
        {sel(R::posBotonCobrar, "QPushButton", ":disabled"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(border), css(white))},
    };
}

// The role rules of the light sheet. They include the groups used on light pages only, which
// rolesOscuros leaves out.
std::vector<Regla> rolesClaros() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // The check box indicator measures 14 pixels plus a 2-pixel border on each side, 18 in all.
    // The checked rule also repaints the border, so the box looks solid around the mark. The
    // disabled rule changes just the border, so a disabled box that is checked keeps its fill and
    // its mark.
    std::vector<Regla> r = {
        {sel(R::titulo, "QLabel"), QStringLiteral("color: %1;").arg(css(darkText))},
        {sel(R::textoPrincipal, "QLabel"), QStringLiteral("color: %1;").arg(css(kSobreSuperficieClaro))},
        {sel(R::textoSecundario, "QLabel"), QStringLiteral("color: %1;").arg(css(muted))},
        // A check box's frame in the muted colour: 5.9:1 on white and on the page, where the base style's is 1.7:1.
        {sel(R::casilla, "QCheckBox"), QStringLiteral("color: %1; spacing: 12px;").arg(css(kSobreSuperficieClaro))},
        {sel(R::casilla, "QCheckBox", "::indicator"),
         QStringLiteral("width: 14px; height: 14px; border: 2px solid %1; border-radius: 3px; background-color: %2;")
             .arg(css(muted), css(white))},
        {sel(R::casilla, "QCheckBox", "::indicator:hover"), QStringLiteral("border-color: %1;").arg(css(primary))},
        {sel(R::casilla, "QCheckBox", "::indicator:checked"),
         QStringLiteral("border-color: %1; background-color: %1; image: url(:/tema/marca_clara.png);")
             .arg(css(primary))},
        {sel(R::casilla, "QCheckBox", "::indicator:disabled"),
         QStringLiteral("border-color: %1;").arg(css(kSobreSuperficieClaro, 0.38))},
    };
    // The lists are temporaries, so their strings are moved instead of copied. Each role has its
    // rules in a single one of these groups, so the order of the groups decides nothing; the order
    // inside each group does.
    for (Regla& x : rolesComunes()) r.push_back(std::move(x));
    // The selection colours must pair up: the second argument is the background of the selected
    // text and the third the text on it.
    for (Regla& x : rolDeEdicion(campoClaro(), color(primary), color(white))) r.push_back(std::move(x));
    for (Regla& x : rolesDeBarraSuperior()) r.push_back(std::move(x));
    for (Regla& x : rolesDeVenta()) r.push_back(std::move(x));
    for (Regla& x : rolesDelMarco()) r.push_back(std::move(x));
    for (Regla& x : rolesDePointYEmparejamiento()) r.push_back(std::move(x));
    for (Regla& x : rolesDeCaja()) r.push_back(std::move(x));
    for (Regla& x : rolesDeArca()) r.push_back(std::move(x));
    for (Regla& x : rolesDelPuntoDeVenta()) r.push_back(std::move(x));
    return r;
}

// The role rules for dark pages. A role used on both kinds of page needs its rules here as well:
// under the scope even the general rules of its widget type gain weight, and `QPushButton:hover`
// from the dark list would beat the hover rule that the role has in the light list.
std::vector<Regla> rolesOscuros() {
    using namespace AppColors;
    using R = AppTheme::Rol;
    // The option card repeats its resting background for the disabled state, so a disabled card
    // does not take the grey tint of ordinary disabled buttons.
    std::vector<Regla> r = {
        {sel(R::titulo, "QLabel"), QStringLiteral("color: %1;").arg(css(white))},
        {sel(R::textoPrincipal, "QLabel"), QStringLiteral("color: %1;").arg(css(white))},
        {sel(R::textoSecundario, "QLabel"), QStringLiteral("color: %1;").arg(css(mint))},
        {sel(R::divisorDeIngreso, "QFrame"), QStringLiteral("background-color: %1; border: none;").arg(css(mint, 0.4))},
        // 64 high like the card's own minimum height.
        {sel(R::tarjetaDeOpcion, "QPushButton"),
         QStringLiteral("background-color: %1; border: none; border-radius: 12px; min-height: 64px; padding: 0px;")
             .arg(css(darkText))},
        {sel(R::tarjetaDeOpcion, "QPushButton", ":hover"),
         QStringLiteral("background-color: %1;").arg(css(kTarjetaResaltadaOscuro))},
        {sel(R::tarjetaDeOpcion, "QPushButton", ":disabled"),
         QStringLiteral("background-color: %1;").arg(css(darkText))},
    };
    // The same look as in the light sheet, written again so that it also carries the dark scope.
    for (Regla& x : rolesComunes()) r.push_back(std::move(x));
    for (Regla& x : rolDeEdicion(campoOscuro(), color(mint), color(kSobrePrimarioOscuro))) r.push_back(std::move(x));
    for (Regla& x : rolesDeBarraSuperior()) r.push_back(std::move(x));
    for (Regla& x : rolesDelMarco()) r.push_back(std::move(x));
    return r;
}

// Both themes take the field types from here. A widget type added to this list must go into the
// focus list below and into the disabled rules of the two themes, which spell out their own
// selectors.
const QString kCampos = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox, QComboBox");
const QString kCamposFoco =
    QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus");

// The base of the whole application sheet: besides colours it carries the sizes, paddings and
// roundings on which the dark rules build. Inside the list the general rule of a type comes before
// its variants, and hover, pressed, checked and disabled come in that order, because rules of
// equal weight are settled by position.
std::vector<Regla> reglasClaras() {
    using namespace AppColors;
    const QString blanco = css(white);
    // Focus thickens a field's border from 1 to 2 pixels, and the padding gives that pixel back so
    // the text does not move: a line edit has 1 + 9 = 10 above the text at rest and 2 + 8 = 10
    // focused, and 13 at the sides in both cases. Spin and combo boxes keep 9 and 13. Outlined
    // buttons do the same sum with their height: 46 plus two border pixels equals the 48 of a
    // filled button, so both line up in a row.
    std::vector<Regla> r = {
        {kCampos, QStringLiteral("background-color: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                 "selection-background-color: %4; selection-color: %1;")
                      .arg(blanco, css(kSobreSuperficieClaro), css(border), css(primary))},
        {QStringLiteral("QLineEdit"), QStringLiteral("padding: 9px 12px; lineedit-password-character: 8226;")},
        {QStringLiteral("QAbstractSpinBox, QComboBox"), QStringLiteral("padding: 8px 12px;")},
        // The base style bevels the arrow's button with the shadow colour, a dark edge inside the rounded field.
        {QStringLiteral("QComboBox::drop-down"), QStringLiteral("border: none; background: transparent; width: 28px;")},
        {QStringLiteral("QComboBox::down-arrow"), QStringLiteral("image: url(:/tema/flecha_abajo_clara.png);")},
        // The open list is a menu under the field: white, framed in the border colour, the chosen entry tinted. Laid
        // over the field instead, the base style leaves strips of the page colour above and below the entries.
        {QStringLiteral("QComboBox"), QStringLiteral("combobox-popup: 0;")},
        {QStringLiteral("QComboBox QAbstractItemView"),
         QStringLiteral("background-color: %1; border: 1px solid %2; outline: none; padding: 4px 0px;")
             .arg(blanco, css(border))},
        {QStringLiteral("QComboBox QAbstractItemView::item"),
         QStringLiteral("min-height: 40px; padding: 0px 16px; color: %1; background-color: %2;")
             .arg(css(kSobreSuperficieClaro), blanco)},
        {QStringLiteral("QComboBox QAbstractItemView::item:hover"),
         QStringLiteral("background-color: %1;").arg(css(kSobreSuperficieClaro, 0.06))},
        {QStringLiteral("QComboBox QAbstractItemView::item:selected"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(primary, 0.12), css(darkText))},
        {kCamposFoco, QStringLiteral("border: 2px solid %1;").arg(css(primary))},
        {QStringLiteral("QLineEdit:focus"), QStringLiteral("padding: 8px 11px;")},
        {QStringLiteral("QAbstractSpinBox:focus, QComboBox:focus"), QStringLiteral("padding: 7px 11px;")},
        {QStringLiteral("QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QAbstractSpinBox:disabled, "
                        "QComboBox:disabled"),
         QStringLiteral("color: %1; border-color: %2;")
             .arg(css(kSobreSuperficieClaro, 0.38), css(kSobreSuperficieClaro, 0.12))},

        // Raised button: rounded 12, at least 64 x 48, no elevation.
        {QStringLiteral("QPushButton"),
         QStringLiteral("background-color: %1; color: %2; border: none; border-radius: 12px; min-height: 48px; "
                        "min-width: 64px; padding: 0px 24px;")
             .arg(blanco, css(primary))},
        {QStringLiteral("QPushButton:hover"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(white, primary, 0.08)))},
        {QStringLiteral("QPushButton:pressed"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(white, primary, 0.12)))},
        {QStringLiteral("QPushButton:disabled"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(css(kSobreSuperficieClaro, 0.12), css(kSobreSuperficieClaro, 0.38))},
        // Filled button: rounded 12.
        {QStringLiteral("QPushButton[variante=\"relleno\"]"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(primary), blanco)},
        {QStringLiteral("QPushButton[variante=\"relleno\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(primary, white, 0.08)))},
        {QStringLiteral("QPushButton[variante=\"relleno\"]:pressed"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(primary, white, 0.12)))},
        {QStringLiteral("QPushButton[variante=\"relleno\"]:disabled"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(css(kSobreSuperficieClaro, 0.12), css(kSobreSuperficieClaro, 0.38))},
        // Outlined button: rounded 12, at least 64 x 48, 1-pixel border.
        {QStringLiteral("QPushButton[variante=\"contorno\"]"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2; min-height: 46px;")
             .arg(css(primary), css(border))},
        {QStringLiteral("QPushButton[variante=\"contorno\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.08))},
        {QStringLiteral("QPushButton[variante=\"contorno\"]:pressed"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.12))},
        {QStringLiteral("QPushButton[variante=\"contorno\"]:disabled"),
         QStringLiteral("background-color: transparent; color: %1; border-color: %2;")
             .arg(css(kSobreSuperficieClaro, 0.38), css(kSobreSuperficieClaro, 0.12))},
        // Outlined in the error colour: an action that voids a document.
        {QStringLiteral("QPushButton[variante=\"contornoError\"]"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %1; min-height: 46px;")
             .arg(css(error))},
        {QStringLiteral("QPushButton[variante=\"contornoError\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(error, 0.08))},
        {QStringLiteral("QPushButton[variante=\"contornoError\"]:pressed"),
         QStringLiteral("background-color: %1;").arg(css(error, 0.12))},
        {QStringLiteral("QPushButton[variante=\"contornoError\"]:disabled"),
         QStringLiteral("background-color: transparent; color: %1; border-color: %2;")
             .arg(css(kSobreSuperficieClaro, 0.38), css(kSobreSuperficieClaro, 0.12))},
        // Text button.
        {QStringLiteral("QPushButton[variante=\"texto\"]"),
         QStringLiteral("background-color: transparent; color: %1; border-radius: 20px; min-height: 40px; "
                        "padding: 0px 12px;")
             .arg(css(primary))},
        {QStringLiteral("QPushButton[variante=\"texto\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.08))},
        {QStringLiteral("QPushButton[variante=\"texto\"]:pressed"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.12))},
        {QStringLiteral("QPushButton[variante=\"texto\"]:disabled"),
         QStringLiteral("background-color: transparent; color: %1;").arg(css(kSobreSuperficieClaro, 0.38))},
        // Chip: rounded 10, 1-pixel border, the selected one tinted with the primary at 12 %.
        {QStringLiteral("QPushButton[variante=\"chip\"]"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2; border-radius: 10px; "
                        "min-height: 30px; min-width: 0px; padding: 0px 12px;")
             .arg(css(kSobreSuperficieClaro), css(border))},
        {QStringLiteral("QPushButton[variante=\"chip\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(kSobreSuperficieClaro, 0.06))},
        {QStringLiteral("QPushButton[variante=\"chip\"]:checked"),
         QStringLiteral("background-color: %1;").arg(css(primary, 0.12))},

        {QStringLiteral("QToolButton"),
         QStringLiteral("background-color: transparent; border: none; border-radius: 20px; padding: 8px; color: %1;")
             .arg(css(muted))},
        {QStringLiteral("QToolButton:hover"),
         QStringLiteral("background-color: %1;").arg(css(kSobreSuperficieClaro, 0.08))},
        {QStringLiteral("QToolButton:pressed"),
         QStringLiteral("background-color: %1;").arg(css(kSobreSuperficieClaro, 0.12))},

        // Card: white, 1-pixel border, rounded 16, no outer margin.
        {QStringLiteral("QFrame[tarjeta=\"true\"]"),
         QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 16px;").arg(blanco, css(border))},
        // Divider: colour of the borders, 1 pixel.
        {QStringLiteral("QFrame[divisor=\"true\"]"),
         QStringLiteral("background-color: %1; border: none; min-height: 1px; max-height: 1px;").arg(css(border))},

        {QStringLiteral("QScrollArea"), QStringLiteral("background: transparent; border: none;")},
        {QStringLiteral("QScrollArea > QWidget > QWidget"), QStringLiteral("background: transparent;")},
        {QStringLiteral("QMenu"),
         QStringLiteral("background-color: %1; border: 1px solid %2; padding: 4px 0px;").arg(blanco, css(border))},
        {QStringLiteral("QMenu::item"),
         QStringLiteral("padding: 8px 20px; color: %1;").arg(css(kSobreSuperficieClaro))},
        {QStringLiteral("QMenu::item:selected"), QStringLiteral("background-color: %1;").arg(css(primary, 0.08))},
        {QStringLiteral("QToolTip"), QStringLiteral("background-color: %1; color: %2; border: none; padding: 4px 8px;")
                                         .arg(css(kSuperficieInversaClaro), css(kSobreInversaClaro))},
    };
    // `QPushButton:hover` and a plain role selector weigh the same, one type and one qualifier. If
    // the roles stood before the general rules, a role button would take the general hover
    // background as soon as the pointer reached it. A variant with a pseudo-state has two
    // qualifiers, so it beats a plain role selector from any position: a button with both
    // properties would mix the two looks.
    for (Regla& x : barrasPorDefecto(6, css(border), 3)) r.push_back(std::move(x));
    for (Regla& x : reglasDelCalendario(color(primary), color(white))) r.push_back(std::move(x));
    // Roles last: at equal specificity the later rule wins.
    for (Regla& x : rolesClaros()) r.push_back(std::move(x));
    return r;
}

// On a page these rules apply on top of the light ones, so most name only colours, and roundings,
// paddings and minimum heights still come from reglasClaras. Each variant needs its own rule here:
// scoped, plain `QPushButton` has two types and one qualifier, which loses to the light
// `QPushButton[variante="relleno"]:hover` with its two qualifiers. The dark variant rule also has
// two qualifiers, plus an extra type, and wins.
std::vector<Regla> reglasOscuras() {
    using namespace AppColors;
    const QString blanco = css(white);
    const QString bordeMenta = css(mint, 0.5);
    // The focus rule changes the border alone. The padding that makes up for the thicker border
    // comes from the light focus rules, so a change of border width in either theme has to be
    // checked against those paddings.
    std::vector<Regla> r = {
        // Fields are not filled on the dark pages; 1 pixel of mint at 50 % and the call-to-action when focused.
        {kCampos, QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2; "
                                 "selection-background-color: %3; selection-color: %4;")
                      .arg(blanco, bordeMenta, css(mint), css(kSobrePrimarioOscuro))},
        {kCamposFoco, QStringLiteral("border: 2px solid %1;").arg(css(callToAction))},
        {QStringLiteral("QComboBox::down-arrow"), QStringLiteral("image: url(:/tema/flecha_abajo_oscura.png);")},
        {QStringLiteral("QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QAbstractSpinBox:disabled, "
                        "QComboBox:disabled"),
         QStringLiteral("color: %1; border-color: %2;")
             .arg(css(kSobreSuperficieOscuro, 0.38), css(kSobreSuperficieOscuro, 0.12))},

        {QStringLiteral("QPushButton"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(darkText), css(mint))},
        {QStringLiteral("QPushButton:hover"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(darkText, mint, 0.08)))},
        {QStringLiteral("QPushButton:pressed"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(darkText, mint, 0.12)))},
        {QStringLiteral("QPushButton:disabled"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(css(kSobreSuperficieOscuro, 0.12), css(kSobreSuperficieOscuro, 0.38))},
        {QStringLiteral("QPushButton[variante=\"relleno\"]"),
         QStringLiteral("background-color: %1; color: %2;").arg(css(mint), css(kSobrePrimarioOscuro))},
        {QStringLiteral("QPushButton[variante=\"relleno\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(mint, kSobrePrimarioOscuro, 0.08)))},
        {QStringLiteral("QPushButton[variante=\"relleno\"]:pressed"),
         QStringLiteral("background-color: %1;").arg(css(mezcla(mint, kSobrePrimarioOscuro, 0.12)))},
        {QStringLiteral("QPushButton[variante=\"relleno\"]:disabled"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(css(kSobreSuperficieOscuro, 0.12), css(kSobreSuperficieOscuro, 0.38))},
        {QStringLiteral("QPushButton[variante=\"contorno\"]"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2;").arg(css(mint), bordeMenta)},
        {QStringLiteral("QPushButton[variante=\"contorno\"]:hover, QPushButton[variante=\"texto\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(mint, 0.08))},
        {QStringLiteral("QPushButton[variante=\"contorno\"]:pressed, QPushButton[variante=\"texto\"]:pressed"),
         QStringLiteral("background-color: %1;").arg(css(mint, 0.12))},
        {QStringLiteral("QPushButton[variante=\"contorno\"]:disabled, QPushButton[variante=\"texto\"]:disabled"),
         QStringLiteral("background-color: transparent; color: %1;").arg(css(kSobreSuperficieOscuro, 0.38))},
        {QStringLiteral("QPushButton[variante=\"contornoError\"]"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %1;").arg(css(error))},
        // Text buttons show in light mint on the dark pages.
        {QStringLiteral("QPushButton[variante=\"texto\"]"),
         QStringLiteral("background-color: transparent; color: %1;").arg(css(mint))},
        {QStringLiteral("QPushButton[variante=\"chip\"]"),
         QStringLiteral("background-color: transparent; color: %1; border: 1px solid %2;").arg(blanco, bordeMenta)},
        {QStringLiteral("QPushButton[variante=\"chip\"]:hover"),
         QStringLiteral("background-color: %1;").arg(css(mint, 0.08))},
        {QStringLiteral("QPushButton[variante=\"chip\"]:checked"),
         QStringLiteral("background-color: %1;").arg(css(mint, 0.12))},

        {QStringLiteral("QToolButton"), QStringLiteral("color: %1;").arg(css(mint))},
        {QStringLiteral("QToolButton:hover"), QStringLiteral("background-color: %1;").arg(css(mint, 0.08))},
        {QStringLiteral("QToolButton:pressed"), QStringLiteral("background-color: %1;").arg(css(mint, 0.12))},

        {QStringLiteral("QFrame[tarjeta=\"true\"]"),
         QStringLiteral("background-color: %1; border: none;").arg(css(darkText))},
        {QStringLiteral("QFrame[divisor=\"true\"]"), QStringLiteral("background-color: %1;").arg(css(mint, 0.2))},
    };
    // Slightly wider than on light pages, and with a translucent handle that takes on the shade of
    // what it lies over.
    for (Regla& x : barrasPorDefecto(8, css(mint, 0.35), 2)) r.push_back(std::move(x));
    // The pair is reversed with respect to the light theme: the bar is light mint, so its text is
    // dark teal.
    for (Regla& x : reglasDelCalendario(color(mint), color(kSobrePrimarioOscuro))) r.push_back(std::move(x));
    // At the end for the same reason as in the light list; the scope adds equal weight to all of
    // these rules and does not change how they rank among themselves.
    for (Regla& x : rolesOscuros()) r.push_back(std::move(x));
    return r;
}

}  // namespace

// Fills every part of the light theme. Callers normally use claroCompartido, since each call here
// builds the palette and writes the full sheet again.
AppTheme AppTheme::light() {
    using namespace AppColors;
    AppTheme t;
    t.m_oscuro = false;
    t.m_fondoPagina = AppColors::color(page);
    t.m_primario = AppColors::color(primary);
    t.m_sobrePrimario = AppColors::color(white);
    t.m_secundario = AppColors::color(callToAction);
    t.m_texto = AppColors::color(kSobreSuperficieClaro);
    t.m_textoSecundario = AppColors::color(muted);
    t.m_divisor = AppColors::color(border);
    t.m_iconoFila = AppColors::color(muted);
    t.m_campo = campoClaro();

    // The palette serves whatever the sheet does not style, and the parts that the base style
    // draws by itself. Its colours repeat those of the rules, so a colour changed in one place has
    // to be changed in the other. The roles from Light to Shadow run from light to dark, as the
    // base style expects for its edges.
    t.m_palette = paletaCompleta({
        {QPalette::Window, AppColors::color(page)},
        {QPalette::WindowText, AppColors::color(kSobreSuperficieClaro)},
        {QPalette::Base, AppColors::color(white)},
        {QPalette::AlternateBase, AppColors::color(page)},
        {QPalette::ToolTipBase, AppColors::color(kSuperficieInversaClaro)},
        {QPalette::ToolTipText, AppColors::color(kSobreInversaClaro)},
        {QPalette::PlaceholderText, AppColors::color(muted)},
        {QPalette::Text, AppColors::color(kSobreSuperficieClaro)},
        {QPalette::Button, AppColors::color(white)},
        {QPalette::ButtonText, AppColors::color(primary)},
        {QPalette::BrightText, AppColors::color(white)},
        {QPalette::Light, AppColors::color(white)},
        {QPalette::Midlight, mezcla(page, border, 0.5)},
        {QPalette::Mid, AppColors::color(border)},
        {QPalette::Dark, AppColors::color(0xFF9FB3B0)},
        {QPalette::Shadow, AppColors::color(0xFF5F6F6D)},
        {QPalette::Highlight, AppColors::color(primary)},
        {QPalette::HighlightedText, AppColors::color(white)},
        {QPalette::Link, AppColors::color(primary)},
        {QPalette::LinkVisited, AppColors::color(darkText)},
        {QPalette::NoRole, QColor(Qt::transparent)},
    });
    // The button surface at 12 % is the same one that `QPushButton:disabled` uses in the sheet.
    rolesDeshabilitados(t.m_palette, AppColors::color(kSobreSuperficieClaro), withOpacity(kSobreSuperficieClaro, 0.12));
    // The empty scope leaves the selectors as they are, so these rules reach every widget of the
    // application.
    t.m_hoja = escribir(reglasClaras(), {});
    return t;
}

// Mirrors light() field by field; a member added to one must be set in the other. Mint takes the
// place of the primary, so what goes on it is dark and not white, and the secondary text and row
// icons are mint as well.
AppTheme AppTheme::dark() {
    using namespace AppColors;
    AppTheme t;
    t.m_oscuro = true;
    t.m_fondoPagina = AppColors::color(darkPage);
    t.m_primario = AppColors::color(mint);
    t.m_sobrePrimario = AppColors::color(kSobrePrimarioOscuro);
    t.m_secundario = AppColors::color(callToAction);
    t.m_texto = AppColors::color(kSobreSuperficieOscuro);
    t.m_textoSecundario = AppColors::color(mint);
    // Mint at 20 %, translucent: painted over two different surfaces it gives two different
    // shades, unlike the solid divider of the light theme.
    t.m_divisor = withOpacity(mint, 0.2);
    t.m_iconoFila = AppColors::color(mint);
    t.m_campo = campoOscuro();

    // Text here is white, while WindowText is the softer surface colour: the first is used inside
    // fields and the second on the page. Base equals Window because dark fields are not filled.
    t.m_palette = paletaCompleta({
        {QPalette::Window, AppColors::color(darkPage)},
        {QPalette::WindowText, AppColors::color(kSobreSuperficieOscuro)},
        {QPalette::Base, AppColors::color(darkPage)},
        {QPalette::AlternateBase, AppColors::color(darkText)},
        {QPalette::ToolTipBase, AppColors::color(kSobreSuperficieOscuro)},
        {QPalette::ToolTipText, AppColors::color(kSuperficieInversaClaro)},
        {QPalette::PlaceholderText, withOpacity(mint, 0.7)},
        {QPalette::Text, AppColors::color(white)},
        {QPalette::Button, AppColors::color(darkText)},
        {QPalette::ButtonText, AppColors::color(mint)},
        {QPalette::BrightText, AppColors::color(white)},
        {QPalette::Light, mezcla(darkText, mint, 0.25)},
        {QPalette::Midlight, mezcla(darkText, mint, 0.12)},
        {QPalette::Mid, AppColors::color(darkText)},
        {QPalette::Dark, AppColors::color(0xFF0A1D1B)},
        {QPalette::Shadow, AppColors::color(0xFF000000)},
        {QPalette::Highlight, AppColors::color(mint)},
        {QPalette::HighlightedText, AppColors::color(kSobrePrimarioOscuro)},
        {QPalette::Link, AppColors::color(mint)},
        {QPalette::LinkVisited, AppColors::color(mint)},
        {QPalette::NoRole, QColor(Qt::transparent)},
    });
    rolesDeshabilitados(t.m_palette, AppColors::color(kSobreSuperficieOscuro),
                        withOpacity(kSobreSuperficieOscuro, 0.12));
    // These rules are written without a scope here. The sheet of the application does not use this
    // text: hojaDeAplicacion writes the same list again with the scope in front.
    t.m_hoja = escribir(reglasOscuras(), {});
    return t;
}

QString AppTheme::hojaDeAplicacion() {
    // The scope is a QWidget whose theme property holds the dark value, the same pair that
    // aplicarOscuro sets on a page root. Being a descendant selector, it styles what is inside the
    // root and not the root, whose background comes from its palette.
    const QString ambito =
        QStringLiteral("QWidget[%1=\"%2\"]").arg(QLatin1String(kPropiedadTema), QLatin1String(kValorOscuro));
    // The dark rules come last and carry one more qualifier, so inside a dark page they win over the light ones.
    return claroCompartido().styleSheet() + escribir(reglasOscuras(), ambito);
}

// Sets the look of the whole application, and is meant to run once, before the first window. The
// fonts come first, because the base font is requested by family name, and the sheet goes in after
// the style, palette and font it builds on.
void AppTheme::instalar(QApplication& app) {
    AppFonts::load();
    // Palettes and fonts set on a widget reach its children also under the style sheet, which is what lets
    // a dark page root colour everything inside it.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    // Fusion follows the palette and style sheets in the same way on every platform, which native
    // styles do not. create() returns null when the style is not available, and then the current
    // one stays. setStyle takes ownership of the object.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QFont base = AppFonts::font(14);
    app.setFont(base);
    // The application palette is the light one; a dark page replaces it on its own root through
    // aplicarOscuro.
    QApplication::setPalette(claroCompartido().palette());
    app.setStyleSheet(hojaDeAplicacion());
    rueda_sin_foco::instalar(app);
}

// Turns the tree under `raiz` dark. It can run before or after the widgets are shown: those not
// yet polished pick up the palette and the rules by themselves on first show, and those already
// polished are treated again here. A null root is ignored. There is no step back to light.
void AppTheme::aplicarOscuro(QWidget* raiz) {
    if (!raiz) return;
    // Widgets already polished hold a copy of the palette they had then; unpolished first, they inherit the
    // dark palette from the root again and pick up the scoped rules when polished anew.
    QList<QWidget*> pulidos;
    // Searches the whole tree, not just direct children. Widgets added later are not in this list
    // and need not be: they inherit the palette and match the scoped rules when they are polished.
    QList<QWidget*> todos = raiz->findChildren<QWidget*>();
    todos.prepend(raiz);
    // Only polished widgets are remembered. Polishing the others here would do it too early,
    // before their owner has finished setting their properties.
    for (QWidget* w : todos)
        if (w->testAttribute(Qt::WA_WState_Polished)) pulidos << w;
    // Has to happen before the property and the palette change, so that each widget lets go of
    // what the light rules gave it. The list is kept because the same widgets, and no others, must
    // be polished again below.
    for (QWidget* w : pulidos) w->style()->unpolish(w);
    // Must be set before the new polish: the selectors read the property at that moment, and
    // setting it does not make Qt match the sheet again.
    raiz->setProperty(kPropiedadTema, QString::fromLatin1(kValorOscuro));
    // The shared dark theme: building one anew would write its whole style sheet only for the palette.
    raiz->setPalette(oscuroCompartido().palette());
    // A plain child widget does not paint its background by itself, and the scoped rules do not
    // reach the root. Without this the light page behind it would show.
    raiz->setAutoFillBackground(true);
    // The root comes first in the list, so it is treated before its descendants.
    for (QWidget* w : pulidos) {
        w->style()->polish(w);
        // Polishing does not promise a repaint, so one is requested for each widget.
        w->update();
    }
}

// Looks at the widget and then at each ancestor until one carries the dark value. parentWidget()
// also crosses window borders, so a dialog whose parent is on a dark page counts as dark.
bool AppTheme::enPaginaOscura(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property(kPropiedadTema).toString() == QLatin1String(kValorOscuro)) return true;
    }
    // Also the answer for a null widget and for one not yet placed under its page, so asking in a
    // constructor may say light for a widget that ends up on a dark page.
    return false;
}

// Built on the first call and kept until the program ends, so the reference may be held. The
// language guarantees a single construction even if two threads arrive together. The theme is
// const: nothing can alter it for one widget alone.
const AppTheme& AppTheme::claroCompartido() {
    static const AppTheme claro = light();
    return claro;
}

// Built separately from the light one, so a program that shows no dark page and asks for no dark
// colour does not pay for it.
const AppTheme& AppTheme::oscuroCompartido() {
    static const AppTheme oscuro = dark();
    return oscuro;
}

// The answer is worked out on each call from the current parents. Code that keeps it must ask
// again when the widget is moved or its page turns dark.
const AppTheme& AppTheme::de(const QWidget* w) { return enPaginaOscura(w) ? oscuroCompartido() : claroCompartido(); }

// Translates a colour name into the value for this theme. Cases that read a member or test
// m_oscuro depend on the theme; the rest give the same colour in both, such as the states and the
// sections.
QColor AppTheme::color(Color c, qreal opacidad) const {
    namespace K = AppColors;
    // Keeps the alpha byte of the constant, which the backdrop colour needs because it is
    // translucent from the start.
    auto k = [](QRgb rgb) { return QColor::fromRgba(rgb); };
    auto rgb = [&]() -> QColor {
        // There is no default case, so compilers that check enum switches can warn when a new
        // colour has no value here.
        switch (c) {
        case Color::primario:
            return m_primario;
        case Color::sobrePrimario:
            return m_sobrePrimario;
        case Color::titulo:
            return k(m_oscuro ? K::white : K::darkText);
        case Color::textoSecundario:
            return m_textoSecundario;
        case Color::borde:
            // On dark pages this one is already translucent, mint at 20 %; an opacity passed by
            // the caller replaces that 20 %, it does not multiply it.
            return m_divisor;
        case Color::fondoPagina:
            return m_fondoPagina;
        case Color::superficie:
            return k(m_oscuro ? K::darkText : K::white);
        case Color::exito:
            return k(K::success);
        case Color::error:
            return k(K::error);
        case Color::advertencia:
            return k(K::warning);
        case Color::accion:
            return k(K::callToAction);
        case Color::sobreColor:
            return k(K::white);
        case Color::tenueSobreOscuro:
            return k(K::mint);
        case Color::panelOscuro:
            return k(K::darkText);
        case Color::velo:
            return k(K::scrim);
        case Color::marca:
            return k(K::primary);
        case Color::ventas:
            return k(K::ventas);
        case Color::pointCancelado:
            return k(K::pointCancelado);
        case Color::pointDevuelto:
            return k(K::pointDevuelto);
        case Color::seccionPacientes:
            return k(K::seccionPacientes);
        case Color::seccionVacunas:
            return k(K::seccionVacunas);
        case Color::seccionArticulos:
            return k(K::seccionArticulos);
        case Color::seccionCaja:
            return k(K::seccionCaja);
        case Color::seccionPerfil:
            return k(K::seccionPerfil);
        case Color::seccionEmpleados:
            return k(K::seccionEmpleados);
        case Color::seccionProveedores:
            return k(K::seccionProveedores);
        case Color::seccionCompras:
            return k(K::seccionCompras);
        case Color::seccionReportes:
            return k(K::seccionReportes);
        case Color::seccionPresupuestos:
            return k(K::seccionPresupuestos);
        case Color::seccionRemitos:
            return k(K::seccionRemitos);
        case Color::seccionNotasCredito:
            return k(K::seccionNotasCredito);
        }
        // Reached only by a value without a case; the result is then an invalid QColor.
        return {};
    };
    // An opacity of 1.0 means "leave the colour as it is", not "make it opaque". For the backdrop,
    // 1.0 keeps its 54 % and 0.2 gives 20 %, and no value passed as exactly 1.0 turns it solid.
    QColor r = rgb();
    // Like AppColors::withOpacity: the opacity given replaces the colour's own (the backdrop's 54 %).
    if (opacidad != 1.0) r.setAlphaF(float(opacidad));
    return r;
}

// The text that joins a widget to its rules: sel writes it into the selectors and aplicarRol into
// the widget's property. Renaming a string here changes both sides at once, but a selector typed
// by hand elsewhere would stop matching.
QString AppTheme::nombreDeRol(Rol rol) {
    switch (rol) {
    case Rol::titulo:
        return QStringLiteral("titulo");
    case Rol::textoPrincipal:
        return QStringLiteral("textoPrincipal");
    case Rol::textoSecundario:
        return QStringLiteral("textoSecundario");
    case Rol::divisorDeIngreso:
        return QStringLiteral("divisorDeIngreso");
    case Rol::tarjetaDeOpcion:
        return QStringLiteral("tarjetaDeOpcion");
    case Rol::botonPintado:
        return QStringLiteral("botonPintado");
    case Rol::textoDeSnack:
        return QStringLiteral("textoDeSnack");
    case Rol::accionDeSnack:
        return QStringLiteral("accionDeSnack");
    case Rol::edicionDeCampo:
        return QStringLiteral("edicionDeCampo");
    case Rol::botonDeBarraSuperior:
        return QStringLiteral("botonDeBarraSuperior");
    case Rol::textoSobreColor:
        return QStringLiteral("textoSobreColor");
    case Rol::textoTenueSobreOscuro:
        return QStringLiteral("textoTenueSobreOscuro");
    case Rol::textoDeError:
        return QStringLiteral("textoDeError");
    case Rol::textoDeExito:
        return QStringLiteral("textoDeExito");
    case Rol::textoDeAccion:
        return QStringLiteral("textoDeAccion");
    case Rol::textoDeAdvertencia:
        return QStringLiteral("textoDeAdvertencia");
    case Rol::facturaChip:
        return QStringLiteral("facturaChip");
    case Rol::facturaBotonTonal:
        return QStringLiteral("facturaBotonTonal");
    case Rol::listaDeResultados:
        return QStringLiteral("listaDeResultados");
    case Rol::segmento:
        return QStringLiteral("segmento");
    case Rol::accionDeBanda:
        return QStringLiteral("accionDeBanda");
    case Rol::filaDeTerminal:
        return QStringLiteral("filaDeTerminal");
    case Rol::avisoSinConexion:
        return QStringLiteral("avisoSinConexion");
    case Rol::cajaDePedido:
        return QStringLiteral("cajaDePedido");
    case Rol::chipAnulada:
        return QStringLiteral("chipAnulada");
    case Rol::textoDeRemitos:
        return QStringLiteral("textoDeRemitos");
    case Rol::chipDeRemitos:
        return QStringLiteral("chipDeRemitos");
    case Rol::chipDeExito:
        return QStringLiteral("chipDeExito");
    case Rol::posRecuadro:
        return QStringLiteral("posRecuadro");
    case Rol::posDivisor:
        return QStringLiteral("posDivisor");
    case Rol::posTecla:
        return QStringLiteral("posTecla");
    case Rol::posBarraInferior:
        return QStringLiteral("posBarraInferior");
    case Rol::posBotonCobrar:
        return QStringLiteral("posBotonCobrar");
    case Rol::casilla:
        return QStringLiteral("casilla");
    }
    // Reached only by a value without a case above. A new role needs its case here, since the name
    // is all that tells its rules and widgets apart from those of other roles.
    return {};
}

// Gives a widget its role, or changes it at run time, for example a label going from textoDeError
// to textoDeExito. The property holds a single value, so a new role replaces the previous one and
// the two never add up. A null widget is ignored.
void AppTheme::aplicarRol(QWidget* w, Rol rol) {
    if (!w) return;
    // Set before the polish below, which is when the selectors are compared with it. On a widget
    // not yet polished this is enough, as the first polish will read it.
    w->setProperty(kPropiedadRol, nombreDeRol(rol));
    // A widget polished already matches the rule only once polished anew.
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        // Unpolishing first drops what the previous role gave. Only this widget is treated, not
        // its children, because the role selectors name the widget that carries the property and
        // not its descendants.
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
}
