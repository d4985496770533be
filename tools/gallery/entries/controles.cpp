// The shared controls, in the light theme of the application and inside a dark page.
#include "gallery.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/company_title.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/material_icon.h"
#include "core/widgets/negocio_brand.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returned without a parent, like the other pieces here; the page adopts them when the layouts are
// joined in hoja.
QLabel* titulo(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setFont(AppFonts::font(13, 700));
    return l;
}

// `oscura` matters just when `oculto` is set, because it picks the colour of the eye icon and
// nothing else.
AppTextField* campo(const QString& etiqueta, const QString& texto = {}, const QString& error = {}, bool oculto = false,
                    bool oscura = false) {
    AppTextField::Options o;
    o.label = etiqueta;
    o.obscured = oculto;
    o.errorText = error;
    if (oculto) {
        auto* ojo = new QToolButton;
        // The colour is fixed when the icon is made, so a theme applied later to the page can't
        // correct it; that is why the caller has to say whether the page is dark.
        ojo->setIcon(iconoMaterial(QStringLiteral("visibility"),
                                   AppColors::color(oscura ? AppColors::mint : AppColors::muted), 24));
        ojo->setIconSize(QSize(24, 24));
        ojo->setToolTip(QStringLiteral("Ver contraseña"));
        o.trailing = ojo;
    }
    // The options are moved into the field, trailing button included, so `o` must not be used
    // after this.
    auto* f = new AppTextField(std::move(o));
    f->setText(texto);
    return f;
}

QPushButton* boton(const QString& texto, const char* variante = nullptr, bool habilitado = true) {
    auto* b = new QPushButton(texto);
    // With no variant the property stays unset, which differs from setting it to an empty string.
    // "Elevado" is the button that relies on this.
    if (variante) b->setProperty("variante", QString::fromLatin1(variante));
    b->setEnabled(habilitado);
    return b;
}

// The colour comes from the caller because the pixmaps are drawn with it once and don't follow the
// palette.
QWidget* iconos(const QColor& color) {
    auto* fila = new QWidget;
    auto* h = filaSinMargenes(fila, 12);
    for (const char* n : {"shopping_cart", "point_of_sale", "pets", "inventory_2", "people", "receipt_long",
                          "notifications", "visibility_off", "sync", "settings"}) {
        auto* l = new QLabel;
        // The device pixel ratio is passed so that the icon can be drawn for the screen: 24
        // logical pixels at a ratio of 2 cover 48 real ones.
        l->setPixmap(pixmapMaterial(QString::fromLatin1(n), color, 24, fila->devicePixelRatioF()));
        l->setToolTip(QString::fromLatin1(n));
        h->addWidget(l);
    }
    // Same size and colour as the icons, which allows comparing them side by side.
    h->addWidget(new Spinner(24, color, 3));
    h->addStretch(1);
    return fila;
}

// `conFondo` puts the brands on a dark panel of their own. hoja asks for it on the light page; the
// dark page provides its own background.
QWidget* panelDeMarcas(bool conFondo) {
    auto* panel = new QFrame;
    if (conFondo) {
        // A plain child widget doesn't paint its Window colour, so without this the palette set
        // below would not show.
        panel->setAutoFillBackground(true);
        // The palette is copied, changed and set again, which keeps its other roles.
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, AppColors::color(AppColors::darkText));
        panel->setPalette(p);
    }
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(24);
    h->addWidget(new NegocioBrand(48), 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(10);
    // Two sizes with the flag on, then the first size with it off. The left alignment keeps each
    // title at its natural width instead of stretching it across the column.
    col->addWidget(new CompanyTitle(22, 12, true), 0, Qt::AlignLeft);
    col->addWidget(new CompanyTitle(18, 10, true), 0, Qt::AlignLeft);
    col->addWidget(new CompanyTitle(22, 12, false), 0, Qt::AlignLeft);
    h->addLayout(col);
    h->addStretch(1);
    return panel;
}

// Builds the same two columns for both themes. `oscura` changes the colour of the icons, the panel
// behind the brands and the theme applied at the end.
QWidget* hoja(bool oscura) {
    auto* pagina = new QWidget;
    auto* filas = new QHBoxLayout(pagina);
    filas->setContentsMargins(24, 20, 24, 20);
    filas->setSpacing(32);

    auto* izq = new QVBoxLayout;
    izq->setSpacing(10);
    izq->addWidget(titulo(QStringLiteral("AppTextField")));
    izq->addWidget(campo(QStringLiteral("Email")));
    izq->addWidget(campo(QStringLiteral("Email"), QStringLiteral("ana@veterinaria.com.ar")));
    // An error of two sentences, much longer than the field's label, shows what the field does
    // with a message that may not fit on one line.
    izq->addWidget(campo(QStringLiteral("Email"), QStringLiteral("ana@"),
                         QStringLiteral("El email no es válido. Revisá que tenga un dominio, por ejemplo "
                                        "ana@veterinaria.com.ar, y que no tenga espacios.")));
    // The empty braces stand for "no error", needed to reach the two flags that follow.
    izq->addWidget(campo(QStringLiteral("Contraseña"), QStringLiteral("secreta123"), {}, true, oscura));
    izq->addWidget(titulo(QStringLiteral("QLineEdit")));
    auto* plano = new QLineEdit;
    plano->setPlaceholderText(QStringLiteral("Buscar artículo"));
    izq->addWidget(plano);
    izq->addWidget(titulo(QStringLiteral("Marcas")));
    izq->addWidget(panelDeMarcas(!oscura));
    // Takes the spare height, so the controls stay at the top at their own size; the right column
    // ends in the same way.
    izq->addStretch(1);

    auto* der = new QVBoxLayout;
    der->setSpacing(10);
    der->addWidget(titulo(QStringLiteral("PrimaryButton")));
    der->addWidget(new PrimaryButton(QStringLiteral("Ingresar")));
    der->addWidget(new PrimaryButton(QStringLiteral("Ingresar"), {}, true));
    auto* deshabilitado = new PrimaryButton(QStringLiteral("Enviar enlace"));
    deshabilitado->setEnabled(false);
    der->addWidget(deshabilitado);

    der->addWidget(titulo(QStringLiteral("Botones del tema")));
    auto* botones = new QHBoxLayout;
    botones->setSpacing(8);
    botones->addWidget(boton(QStringLiteral("Elevado")));
    botones->addWidget(boton(QStringLiteral("Relleno"), "relleno"));
    botones->addWidget(boton(QStringLiteral("Contorno"), "contorno"));
    botones->addStretch(1);
    der->addLayout(botones);
    auto* botones2 = new QHBoxLayout;
    botones2->setSpacing(8);
    botones2->addWidget(boton(QStringLiteral("Texto"), "texto"));
    botones2->addWidget(boton(QStringLiteral("Apagado"), "relleno", false));
    botones2->addStretch(1);
    der->addLayout(botones2);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto* elegido = boton(QStringLiteral("Hoy"), "chip");
    // Must come before setChecked, which Qt ignores on a button that isn't checkable.
    elegido->setCheckable(true);
    elegido->setChecked(true);
    chips->addWidget(elegido);
    // Checkable but left unchecked, to stand beside the chosen chip.
    for (const QString& t : {QStringLiteral("Semana"), QStringLiteral("Mes")}) {
        auto* c = boton(t, "chip");
        c->setCheckable(true);
        chips->addWidget(c);
    }
    chips->addStretch(1);
    der->addLayout(chips);

    der->addWidget(titulo(QStringLiteral("Íconos y spinner")));
    // The same pair of colours that campo uses for its eye: mint on dark, muted on light.
    der->addWidget(iconos(oscura ? AppColors::color(AppColors::mint) : AppColors::color(AppColors::muted)));

    auto* tarjeta = new QFrame;
    tarjeta->setProperty("tarjeta", true);
    auto* t = new QVBoxLayout(tarjeta);
    t->setContentsMargins(16, 12, 16, 12);
    t->addWidget(new QLabel(QStringLiteral("Tarjeta con borde de 1 px y radio 16")));
    auto* divisor = new QFrame;
    // No frame shape or size is set here; the frame carries just this property for the theme to
    // recognise, as the card does with "tarjeta".
    divisor->setProperty("divisor", true);
    t->addWidget(divisor);
    t->addWidget(new QLabel(QStringLiteral("Debajo del divisor")));
    der->addWidget(tarjeta);
    der->addStretch(1);

    // Equal stretch gives both columns the same share of the width. Joining them to the page's
    // layout is also what gives their widgets a parent, so from here on the page owns them.
    filas->addLayout(izq, 1);
    filas->addLayout(der, 1);
    // Applied last, when the whole tree already hangs from the page.
    if (oscura) AppTheme::aplicarOscuro(pagina);
    return pagina;
}

}  // namespace

GALLERY_ENTRY("controles-claro", ventana) { return hoja(false); }

GALLERY_ENTRY("controles-oscuro", ventana) { return hoja(true); }
