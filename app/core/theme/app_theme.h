#pragma once
// The two colour sets of the application. The light one is installed on the whole application; the pages
// that frame themselves dark (splash, sign-in frame, profile, contract and mandatory-update screens)
// mark their root with aplicarOscuro(), and everything inside that root follows the dark set.
//
// Style hooks that screens may use (dynamic properties matched by the application style sheet):
//   QPushButton  "variante" = "relleno" (filled), "contorno" (outlined), "texto" (text button), "chip" (checkable);
//                without it a QPushButton is the raised button of the theme.
//   QFrame       "tarjeta" = true (card), "divisor" = true (1-pixel horizontal divider).
//   any widget   a role (AppTheme::Rol), set with aplicarRol: the named look of one kind of widget.
//   QScrollBar   needs nothing: every bar is the thin bar without arrows of the theme of the page it is on.
//
// Screens hold no style sheets and no colour literals: a look that the hooks above do not give becomes a
// role here, its rule written from the palette of each theme, so that dark and light pages follow it.
//
//   auto* titulo = new QLabel(QStringLiteral("Elegí tu negocio"));
//   titulo->setFont(AppFonts::estilo(Texto::titulo));    // the type scale: core/theme/medidas.h
//   AppTheme::aplicarRol(titulo, AppTheme::Rol::titulo);
//
// A new role: add it to Rol and nombreDeRol, and write its rules in app_theme.cpp (rolesClaros,
// rolesOscuros, or rolesComunes when it looks the same in both themes).
//
// Painted widgets name a colour of the theme in force, read when they paint, so the same widget is right on
// a light and on a dark page without choosing:
//
//   using C = AppTheme::Color;
//   p.setBrush(AppTheme::color(this, C::primario));             // teal here, mint inside a dark page
//   p.setPen(AppTheme::color(this, C::titulo, 0.38));           // the same colour at 38 %
#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

// How a text field of the theme draws itself (AppTextField takes these; a plain QLineEdit gets them
// from the style sheet, with whole-pixel border widths).
struct EstiloCampo {
    bool relleno = true;  // filled with `fondo`
    QColor fondo;
    QColor texto;             // input text
    QColor etiqueta;          // label text when resting
    QColor etiquetaFlotante;  // label text when floating (focus or content)
    int pesoEtiquetaFlotante = 400;
    QColor borde;  // enabled border
    qreal anchoBorde = 1.0;
    QColor bordeFoco;  // focused border
    qreal anchoBordeFoco = 1.6;
    qreal radio = 10.0;
    QColor error;          // error text and error border
    QColor deshabilitado;  // border and text when disabled
};

class AppTheme {
public:
    // Name and value of the property that marks the root of a dark page.
    static constexpr const char* kPropiedadTema = "tema";
    static constexpr const char* kValorOscuro = "oscuro";

    // The named looks. Each line: the widget type its rules select, and the look (light; dark pages).
    enum class Rol {
        titulo,            // QLabel: title of a page or a block (dark text; white)
        textoPrincipal,    // QLabel: text at full contrast (text colour; white)
        textoSecundario,   // QLabel: secondary text (muted; mint)
        divisorDeIngreso,  // QFrame: the line on each side of "o" on the sign-in page (dark pages: mint at 40 %)
        tarjetaDeOpcion,   // QPushButton: a card that picks one option of a list (dark pages: dark panel,
                           //   rounded 12, at least 64 high, lighter under the pointer)
        botonPintado,      // QPushButton that paints itself whole: the button rules of the theme are reset
        textoDeSnack,      // QLabel on the snack bar: white
        accionDeSnack,     // QPushButton on the snack bar: bold mint text, rounded 16, 32 high
        edicionDeCampo,    // QLineEdit inside AppTextField: no frame, the field's text and selection colours
        // Top bar
        botonDeBarraSuperior,  // QToolButton on the dark top bar: no frame, a light layer under the pointer
        // Day summary of the home page.
        textoSobreColor,        // QLabel: white text on a dark or coloured block (both themes)
        textoTenueSobreOscuro,  // QLabel: mint text on a dark block (both themes)
        // Text in the colours of a state, on light and dark pages alike
        textoDeError,        // QLabel: error colour (a form's error, an alert, a shortfall)
        textoDeAdvertencia,  // QLabel: warning colour
        textoDeExito,        // QLabel: success colour (a price on promotion, a register that closed even)
        // Electronic invoice of a sale
        facturaChip,        // QLabel: compact chip ("Prueba"): warning tint, rounded, dark text
        facturaBotonTonal,  // QPushButton: tonal action (primary text on the primary at 12 %)
        // Sale-line entry controls and pickers
        listaDeResultados,  // QListView: the result box under a search box (white, light grey border, rounded 8)
        segmento,           // QPushButton: a segment of a segmented control (outlined, the checked one tinted;
                            //   "extremo" = "inicio" / "medio" / "fin" / "unico": its place in the row)
        // section frame
        accionDeBanda,  // QToolButton on the teal title band: round, white at 16 % under the pointer or focused
        // Point charge and phone pairing
        filaDeTerminal,  // QPushButton: a row of a list to pick from (icon and text at the left, tinted under the
                         // pointer)
        // Cash register
        avisoSinConexion,  // QFrame: a note tinted with the warning colour at 15 %, rounded 12
        // ARCA set-up
        cajaDePedido,  // QPlainTextEdit: a box in the page-background colour, no border, rounded 8, margin 8
        // Sale detail and credit notes
        chipAnulada,  // QLabel: the "Anulada" chip of a voided sale (white on the error colour, both themes)
        // Delivery notes: the state of one in force (the section's teal) and of a converted one (success green)
        textoDeRemitos,  // QLabel: the section's teal
        chipDeRemitos,   // QLabel: white on the section's teal, rounded like chipAnulada
        chipDeExito,     // QLabel: white on the success colour, rounded like chipAnulada
        // Point of sale
        posRecuadro,       // QFrame: white box with a light grey border, rounded 12 (cart box, charge panel)
        posDivisor,        // QFrame: a one-pixel line in the border colour
        posTecla,          // QLabel: a key cap (white, light grey border, rounded 6, dark text)
        posBarraInferior,  // QFrame: the raised white bar at the bottom of the narrow point of sale
        posBotonCobrar,    // QPushButton: call-to-action colour with white text, rounded 14; light grey when disabled
        // Quotes
        textoDeAccion,  // QLabel: call-to-action colour (the total of a quote being written, a special price)
        // Forms
        casilla,  // QCheckBox: an 18 px box framed in the muted colour, filled with the primary and a white
                  //   mark when checked; its text at full contrast (light pages)
    };
    // The named colours. Each line: what it colours (light; dark pages). "both" when it is the same on both.
    enum class Color {
        primario,          // the primary: buttons, links, selected marks (teal; mint)
        sobrePrimario,     // text and glyphs on the primary (white; dark teal)
        titulo,            // text at full contrast: titles, amounts, hover layers (dark teal text; white)
        textoSecundario,   // muted text and glyphs (muted grey-teal; mint)
        borde,             // borders and dividers (light grey-green; mint at 20 %)
        fondoPagina,       // the page background (light grey-green; the dark page colour)
        superficie,        // cards, bars and dialogs laid on the page (white; dark teal panel)
        exito,             // both: success green
        error,             // both: error red
        advertencia,       // both: warning amber
        accion,            // both: the call-to-action orange
        sobreColor,        // both: white text and glyphs on a coloured or dark block
        tenueSobreOscuro,  // both: mint text on a dark block
        panelOscuro,       // both: the dark teal of the blocks that are dark on every page (snack bar, summary)
        velo,              // both: the backdrop under dialogs (black at 54 %)
        marca,             // both: the brand teal, kept on dark pages too (the profile's pencil badge)
        ventas,            // both: the sales teal
        pointCancelado,    // both: a cancelled Point charge
        pointDevuelto,     // both: a refunded Point charge
        // Accents of the navigation sections (side menu and home shortcuts), both.
        seccionPacientes,  // also "Clientes"
        seccionVacunas,
        seccionArticulos,
        seccionCaja,
        seccionPerfil,
        seccionEmpleados,
        seccionProveedores,
        seccionCompras,
        seccionReportes,
        seccionPresupuestos,
        seccionRemitos,
        seccionNotasCredito,
    };
    // A named colour at an opacity, kept by a painted widget and read when it paints.
    struct Tono {
        Color color;
        qreal opacidad = 1.0;
    };
    // This theme's colour `c`; given an opacidad (0..1), at that opacity in place of its own.
    QColor color(Color c, qreal opacidad = 1.0) const;
    // The colour `c` of the theme in force for `w` (de(w)).
    static QColor color(const QWidget* w, Color c, qreal opacidad = 1.0) { return de(w).color(c, opacidad); }
    static QColor color(const QWidget* w, Tono t) { return de(w).color(t.color, t.opacidad); }

    // Name and value of the property the rules of the roles select.
    static constexpr const char* kPropiedadRol = "rol";
    static QString nombreDeRol(Rol rol);
    // Gives `w` the role (also after it was polished).
    static void aplicarRol(QWidget* w, Rol rol);

    // Built anew on each call; neither depends on the system's colours.
    static AppTheme light();
    static AppTheme dark();

    // Fusion style, PT Sans, the light palette and the application style sheet (light rules plus the dark
    // rules scoped to marked pages), and the wheel rule of the value controls (core/theme/rueda_sin_foco.h). The
    // system's light or dark setting is not consulted.
    static void instalar(QApplication& app);

    // Marks `raiz` as the root of a dark page: dark palette, dark page background and the dark rules of the
    // application style sheet for it and everything inside it.
    static void aplicarOscuro(QWidget* raiz);

    // True when `w` or one of its ancestors was marked dark.
    static bool enPaginaOscura(const QWidget* w);

    // The theme in force for `w`: dark inside a dark page, light otherwise (shared instances, for painting).
    static const AppTheme& de(const QWidget* w);

    // Light rules followed by the dark rules scoped to marked pages.
    static QString hojaDeAplicacion();

    bool esOscuro() const { return m_oscuro; }
    const QPalette& palette() const { return m_palette; }
    // This theme's rules, unscoped.
    const QString& styleSheet() const { return m_hoja; }

    QColor fondoPagina() const { return m_fondoPagina; }
    QColor primario() const { return m_primario; }
    QColor sobrePrimario() const { return m_sobrePrimario; }
    QColor secundario() const { return m_secundario; }
    QColor texto() const { return m_texto; }
    QColor textoSecundario() const { return m_textoSecundario; }
    QColor divisor() const { return m_divisor; }
    QColor iconoDeFila() const { return m_iconoFila; }
    const EstiloCampo& campo() const { return m_campo; }

private:
    AppTheme() = default;
    // The instances de() hands out, built once.
    static const AppTheme& claroCompartido();
    static const AppTheme& oscuroCompartido();

    bool m_oscuro = false;
    QPalette m_palette;
    QString m_hoja;
    QColor m_fondoPagina, m_primario, m_sobrePrimario, m_secundario, m_texto, m_textoSecundario, m_divisor, m_iconoFila;
    EstiloCampo m_campo;
};
