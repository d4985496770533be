/*
 * Collects entries during static initialization for main to copy and sort.
 */
#include "gallery.h"

namespace gallery {

namespace {
std::vector<GalleryEntry>& lista() {
    // Built on first call, so registration works whatever order files initialize in.
    static std::vector<GalleryEntry> l;
    return l;
}
}  // namespace

void registrar(GalleryEntry entrada) { lista().push_back(std::move(entrada)); }

const std::vector<GalleryEntry>& entradas() { return lista(); }

}  // namespace gallery
