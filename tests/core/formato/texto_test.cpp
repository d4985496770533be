/*
 * Checks that tieneTexto is true only for a text with some character that is not blank; an absent
 * optional and a null string count as having none.
 */
#include "core/formato/texto.h"

#include <gtest/gtest.h>

namespace {

TEST(Texto, SoloCuentaLoQueNoEsBlanco) {
    const struct {
        std::optional<QString> texto;
        bool esperado;
    } casos[] = {
        {std::nullopt, false},          {QString(), false},
        {QStringLiteral("   "), false}, {QStringLiteral(" \t\n\r "), false},
        {QStringLiteral("x"), true},    {QStringLiteral("  Dra. Ruiz \n"), true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tieneTexto(c.texto), c.esperado) << (c.texto ? c.texto->toStdString() : std::string("(ninguno)"));
}

}  // namespace
