#pragma once
// Registration of the gallery's entries. Each entry builds one page; the gallery shows it as the only page
// of a full application window (AppShell) at 1280x720 and at 800x720 and saves both as PNG.
//
//   GALLERY_ENTRY("ventas-lista", ventana) {
//       auto* pantalla = new VentasListScreen(...fixture...);
//       return pantalla;                                  // the page; nullptr when the entry drew on `ventana`
//   }
//
// `ventana` is the window's AppShell: an entry may open a dialog or a snack bar over its page from there.
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace gallery {

struct GalleryEntry {
    QString name;  // file name stem: lowercase, digits, '-'
    std::function<QWidget*(QWidget* window)> builder;
    std::function<bool(QWidget* page)> ready = {};  // optional: the capture waits until it holds (at most 5 s)
};

void registrar(GalleryEntry entrada);
const std::vector<GalleryEntry>& entradas();

struct Registro {
    explicit Registro(GalleryEntry entrada) { registrar(std::move(entrada)); }
};

}  // namespace gallery

#define GALLERY_CONCAT_(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT_(a, b)
#define GALLERY_ENTRY_(nombre, ventana, id)                                                            \
    static QWidget* GALLERY_CONCAT(galeria_construir_, id)(QWidget * ventana);                         \
    static const ::gallery::Registro GALLERY_CONCAT(galeria_registro_, id)(                            \
        ::gallery::GalleryEntry{QStringLiteral(nombre), &GALLERY_CONCAT(galeria_construir_, id), {}}); \
    static QWidget* GALLERY_CONCAT(galeria_construir_, id)([[maybe_unused]] QWidget * ventana)
#define GALLERY_ENTRY(nombre, ventana) GALLERY_ENTRY_(nombre, ventana, __LINE__)
