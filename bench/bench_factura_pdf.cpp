// The invoice document built whole (fonts read, layout measured, pages painted, PDF bytes written): the A4
// invoice of a sale with 60 lines (two pages) and the 80 mm roll of a sale with 10 lines. Goal: under 100 ms
// each. The program ends with one summary line per case.
#include "documentos/factura_pdf.h"
#include "engine/assets.h"
#include "resumenes.h"
#include "support/factura_de_muestra.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

VentaModel venta(int lineas) {
    VentaModel v;
    v.id = QStringLiteral("v-bench");
    v.numero = 1234;
    v.formaPago = QStringLiteral("efectivo");
    v.clienteNombre = QStringLiteral("María Fernanda Gutiérrez");
    QList<VentaItemModel> items;
    for (int i = 0; i < lineas; ++i) {
        VentaItemModel l;
        l.id = QStringLiteral("l-%1").arg(i);
        l.articuloDescripcion =
            QStringLiteral("Alimento balanceado para perros adultos raza mediana %1 kg").arg(1 + i % 20);
        l.cantidad = 1 + i % 3;
        l.precioUnitario = 12100 + 100 * i;
        l.subtotal = l.precioUnitario * l.cantidad;
        l.alicuotaIva = i % 4 ? 21 : 10.5;
        v.total += l.subtotal;
        items << l;
    }
    v.items = items;
    return v;
}

// The sample voucher with the totals of the sale.
ComprobanteArcaModel comprobante(const VentaModel& v) {
    ComprobanteArcaModel c = muestra::comprobanteDeMuestra("A");
    c.importeTotal = v.total;
    // The net amount is cut to a whole number and the tax is taken as the remainder, so the two
    // add up to the total whatever the rounding. A two-line sale totals 36500: net 30165, tax
    // 6335.
    c.importeNeto = qint64(double(v.total) / 1.21);
    c.importeIva = v.total - c.importeNeto;
    c.ivaDetalle = {{21, c.importeNeto, c.importeIva}};
    c.docTipo = 80;
    c.docNro = QStringLiteral("20123456789");
    c.condicionIvaReceptor = 1;
    return c;
}

// Sorts its own copy, so the caller's samples keep their order. With 50 samples it averages those
// at positions 24 and 25. The vector must not be empty; factura returns before calling it in that
// case.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

void factura(benchmark::State& state, const char* caso, int lineas, bool ticket) {
    const VentaModel v = venta(lineas);
    const ComprobanteArcaModel c = comprobante(v);
    const ArcaEstado e = muestra::emisorDeMuestra();
    std::vector<double> ms;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Only the building of the PDF is on the clock: the sale, the voucher and the issuer were
        // made once, before the loop.
        const auto inicio = std::chrono::steady_clock::now();
        const QByteArray pdf = construirFacturaPdf(c, e, v, {.ticket = ticket});
        const std::chrono::duration<double, std::milli> duracion = std::chrono::steady_clock::now() - inicio;
        benchmark::DoNotOptimize(pdf.constData());
        bytes = pdf.size();
        // UseManualTime makes the library report this value, which it expects in seconds.
        state.SetIterationTime(duracion.count() / 1000.0);
        ms.push_back(duracion.count());
    }
    if (ms.empty()) return;
    const double m = mediana(ms);
    state.counters["mediana_ms"] = m;
    state.counters["peor_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["bytes"] = double(bytes);
    char linea[200];
    std::snprintf(linea, sizeof linea, "%s: %.1f ms (peor %.1f ms, %lld bytes; objetivo < 100 ms)", caso, m,
                  *std::max_element(ms.begin(), ms.end()), static_cast<long long>(bytes));
    bench::resumenes().push_back(linea);
}

}  // namespace

BENCHMARK_CAPTURE(factura, a4_60_lineas, "factura A4 60 líneas", 60, false)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(factura, rollo_10_lineas, "rollo 80 mm 10 líneas", 10, true)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable has to be
    // set before it. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    engine::setAssetsFolder(QStringLiteral(MORVANTEL_BENCH_ASSETS_DIR));
    if (!bench::correrLosCasos(argc, argv)) return 1;
    bench::imprimirResumenes();
    return 0;
}
