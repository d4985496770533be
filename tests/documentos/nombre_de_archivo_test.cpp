/*
 * Feeds nombreDeArchivoSeguro a table of names: slashes, backslashes, : * ? " < > |, newlines and
 * tabs are dropped with nothing put in their place, while spaces, dots, accents and an empty name
 * come through as they are.
 */
#include "documentos/nombre_de_archivo.h"

#include <gtest/gtest.h>

namespace {

TEST(NombreDeArchivoSeguro, QuitaLoQueUnSistemaDeArchivosNoAcepta) {
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"Factura B 0003-00000123.pdf", "Factura B 0003-00000123.pdf"},
        {"Factura A ../../etc/passwd.pdf", "Factura A ....etcpasswd.pdf"},
        {"C:\\Windows\\win.ini", "CWindowswin.ini"},
        {"a*b?c\"d<e>f|g.pdf", "abcdefg.pdf"},
        {"Receta Firulais\n\t.pdf", "Receta Firulais.pdf"},
        {"Presupuesto Peña · 12.pdf", "Presupuesto Peña · 12.pdf"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(documentos::nombreDeArchivoSeguro(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
}

}  // namespace
