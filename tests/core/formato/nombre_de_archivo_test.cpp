// The one rule for outside text that becomes a file name: on disk (save dialog, print job) and in the header of
// an upload.
#include "core/formato/nombre_de_archivo.h"

#include <gtest/gtest.h>

namespace {

TEST(NombreDeArchivoSeguro, QuitaLoQueUnSistemaDeArchivosOUnaCabeceraNoAcepta) {
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"Factura B 0003-00000123.pdf", "Factura B 0003-00000123.pdf"},
        {"Factura A ../../etc/passwd.pdf", "Factura A .etcpasswd.pdf"},
        {"../../../.ssh/authorized_keys", "sshauthorized_keys"},
        {"..\\..\\Windows\\System32\\drivers\\etc\\hosts", "WindowsSystem32driversetchosts"},
        {"C:\\Windows\\win.ini", "CWindowswin.ini"},
        {"a*b?c\"d<e>f|g.pdf", "abcdefg.pdf"},
        {"Receta Firulais\n\t.pdf", "Receta Firulais.pdf"},
        {"placa\".png\r\nContent-Type: text/html", "placa.pngContent-Type texthtml"},
        {"rx\xE2\x80\xA8"
         "cadera.jpg",
         "rxcadera.jpg"},  // U+2028, a line separator
        {"eco\x7F"
         "grafia.pdf",
         "ecografia.pdf"},
        {"radiografía..de...cadera.jpg", "radiografía.de.cadera.jpg"},
        {"  .oculto.pdf. . ", "oculto.pdf"},
        {"Presupuesto Peña · 12.pdf", "Presupuesto Peña · 12.pdf"},
        {"..", ""},
        {"/", ""},
        {"", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(nombreDeArchivoSeguro(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
    }
}

}  // namespace
