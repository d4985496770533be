// AsyncPane over a real future provider whose loads the test answers (Gate), in a shown window.
#include "core/widgets/async_pane.h"

#include "core/state/test_helpers.h"
#include "core/theme/app_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/ui_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using testing_support::procesarEventos;

// The provider is a namespace-wide constant whose lambda captures nothing, so it reaches the
// current test's gate through this pointer, which the fixture sets and clears.
Gate<QStringList>* gCargas = nullptr;
// Counts disposals of the list provider and is not reset between tests, so a test compares it with
// a value taken beforehand.
int gBajas = 0;

class Filtro : public Notifier<int> {
public:
    // The filter starts at 0, so setting any other number is a real change for those who watch it.
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};
const NotifierProvider<Filtro> filtroProvider;

// Each load waits for the test; it is rebuilt when the filter changes.
const auto listaProvider = FutureProvider<QStringList>([](Ref& ref) -> QCoro::Task<QStringList> {
                               // The value is ignored; watching alone ties the load to the filter
                               // and makes a change run it again.
                               ref.watch(filtroProvider);
                               ref.onDispose([] { ++gBajas; });
                               // Each run asks the gate for one more wait, and the tests answer by
                               // that order: 0 is the first load, 1 the next.
                               co_return co_await gCargas->wait();
                           }).autoDispose();

// A list page as the screens build it: the data page once, the pane over it, a render into it.
class PaginaDeLista : public QWidget {
public:
    PaginaDeLista() {
        m_filas = new QLabel;
        m_pane = new AsyncPane(m_filas, this);
        (new QVBoxLayout(this))->addWidget(m_pane);
    }
    void mirar() {
        // Every call is recorded, even with an equal or empty list, so the size of renders tells a
        // redraw from data that merely stayed on screen.
        m_pane->watch(m_ref, listaProvider, [this](const QStringList& filas) {
            renders << filas;
            m_filas->setText(filas.join(QLatin1Char(',')));
        });
    }
    AsyncPane* m_pane;
    QLabel* m_filas;
    QList<QStringList> renders;

private:
    // Declared last, so it is destroyed before the members above it and before QWidget deletes the
    // child widgets.
    WidgetRef m_ref{this};
};

class AsyncPaneTest : public ui_test::UiTest {
protected:
    // Early enough for the provider: its first load is only asked for in SetUp, when the page
    // starts to watch.
    AsyncPaneTest() { gCargas = &cargas; }
    ~AsyncPaneTest() override { gCargas = nullptr; }
    // Leaves load 0 waiting and the page laid out, so every test begins in the loading state.
    void SetUp() override {
        pagina->resize(400, 300);
        pagina->mirar();
        pagina->show();
        procesarEventos();
    }
    AsyncPane* pane() const { return pagina->m_pane; }
    // A missing label and a hidden one both give an empty text, so an old message left in a hidden
    // label does not count as shown.
    QString textoVisible() const {
        const auto* l = pane()->findChild<QLabel*>(QStringLiteral("textoDeError"));
        return l && l->isVisible() ? l->text() : QString();
    }

    Gate<QStringList> cargas;
    // Without retries a failed load stays failed, and the gate's indexes count only the loads a
    // test causes. Members go in reverse order: the page first, then this container, then the
    // gate.
    ScopedContainer c{ProviderContainerOptions{.retries = false}};
    std::unique_ptr<PaginaDeLista> pagina = std::make_unique<PaginaDeLista>();
};

TEST_F(AsyncPaneTest, mientrasCargaMuestraElSpinnerCentrado) {
    EXPECT_EQ(pane()->pagina(), AsyncPane::Pagina::cargando);
    EXPECT_TRUE(pane()->spinner()->isVisible());
    EXPECT_TRUE(pane()->spinner()->animando());
    EXPECT_FALSE(pagina->m_filas->isVisible());
    // The margin of 1 absorbs integer rounding: a rect 48 wide spans 0 to 47 and has its centre at
    // 23, while 48 / 2 is 24.
    const QPoint centro = pane()->spinner()->mapTo(pane(), pane()->spinner()->rect().center());
    EXPECT_NEAR(centro.x(), pane()->width() / 2, 1);
    EXPECT_NEAR(centro.y(), pane()->height() / 2, 1);
    EXPECT_TRUE(pagina->renders.isEmpty());
}

struct Desenlace {
    const char* nombre;
    std::optional<QStringList> valor;  // none: the load fails with "sin red"
    // Empty in the cases that expect the default message, "Error: " followed by the failure's
    // text.
    QString textoPropio;
    AsyncPane::Pagina pagina;
    QString textoDeError;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the struct's
// raw bytes.
void PrintTo(const Desenlace& d, std::ostream* os) { *os << d.nombre; }

class AsyncPaneDesenlace : public AsyncPaneTest, public ::testing::WithParamInterface<Desenlace> {};

TEST_P(AsyncPaneDesenlace, muestraLaPaginaQueCorresponde) {
    const Desenlace& d = GetParam();
    pane()->setTextoDeError(d.textoPropio);
    if (d.valor)
        cargas.open(0, *d.valor);
    else
        cargas.fail(0, "sin red");
    // No events are processed after the answer, so the pane has to change page before open or fail
    // returns.
    EXPECT_EQ(pane()->pagina(), d.pagina);
    EXPECT_EQ(textoVisible(), d.textoDeError);
    EXPECT_FALSE(pane()->spinner()->isVisible());
    EXPECT_FALSE(pane()->spinner()->animando());
    if (d.valor) {
        // Exactly one render, also for the empty list: there renders holds one empty list, which
        // differs from no render at all.
        EXPECT_EQ(pagina->renders, QList<QStringList>{*d.valor});
        EXPECT_TRUE(pagina->m_filas->isVisible());
        EXPECT_EQ(pagina->m_filas->text(), d.valor->join(QLatin1Char(',')));
    } else {
        EXPECT_TRUE(pagina->renders.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Carga, AsyncPaneDesenlace,
    ::testing::Values(Desenlace{"datos", QStringList{"Rex", "Michi"}, {}, AsyncPane::Pagina::datos, {}},
                      Desenlace{"listaVacia", QStringList{}, {}, AsyncPane::Pagina::datos, {}},
                      Desenlace{"error", std::nullopt, {}, AsyncPane::Pagina::error, QStringLiteral("Error: sin red")},
                      Desenlace{"errorConTextoPropio", std::nullopt,
                                QStringLiteral("No pudimos cargar el estado de la caja."), AsyncPane::Pagina::error,
                                QStringLiteral("No pudimos cargar el estado de la caja.")},
                      Desenlace{"elTextoPropioNoTapaLosDatos",
                                QStringList{"Rex"},
                                QStringLiteral("No pudimos cargar."),
                                AsyncPane::Pagina::datos,
                                {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Refreshed (invalidate) or reloaded (a watched filter changed): the data stays until the new value.
TEST_F(AsyncPaneTest, recargarConservaLosDatosHastaElValorNuevo) {
    cargas.open(0, {"Rex"});
    struct Recarga {
        const char* nombre;
        std::function<void()> hacer;
    };
    // Both the index of the next load and the value that tells the rounds apart. Round one
    // invalidates and answers load 1 with "Rex", "1"; round two sets the filter to 2 and answers
    // load 2 with "Rex", "2".
    int n = 1;
    // The lambdas capture n by reference, so the filter gets the value n has when hacer runs, 2,
    // not the 1 it had when the list was built.
    for (const Recarga& r : {Recarga{"invalidar", [&] { c->invalidate(listaProvider); }},
                             Recarga{"cambioDeFiltro", [&] { c->read(filtroProvider.notifier()).set(n); }}}) {
        SCOPED_TRACE(r.nombre);
        const qsizetype antes = pagina->renders.size();
        r.hacer();
        procesarEventos();
        // Stops here if no new load was asked for, since the answer below needs a wait with index
        // n.
        ASSERT_EQ(cargas.size(), size_t(n + 1));
        EXPECT_TRUE(c->read(listaProvider).isLoading());
        EXPECT_EQ(pane()->pagina(), AsyncPane::Pagina::datos);
        EXPECT_FALSE(pane()->spinner()->isVisible());
        EXPECT_EQ(pagina->renders.size(), antes);  // the same value is not drawn again
        const QStringList nuevo{QStringLiteral("Rex"), QString::number(n)};
        cargas.open(size_t(n), nuevo);
        EXPECT_EQ(pagina->renders.constLast(), nuevo);
        ++n;
    }
}

// A failed refresh shows its error; the retry after it keeps the error in place of the spinner.
TEST_F(AsyncPaneTest, unErrorTrasLosDatosSeMuestraYSuReintentoNoTraeElSpinner) {
    cargas.open(0, {"Rex"});
    // Load 0 gave data, load 1 will fail and load 2 is the retry; events must run after each
    // invalidate so that the new load is waiting before it is answered.
    c->invalidate(listaProvider);
    procesarEventos();
    cargas.fail(1, "sin red");
    EXPECT_EQ(pane()->pagina(), AsyncPane::Pagina::error);
    EXPECT_EQ(textoVisible(), QStringLiteral("Error: sin red"));
    c->invalidate(listaProvider);
    procesarEventos();
    EXPECT_EQ(pane()->pagina(), AsyncPane::Pagina::error);
    cargas.open(2, {"Rex", "Michi"});
    EXPECT_EQ(pane()->pagina(), AsyncPane::Pagina::datos);
    EXPECT_EQ(pagina->m_filas->text(), QStringLiteral("Rex,Michi"));
}

TEST_F(AsyncPaneTest, destruirElPanelTerminaLaSuscripcion) {
    // Load 0 is still unanswered here, so the subscription is ended in the middle of a load.
    const int bajasAntes = gBajas;
    QPointer<AsyncPane> vigilado = pane();
    // From here on the page's m_pane dangles, so pane() must not be called again; the QPointer is
    // what can still be asked.
    delete pane();  // the page (and its own WidgetRef) stays
    ASSERT_TRUE(vigilado.isNull());
    procesarEventos();
    EXPECT_FALSE(c->exists(listaProvider));  // auto-dispose: nobody listens any more
    EXPECT_EQ(gBajas, bajasAntes + 1);
}

TEST_F(AsyncPaneTest, mirarOtraVezReemplazaLaSuscripcion) {
    // SetUp already watched once. If both subscriptions lived, the single answer would be drawn
    // twice and renders would hold 2 entries.
    pagina->mirar();
    cargas.open(0, {"Rex"});
    EXPECT_EQ(pagina->renders.size(), 1);
}

TEST_F(AsyncPaneTest, enUnaPaginaOscuraElSpinnerTomaElPrimarioOscuro) {
    EXPECT_EQ(pane()->spinner()->color(), AppTheme::light().primario());
    // The dark theme is put on the page, not on the pane or the spinner, and the colour is read
    // with no events in between.
    AppTheme::aplicarOscuro(pagina.get());
    EXPECT_EQ(pane()->spinner()->color(), AppTheme::dark().primario());
}

}  // namespace
