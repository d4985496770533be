// The type scale: every style is a face the family has, and no two names give the same text.
#include "core/theme/app_fonts.h"
#include "core/theme/medidas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(EscalaDeTexto, CadaEstiloEsUnaCaraPropiaDeLaFamilia) {
    std::set<std::pair<int, int>> vistas;
    for (int i = 0; i <= static_cast<int>(Texto::tituloFuerte); ++i) {
        const AppFonts::Medida m = AppFonts::medida(static_cast<Texto>(i));
        SCOPED_TRACE(i);
        // PT Sans ships regular and bold: any other weight renders as one of them under a misleading name.
        EXPECT_TRUE(m.peso == 400 || m.peso == 700) << m.peso;
        EXPECT_TRUE(vistas.insert({m.pixeles, m.peso}).second) << m.pixeles << "/" << m.peso << " twice";
        const QFont f = AppFonts::estilo(static_cast<Texto>(i));
        EXPECT_EQ(f.pixelSize(), m.pixeles);
        EXPECT_EQ(f.weight(), m.peso);
    }
}

}  // namespace
