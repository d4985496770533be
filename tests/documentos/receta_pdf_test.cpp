/*
 * Generates prescription PDFs from small consultation and pet records, reads them back as text and
 * word boxes, and checks what is printed, in which order and where on the page. Most tests start
 * from the minimal records, change a few fields and go through leer, which builds the document
 * directly with a fixed clock; the first and last tests go through recetaPdf and wait for its
 * result. Fonts come from the process-wide assets folder, set once for the suite, so a test that
 * changes it has to put it back.
 */
#include "documentos/receta_pdf.h"

#include "core/platform/fakes/fake_clock.h"
#include "documentos/fuentes_documento.h"
#include "engine/assets.h"

#include "pdf_leido.h"
#include "pdf_qt_leido.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

namespace receta_pdf_test {

using documentos_test::leerPdf;
using documentos_test::Palabra;
using documentos_test::PdfLeido;
using testing_support::esperar;

// A fixed present, so that the age printed and the age expected in the tests are reckoned from the
// same moment.
const FakeClock kHoy(QDateTime(QDate(2025, 3, 10), QTime(15, 0), Qt::UTC));

RecetaItemModel linea(const QString& medicamento, std::optional<QString> dosis = std::nullopt,
                      std::optional<QString> frecuencia = std::nullopt, std::optional<QString> duracion = std::nullopt,
                      std::optional<QString> indicaciones = std::nullopt) {
    return {medicamento, std::move(dosis), std::move(frecuencia), std::move(duracion), std::move(indicaciones)};
}

// Only what is required, and one medicine.
ConsultaModel minima() {
    ConsultaModel c;
    c.id = QStringLiteral("c-1");
    c.mascotaId = QStringLiteral("m-1");
    // The local day differs from the UTC day on purpose: a header printed in UTC would read
    // 05/03/2025 01:30 and fail the tests.
    c.atendidaAt = QDateTime(QDate(2025, 3, 5), QTime(1, 30), Qt::UTC);  // 04/03/2025 22:30 in Argentina
    c.motivo = QStringLiteral("Control anual");
    c.receta = {linea(QStringLiteral("Amoxicilina 500 mg"))};
    return c;
}

// Leaves out birth date, weight and owner, so a document made from it as it stands must show none
// of those labels. Tests that need them fill them in on their own copy.
MascotaModel luna() {
    MascotaModel m;
    m.id = QStringLiteral("m-1");
    m.clienteId = QStringLiteral("d-1");
    m.nombre = QStringLiteral("Luna");
    m.especie = QStringLiteral("perro");
    m.raza = QStringLiteral("Caniche");
    return m;
}

// The phone may be absent or an empty string; both cases are tested and must print the name alone.
DuenoModel ana(std::optional<QString> telefono) {
    DuenoModel d;
    d.id = QStringLiteral("d-1");
    d.nombre = QStringLiteral("Ana Pérez");
    d.telefono = std::move(telefono);
    return d;
}

// Position of the UTF-8 text, or -1 when it is missing; the tests read a negative result as "not
// printed" and compare positions to check order.
qsizetype en(const QString& texto, const char* buscado) { return texto.indexOf(QString::fromUtf8(buscado)); }

// Words outside the margins, or over another word.
std::string palabrasMalPuestas(const PdfLeido& pdf, qreal margen) {
    // Gathers every offence into one string, empty when the layout is right, so that comparing it
    // with "" shows all the misplaced words in the failure message.
    QStringList r;
    for (int p = 0; p < pdf.paginas; ++p) {
        // Allows one point of tolerance at each edge: with a margin of 40 on a page of 595.3 by
        // 841.9, words must lie between 39 and 556.3 across and between 39 and 802.9 down.
        const QRectF util =
            QRectF(QPointF(0, 0), pdf.tamanos[p]).adjusted(margen - 1, margen - 1, 1 - margen, 1 - margen);
        const QList<Palabra>& ps = pdf.palabras[p];
        // Boxes of neighbouring lines can touch or overlap slightly without the letters colliding,
        // so only the middle half of the height is compared. A box 12 high loses 3 above and 3
        // below.
        const auto medio = [](const QRectF& c) { return c.adjusted(0.5, c.height() / 4, -0.5, -c.height() / 4); };
        for (qsizetype i = 0; i < ps.size(); ++i) {
            if (!util.contains(ps[i].caja)) r << QStringLiteral("%1 fuera de la página %2").arg(ps[i].texto).arg(p + 1);
            for (qsizetype j = i + 1; j < ps.size(); ++j)
                if (medio(ps[i].caja).intersects(medio(ps[j].caja)))
                    r << QStringLiteral("%1 sobre %2 en la página %3").arg(ps[i].texto, ps[j].texto).arg(p + 1);
        }
    }
    return r.join(QStringLiteral("; ")).toStdString();
}

class RecetaPdfTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Without this folder the fonts are not found
    // and no document can be built, which is the case the last test provokes.
    static void SetUpTestSuite() { engine::setAssetsFolder(QStringLiteral(MORVANTEL_TEST_ASSETS_DIR)); }
    // Passes kHoy explicitly, so ages do not depend on the day the tests run.
    static PdfLeido leer(const ConsultaModel& c, const MascotaModel& m = luna(),
                         const QString& negocio = QStringLiteral("Veterinaria del Parque")) {
        return leerPdf(construirRecetaPdf(c, m, negocio, kHoy));
    }
};

TEST_F(RecetaPdfTest, UnaConsultaMinimaEsUnaPaginaConEncabezadoPacienteRecetaYFirma) {
    // Uses the entry point that takes no clock; luna has no birth date, so there is no age here
    // that could change with the day.
    const PdfLeido pdf = leerPdf(esperar(recetaPdf(minima(), luna(), QStringLiteral("Veterinaria"))));
    ASSERT_EQ(pdf.paginas, 1);
    // A4 in points, give or take one.
    EXPECT_NEAR(pdf.tamanos[0].width(), 595.3, 1);
    EXPECT_NEAR(pdf.tamanos[0].height(), 841.9, 1);
    const QString t = pdf.todo();
    // Starts at -1 so the first text may sit at position 0. A missing text fails its own check but
    // does not move the mark back, so the ones after it are still compared with the last one
    // found.
    qsizetype anterior = -1;
    for (const char* s : {"Veterinaria 04/03/2025 22:30", "Paciente", "Nombre: Luna", "Animal: Perro · Caniche", "Rp/",
                          "1. Amoxicilina 500 mg", "Médico/a veterinario/a", "Firma y matrícula"}) {
        const qsizetype aqui = en(t, s);
        EXPECT_GT(aqui, anterior) << s;
        if (aqui >= 0) anterior = aqui;
    }
    // Labels of empty fields must vanish along with their values, and a single page carries no
    // page number. "Control anual" is different: the reason for the visit is filled in, yet it
    // does not belong on the prescription.
    for (const char* s :
         {"Diagnóstico", "Indicaciones", "Próximo control", "Edad", "Peso", "Dueño", "Página", "Control anual"})
        EXPECT_LT(en(t, s), 0) << s;
    // The signature at the foot of the page.
    for (const Palabra& p : pdf.palabras[0])
        if (p.texto == QStringLiteral("matrícula")) EXPECT_GT(p.caja.top(), 760);
    EXPECT_EQ(palabrasMalPuestas(pdf, 40), "");
}

TEST_F(RecetaPdfTest, UnaConsultaCompleta) {
    ConsultaModel c = minima();
    c.veterinario = QStringLiteral("Dra. Sofía Giménez");
    c.diagnostico = QStringLiteral("Otitis externa bilateral.");
    c.tratamiento = QStringLiteral("Limpiar los oídos antes de cada aplicación.");
    // Midnight UTC is still 21:00 on 18 March in Argentina. Expecting 19/03/2025 below means this
    // value is printed as a calendar day, without the shift to local time that the header's date
    // gets.
    c.proximoControl = QDateTime(QDate(2025, 3, 19), QTime(0, 0), Qt::UTC);
    // Differs from the 5 kg set on the pet below, so "Peso: 4,5 kg" shows that the weight taken at
    // the visit wins, and that the decimal mark is a comma.
    c.pesoKg = 4.5;
    c.anamnesis = QStringLiteral("Se rasca hace una semana.");
    c.examen = QStringLiteral("Eritema en ambos pabellones.");
    c.temperatura = 38.5;
    // The three lines cover a full entry, one whose frequency is an empty string, and one with
    // instructions only. The empty frequency must disappear together with its separator, giving "5
    // gotas · 10 días".
    c.receta = {linea(QStringLiteral("Amoxicilina 500 mg"), QStringLiteral("1 comprimido"),
                      QStringLiteral("cada 12 horas"), QStringLiteral("7 días"), QStringLiteral("Dar con comida.")),
                linea(QStringLiteral("Otomax gotas"), QStringLiteral("5 gotas"), QString(), QStringLiteral("10 días")),
                linea(QStringLiteral("Meloxicam"), std::nullopt, std::nullopt, std::nullopt,
                      QStringLiteral("Solo si hay dolor."))};
    MascotaModel m = luna();
    m.fechaNacimiento = QDateTime(QDate(2022, 1, 10), QTime(0, 0));
    m.pesoKg = 5;
    m.dueno = ana(QStringLiteral("11 5555-1234"));
    const PdfLeido pdf = leer(c, m);
    ASSERT_EQ(pdf.paginas, 1);
    const QString t = pdf.todo();
    qsizetype anterior = -1;
    // The texts are std::string rather than literals because the age is computed from the model
    // with the same clock as the document.
    for (const std::string& s :
         {std::string("Edad: ") + m.edad(kHoy)->toStdString(), std::string("Peso: 4,5 kg"),
          std::string("Dueño: Ana Pérez · 11 5555-1234"), std::string("Diagnóstico"),
          std::string("Otitis externa bilateral."), std::string("Rp/"), std::string("1. Amoxicilina 500 mg"),
          std::string("1 comprimido · cada 12 horas · 7 días"), std::string("Dar con comida."),
          std::string("2. Otomax gotas"), std::string("5 gotas · 10 días"), std::string("3. Meloxicam"),
          std::string("Solo si hay dolor."), std::string("Indicaciones"),
          std::string("Limpiar los oídos antes de cada aplicación."), std::string("Próximo control: 19/03/2025"),
          std::string("Dra. Sofía Giménez"), std::string("Firma y matrícula")}) {
        const qsizetype aqui = en(t, s.c_str());
        EXPECT_GT(aqui, anterior) << s;
        if (aqui >= 0) anterior = aqui;
    }
    // A medicine with instructions only: no empty detail line between them.
    EXPECT_GE(en(t, "3. Meloxicam\nSolo si hay dolor."), 0);
    // What the prescription does not carry.
    for (const char* s : {"Control anual", "Se rasca", "Eritema", "38,5", "Médico/a veterinario/a"})
        EXPECT_LT(en(t, s), 0) << s;
    EXPECT_EQ(palabrasMalPuestas(pdf, 40), "");
}

TEST_F(RecetaPdfTest, PesoEdadYDueno) {
    // One variation on the minimal records: cambio edits them, then each text in esta must appear
    // and each in noEsta must not.
    struct Caso {
        const char* nombre;
        std::function<void(ConsultaModel&, MascotaModel&)> cambio;
        std::vector<const char*> esta;
        std::vector<const char*> noEsta;
    };
    // The line break that ends "Dueño: Ana Pérez\n" is part of the check: it proves that nothing
    // follows the name. An empty prescription keeps its "Rp/" heading but numbers no medicine.
    const std::vector<Caso> casos = {
        {"peso de la consulta",
         [](ConsultaModel& c, MascotaModel& m) {
             c.pesoKg = 4.5;
             m.pesoKg = 12.5;
         },
         {"Peso: 4,5 kg"},
         {"12,5"}},
        {"peso de la ficha", [](ConsultaModel&, MascotaModel& m) { m.pesoKg = 12.5; }, {"Peso: 12,5 kg"}, {}},
        {"sin peso", [](ConsultaModel&, MascotaModel&) {}, {}, {"Peso"}},
        {"dueño sin teléfono",
         [](ConsultaModel&, MascotaModel& m) { m.dueno = ana(std::nullopt); },
         {"Dueño: Ana Pérez\n"},
         {"Pérez ·"}},
        {"dueño de teléfono vacío",
         [](ConsultaModel&, MascotaModel& m) { m.dueno = ana(QString()); },
         {"Dueño: Ana Pérez\n"},
         {"Pérez ·"}},
        {"nacimiento aproximado",
         [](ConsultaModel&, MascotaModel& m) {
             m.fechaNacimiento = QDateTime(QDate(2020, 6, 1), QTime(0, 0));
             m.nacimientoAproximado = true;
         },
         {"Edad: aprox. "},
         {}},
        {"sin veterinario nombrado",
         [](ConsultaModel& c, MascotaModel&) { c.veterinario = QString(); },
         {"Médico/a veterinario/a\nFirma y matrícula"},
         {}},
        {"diagnóstico en blanco",
         [](ConsultaModel& c, MascotaModel&) { c.diagnostico = QStringLiteral("  "); },
         {},
         {"Diagnóstico"}},
        {"receta vacía", [](ConsultaModel& c, MascotaModel&) { c.receta.clear(); }, {"Rp/"}, {"1."}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Fresh records for each case, so no change carries over to the next.
        ConsultaModel c = minima();
        MascotaModel m = luna();
        caso.cambio(c, m);
        const PdfLeido pdf = leer(c, m);
        // A failure here ends the whole test, not just this case, since the cases share one
        // function.
        ASSERT_EQ(pdf.paginas, 1);
        const QString t = pdf.todo();
        for (const char* s : caso.esta) EXPECT_GE(en(t, s), 0) << s;
        for (const char* s : caso.noEsta) EXPECT_LT(en(t, s), 0) << s;
    }
}

TEST_F(RecetaPdfTest, UnaRecetaLargaSigueEnOtrasPaginasConSuEncabezadoYNadaSeCorta) {
    ConsultaModel c = minima();
    c.veterinario = QStringLiteral("Dr. Martín Núñez");
    QStringList frases;
    // Numbered sentences make a long diagnosis in which any lost piece can be named.
    for (int i = 1; i <= 40; ++i) frases << QStringLiteral("Hallazgo número %1 del diagnóstico.").arg(i);
    c.diagnostico = frases.join(QLatin1Char(' '));
    c.receta.clear();
    for (int i = 1; i <= 45; ++i)
        c.receta << linea(QStringLiteral("Medicamento %1").arg(i), QStringLiteral("%1 ml").arg(i),
                          QStringLiteral("cada 8 horas"), QStringLiteral("5 días"),
                          QStringLiteral("Indicación %1").arg(i));
    c.tratamiento = QStringLiteral("Reposo y control de la temperatura.");
    const PdfLeido pdf = leer(c);
    // At least three pages, so that one which is neither first nor last is checked as well.
    ASSERT_GT(pdf.paginas, 2);
    EXPECT_EQ(palabrasMalPuestas(pdf, 40), "");
    for (int n = 0; n < pdf.paginas; ++n) {
        SCOPED_TRACE(n);
        EXPECT_GE(en(pdf.textos[n], "Veterinaria del Parque 04/03/2025 22:30"), 0);
        EXPECT_GE(pdf.textos[n].indexOf(QStringLiteral("Página %1 de %2").arg(n + 1).arg(pdf.paginas)), 0);
        // Compares two truths: the signature must be on the last page and on no other.
        EXPECT_EQ(en(pdf.textos[n], "Firma y matrícula") >= 0, n == pdf.paginas - 1);
    }
    // Every medicine once, in order, with its detail and instructions under it; QtPdf reads them too.
    const QString todo = pdf.todo();
    // A second reader confirms the text independently of the first; simplified() turns line breaks
    // into single spaces, so a match does not depend on how QtPdf splits lines.
    const QString qt = documentos_test::textosConQtPdf(pdf.bytes).join(QLatin1Char('\n')).simplified();
    qsizetype anterior = -1;
    for (int i = 1; i <= 45; ++i) {
        // arg fills every %1 at once: for 3 the block reads "3. Medicamento 3", "3 ml · cada 8
        // horas · 5 días", "Indicación 3". The breaks at both ends tie it to whole lines, so that
        // "Indicación 4" is not found inside "Indicación 40".
        const QString bloque =
            QStringLiteral("\n%1. Medicamento %1\n%1 ml · cada 8 horas · 5 días\nIndicación %1\n").arg(i);
        const qsizetype aqui = todo.indexOf(bloque);
        // Stops at the first block missing or out of order, because the later comparisons rest on
        // anterior.
        ASSERT_GT(aqui, anterior) << i;
        EXPECT_EQ(todo.count(bloque), 1) << i;
        anterior = aqui;
        EXPECT_TRUE(qt.contains(QStringLiteral("%1. Medicamento %1").arg(i))) << i;
    }
    const QString plano = pdf.plano();
    for (int i = 1; i <= 40; ++i)
        EXPECT_TRUE(plano.contains(QStringLiteral("Hallazgo número %1 del diagnóstico.").arg(i))) << i;
    // anterior still holds the place of medicine 45, so this puts the treatment after the whole
    // list.
    EXPECT_GT(todo.indexOf(QStringLiteral("Reposo y control de la temperatura.")), anterior);
    EXPECT_GT(en(pdf.textos.last(), "Dr. Martín Núñez"), 0);
}

TEST_F(RecetaPdfTest, LaFirmaQueNoEntraBajoElCuerpoVaALaPaginaSiguiente) {
    // From a body that ends high on the page to one that fills it: the signature always whole, at the foot.
    for (int n = 14; n <= 26; ++n) {
        SCOPED_TRACE(n);
        ConsultaModel c = minima();
        c.receta.clear();
        for (int i = 1; i <= n; ++i)
            c.receta << linea(QStringLiteral("Medicamento %1").arg(i), QStringLiteral("1 comprimido"));
        const PdfLeido pdf = leer(c);
        EXPECT_EQ(palabrasMalPuestas(pdf, 40), "");
        EXPECT_EQ(pdf.todo().count(QStringLiteral("Firma y matrícula")), 1);
        // Both lines must be together on the last page; a signature split by a page break would
        // fail here.
        EXPECT_GE(en(pdf.textos.last(), "Médico/a veterinario/a\nFirma y matrícula"), 0);
        // Coordinates grow downwards, so a top beyond 700 on a page 841.9 high is near the foot,
        // even when the signature has moved to a page of its own.
        for (const Palabra& p : pdf.palabras.last())
            if (p.texto == QStringLiteral("matrícula")) EXPECT_GT(p.caja.top(), 700);
        // Page numbers appear exactly when there is more than one page.
        EXPECT_EQ(pdf.todo().contains(QStringLiteral("Página")), pdf.paginas > 1);
    }
}

TEST_F(RecetaPdfTest, SinFuenteNoHayDocumento) {
    // Kept for the end of the test: SetUpTestSuite does not run again between tests, so a folder
    // left changed would break any test that follows.
    const QString antes = engine::assetsFolder();
    engine::setAssetsFolder(QDir::temp().filePath(QStringLiteral("sin-assets")));
    // The expectation spans the call and the wait, so the error counts wherever it comes out.
    // EXPECT, unlike ASSERT, lets the test go on to restore the folder when it fails.
    EXPECT_THROW(esperar(recetaPdf(minima(), luna(), QStringLiteral("Veterinaria"))), documentos::FuenteNoDisponible);
    engine::setAssetsFolder(antes);
}

}  // namespace receta_pdf_test
