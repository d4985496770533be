// The QR matrix: error correction L without raising it, the smallest version that holds the text.
#include "core/widgets/qr_code.h"

#include "support/nivel_qr.h"

#include <gtest/gtest.h>

namespace {

TEST(MatrizQr, NivelLYLaVersionMasChicaQueAlcanza) {
    struct Caso {
        QString texto;
        int lado;
    };
    // Bytes held at level L: 17 in version 1 (21 modules), 32 in version 2 (25), 53 in version 3 (29); at M each
    // of the two longer texts would need one version more.
    for (const Caso& caso :
         {Caso{QStringLiteral("quimra-pos:abc"), 21}, Caso{QStringLiteral("quimra-pos:k3J9xQ2mWv7PzL4t"), 25},
          Caso{QStringLiteral("quimra-pos:k3J9xQ2mWv7PzL4tR8sYb5nE1cH6dF0a"), 29}}) {
        SCOPED_TRACE(caso.texto.toStdString());
        const MatrizQr m = matrizQr(caso.texto);
        EXPECT_EQ(m.lado, caso.lado);
        EXPECT_EQ(m.modulos.size(), std::size_t(m.lado * m.lado));
        EXPECT_TRUE(m.oscuro(0, 0));  // the corner of a finder pattern
        // Never raised: the first text would also fit version 1 at M.
        EXPECT_EQ(testing_support::nivelDeCorreccionQr([&](int x, int y) { return m.oscuro(x, y); }), 'L');
    }
    EXPECT_TRUE(matrizQr(QString(3000, QLatin1Char('x'))).vacia());  // more than version 40 holds
}

}  // namespace
