#pragma once
// The clinic pages in a real window over the real providers and the fake backend, with fakes for the clock,
// the printing, the browser and the clipboard; and the records as the backend answers them.
#include "../caja/caja_fixture.h"
#include "core/platform/fakes/fake_clipboard.h"
#include "core/platform/fakes/fake_clock.h"
#include "core/platform/fakes/fake_pdf_printing.h"
#include "core/platform/fakes/fake_url_launcher.h"
#include "providers/base/plataforma_providers.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>

namespace veterinaria_test {

using namespace caja_test;

// Luna, a dog of owner "d-1"; `extra` keys are set over it.
inline Json mascotaJson(Json extra = Json::object()) {
    Json m{{"id", "m-1"}, {"cliente_id", "d-1"}, {"nombre", "Luna"}, {"especie", "perro"}, {"raza", "Mestiza"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

// Consultation "c-1" of Luna with only a reason; `extra` keys are set over it.
inline Json consultaJson(Json extra = Json::object()) {
    Json c{{"id", "c-1"}, {"mascota_id", "m-1"}, {"atendida_at", "2025-03-05T01:30:00Z"}, {"motivo", "Control anual"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
    return c;
}

inline Json lineaDeReceta(const char* medicamento, Json extra = Json::object()) {
    Json l{{"medicamento", medicamento}};
    for (auto it = extra.begin(); it != extra.end(); ++it) l[it.key()] = it.value();
    return l;
}

class VeterinariaFixture : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        // The studies block of a consultation lists the pet's attachments.
        backend.on("GET", "/veterinaria/mascotas/m-1/adjuntos", FakeResponse::json(200, Json::array()));
    }

    void abrir(std::optional<UserModel> u = duena()) {
        abrirVentana(Sesion::data(std::move(u)),
                     {relojProvider.overrideWithValue(std::shared_ptr<Clock>(&reloj, [](Clock*) {})),
                      impresionPdfProvider.overrideWithValue(std::shared_ptr<PdfPrinting>(impresion)),
                      navegadorWebProvider.overrideWithValue(std::shared_ptr<UrlLauncher>(navegador)),
                      portapapelesProvider.overrideWithValue(std::shared_ptr<Clipboard>(portapapeles))});
    }

    template <typename T = QWidget>
    static T* hijo(const QWidget* en, const char* nombre) {
        return en ? en->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
    }
    static void tocar(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        procesarEventos();
    }

    FakeClock reloj{QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC)};
    std::shared_ptr<FakePdfPrinting> impresion = std::make_shared<FakePdfPrinting>();
    std::shared_ptr<FakeUrlLauncher> navegador = std::make_shared<FakeUrlLauncher>();
    std::shared_ptr<FakeClipboard> portapapeles = std::make_shared<FakeClipboard>();
};

}  // namespace veterinaria_test
