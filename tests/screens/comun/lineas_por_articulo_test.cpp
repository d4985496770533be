// The line rule of the document forms: re-choosing an article edits its line in place (values replaced, never
// added to), a new article's line is appended only once its dialog is confirmed, and a page that left before the
// dialog answered is not touched.
#include "screens/comun/lineas_por_articulo.h"

#include "core/async/resultado_pendiente.h"
#include "core/navigation/screen.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <ostream>

namespace {

using testing_support::procesarEventos;

struct LineaDePrueba {
    QString articuloId;
    qint64 cantidad = 1;
    bool operator==(const LineaDePrueba&) const = default;
};
void PrintTo(const LineaDePrueba& l, std::ostream* os) { *os << l.articuloId.toStdString() << " x" << l.cantidad; }

// A dialog the test answers by hand: what it was opened with, and its pending answer.
struct DialogoDePrueba {
    struct Apertura {
        LineaDePrueba linea;
        bool nueva = false;
    };
    QList<Apertura> aperturas;
    ResultadoPendiente<std::optional<LineaDePrueba>> pendiente;

    auto abrir() {
        return [this](LineaDePrueba linea, bool nueva) -> QCoro::Task<std::optional<LineaDePrueba>> {
            aperturas.append({linea, nueva});
            pendiente = ResultadoPendiente<std::optional<LineaDePrueba>>();
            const auto espera = pendiente;  // shares its state: the test may open another meanwhile
            co_return co_await espera;
        };
    }
    void responder(std::optional<LineaDePrueba> r) {
        pendiente.completar(std::move(r));
        procesarEventos();
    }
};

class LineasPorArticuloTest : public ::testing::Test {
protected:
    void SetUp() override { lineas.setLineas({{"a-1", 2}, {"a-2", 1}}); }
    void agregar(const char* id) {
        lineas.agregar(pantalla.get(), LineaDePrueba{id, 1}, dialogo.abrir(), [this] { ++cambios; });
    }

    std::unique_ptr<Screen> pantalla = std::make_unique<Screen>();
    LineasPorArticulo<LineaDePrueba> lineas;
    DialogoDePrueba dialogo;
    int cambios = 0;
};

TEST_F(LineasPorArticuloTest, ElegirOtraVezUnArticuloEditaSuLineaEnSuLugar) {
    agregar("a-1");
    ASSERT_EQ(dialogo.aperturas.size(), 1);
    EXPECT_EQ(dialogo.aperturas[0].linea, (LineaDePrueba{"a-1", 2}));  // its current values, not the fresh line
    EXPECT_FALSE(dialogo.aperturas[0].nueva);
    dialogo.responder(LineaDePrueba{"a-1", 5});
    EXPECT_EQ(lineas.lineas(), (QList<LineaDePrueba>{{"a-1", 5}, {"a-2", 1}}));  // replaced, not 2 + 5
    EXPECT_EQ(cambios, 1);

    agregar("a-2");
    dialogo.responder(std::nullopt);  // cancelled: as it was
    EXPECT_EQ(lineas.lineas(), (QList<LineaDePrueba>{{"a-1", 5}, {"a-2", 1}}));
    EXPECT_EQ(cambios, 1);
}

TEST_F(LineasPorArticuloTest, UnArticuloNuevoSeAgregaAlFinalSoloAlConfirmar) {
    agregar("a-3");
    ASSERT_EQ(dialogo.aperturas.size(), 1);
    EXPECT_TRUE(dialogo.aperturas[0].nueva);
    EXPECT_EQ(lineas.size(), 2);  // nothing before the answer
    dialogo.responder(std::nullopt);
    EXPECT_EQ(lineas.size(), 2);

    agregar("a-3");
    dialogo.responder(LineaDePrueba{"a-3", 4});
    EXPECT_EQ(lineas.lineas().last(), (LineaDePrueba{"a-3", 4}));
    EXPECT_EQ(lineas.size(), 3);
}

TEST_F(LineasPorArticuloTest, EditarYQuitarPorSuLugar) {
    lineas.editar(pantalla.get(), 1, dialogo.abrir(), [this] { ++cambios; });
    ASSERT_EQ(dialogo.aperturas.size(), 1);
    EXPECT_EQ(dialogo.aperturas[0].linea.articuloId, "a-2");
    dialogo.responder(LineaDePrueba{"a-2", 9});
    EXPECT_EQ(lineas[1].cantidad, 9);
    lineas.editar(pantalla.get(), 7, dialogo.abrir(), [] {});  // no such line: no dialog
    EXPECT_EQ(dialogo.aperturas.size(), 1);
    lineas.quitar(0);
    lineas.quitar(5);
    EXPECT_EQ(lineas.lineas(), (QList<LineaDePrueba>{{"a-2", 9}}));
}

// A stored document may repeat an article: the tapped repeat is the one written, and choosing the article from
// the search still edits its first line.
TEST_F(LineasPorArticuloTest, UnArticuloRepetidoSeEditaEnLaLineaTocada) {
    lineas.setLineas({{"a-1", 1}, {"a-2", 1}, {"a-1", 3}});
    lineas.editar(pantalla.get(), 2, dialogo.abrir(), [this] { ++cambios; });
    ASSERT_EQ(dialogo.aperturas.size(), 1);
    EXPECT_EQ(dialogo.aperturas[0].linea, (LineaDePrueba{"a-1", 3}));
    dialogo.responder(LineaDePrueba{"a-1", 5});
    EXPECT_EQ(lineas.lineas(), (QList<LineaDePrueba>{{"a-1", 1}, {"a-2", 1}, {"a-1", 5}}));

    agregar("a-1");
    EXPECT_EQ(dialogo.aperturas[1].linea, (LineaDePrueba{"a-1", 1}));
    dialogo.responder(LineaDePrueba{"a-1", 7});
    EXPECT_EQ(lineas.lineas(), (QList<LineaDePrueba>{{"a-1", 7}, {"a-2", 1}, {"a-1", 5}}));
    EXPECT_EQ(cambios, 2);
}

TEST_F(LineasPorArticuloTest, UnaPaginaQueSeFueNoRecibeLaRespuesta) {
    agregar("a-3");
    pantalla.reset();
    dialogo.responder(LineaDePrueba{"a-3", 4});
    EXPECT_EQ(lineas.size(), 2);
    EXPECT_EQ(cambios, 0);
}

}  // namespace
