#pragma once
// The measures of every page: spacing steps on a 4-pixel grid, corner radii, and the type scale.
// Screens use these names in place of numbers, so a page copied from another keeps its rhythm:
//
//   col->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
//   col->setSpacing(Espacio::fino);                                  // title over its subtitle
//   titulo->setFont(AppFonts::estilo(Texto::destacado));     // core/theme/app_fonts.h
//
// A size that is a page's own (a big total, an icon glyph) stays a named constant of that page's file.

// Gaps and paddings in logical pixels. `espacio(n)` is n steps of the grid; the names are the common ones.
namespace Espacio {
constexpr int kPaso = 4;
constexpr int espacio(int pasos) { return pasos * kPaso; }

constexpr int fino = 2;          // a text over its second line; a hairline gap
constexpr int xs = espacio(1);   // 4: inside a chip, between an icon and its text
constexpr int s = espacio(2);    // 8: between the controls of a row
constexpr int m = espacio(3);    // 12: between rows of a form, the vertical padding of a row
constexpr int l = espacio(4);    // 16: the padding of a card and of a row, between blocks
constexpr int xl = espacio(5);   // 20: between the blocks of a page
constexpr int xxl = espacio(6);  // 24: the margin of a page and of a dialog
}  // namespace Espacio

// Corner radii in logical pixels, by what they round.
namespace Radio {
constexpr int barra = 4;     // a bar of a chart, a flat field
constexpr int control = 10;  // buttons, text fields, items of the side menu
constexpr int tarjeta = 12;  // cards, tiles, the snack bar
constexpr int panel = 16;    // large panels and notice cards
constexpr int dialogo = 20;  // the card of a dialog
}  // namespace Radio

// The named text styles (PT Sans; the family has a regular and a bold face, so a weight between them
// renders as the nearer one). Each line: size and weight, and where it is used.
enum class Texto {
    pequeno,          // 12: help under a field, a field's error, the caption over a figure
    pequenoFuerte,    // 12 bold: key caps, the "Prueba" mark, the bars of a chart
    detalle,          // 13: the second line of a row, notes, the clock of the top bar
    detalleFuerte,    // 13 bold: chips of a summary ("Anulada"), a warning line of a row
    cuerpo,           // 14: running text, subtitles of rows, snack bar, chips of a filter
    cuerpoFuerte,     // 14 bold: buttons, numbered steps, names in the top bar
    lectura,          // 15: explanations, empty lists, the text of a dialog, lines of a detail
    lecturaFuerte,    // 15 bold: totals of a row, an emphasised line ("Total", "Factura electrónica")
    destacado,        // 16: titles of list rows, the text of an input
    destacadoFuerte,  // 16 bold: the title of a section band, amounts of a row, titles of a panel
    encabezado,       // 17 bold: headings inside a page ("Accesos", "Artículos", a step), a cart line
    subtitulo,        // 18 bold: headings of cards and of a list's groups, the quantity of a cart line
    tituloDePagina,   // 19 bold: the title in the page bar
    numero,           // 20 bold: the month selector, the "Cobrar" button, the total of a period
    titulo,           // 24: the title of a sign-in page and of a dialog
    tituloFuerte,     // 24 bold: the number of a sale, the title of a dark cover
};
