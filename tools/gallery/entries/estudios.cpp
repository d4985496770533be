// The studies of a pet: on the record's tab with a photo and a PDF document, each with and without a
// description; empty; not loaded; while an upload runs; inside a consultation's view. The description dialog for
// three files, the delete question, and the pages that open a photo, a PDF document (its pages; on Windows, in the
// system's viewer) and a photo this machine cannot read.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/platform/fakes/fake_pdf_printing.h"
#include "core/platform/fakes/fake_visor_del_sistema.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/veterinaria_providers.h"
#include "screens/veterinaria/consulta_screen.h"
#include "screens/veterinaria/estudios.h"
#include "screens/veterinaria/subir_estudio_dialog.h"
#include "screens/veterinaria/vista_de_estudio.h"
#include "sesion/auth_controller.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

using gallery::duena;

// Key of the overridden studies and pet providers, and the id passed to the studies block. It has
// to equal the "id" in kFirulais and the "mascota_id" in kConsulta, or the pieces stop describing
// the same pet.
const QString kMascota = QStringLiteral("m-1");

// A null description or consultation leaves that member unset, which is how the rows without a
// description and the studies outside a consultation are made. The other strings must not be null.
AdjuntoModel estudio(const char* id, const char* nombre, const char* mime, const char* descripcion,
                     const char* consulta, QTime hora) {
    AdjuntoModel a;
    a.id = QString::fromUtf8(id);
    a.nombreOriginal = QString::fromUtf8(nombre);
    a.mime = QString::fromUtf8(mime);
    // The hour is in UTC, like the consultation's. 17:40 is 14:40 in Argentina, ten minutes after
    // the 14:30 at which consultation c-1 was attended.
    a.createdAt = QDateTime(QDate(2025, 3, 6), hora, Qt::UTC);
    if (descripcion) a.descripcion = QString::fromUtf8(descripcion);
    if (consulta) a.consultaId = QString::fromUtf8(consulta);
    return a;
}

// Positions matter, because entries pick by index: 0 is the photo opened on its own, 1 the PDF
// document, and 3 the study of consultation c-2, used to leave the view of c-1 empty. The four
// also combine photo and PDF with and without a description. Add new ones at the end.
QList<AdjuntoModel> estudiosDeFirulais() {
    return {
        estudio("a-1", "rx_cadera_perfil.jpg", "image/jpeg", "Radiografía de cadera, perfil", "c-1", QTime(17, 40)),
        estudio("a-2", "hemograma_completo_marzo.pdf", "application/pdf", "Hemograma completo", "c-1", QTime(18, 5)),
        estudio("a-3", "IMG_20250306_144512.jpg", "image/jpeg", nullptr, nullptr, QTime(17, 45)),
        estudio("a-4", "ecografia_abdominal_informe_final_firmado.pdf", "application/pdf", nullptr, "c-2",
                QTime(12, 10))};
}

// Takes the studies in any state, loaded or failed, and installs them with the session. What an
// entry needs beyond that goes in `mas` and is appended after these two. Call it before building
// the widget that reads the providers.
void conEstudios(QWidget* ventana, AsyncValue<QList<AdjuntoModel>> estudios, std::vector<Override> mas = {}) {
    std::vector<Override> o{authControllerProvider.overrideWithValue(Sesion::data(duena())),
                            adjuntosProvider(kMascota).overrideWithValue(std::move(estudios))};
    // `mas` is this function's own copy, so its elements can be moved out one by one.
    for (Override& x : mas) o.push_back(std::move(x));
    new gallery::ContenedorDeEntrada(ventana, std::move(o));
}

// Shortcut for a loaded list: wraps it as data and passes it to the overload above.
void conEstudios(QWidget* ventana, QList<AdjuntoModel> estudios, std::vector<Override> mas = {}) {
    conEstudios(ventana, AsyncValue<QList<AdjuntoModel>>::data(std::move(estudios)), std::move(mas));
}

// A photo of an X-ray, painted: dark plate, a light bone shape.
QByteArray placa() {
    // A new QImage has undefined pixels. The gradient below covers the whole rectangle first, so
    // none of them remain in the picture.
    QImage img(960, 720, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, 720);
    fondo.setColorAt(0, QColor(18, 24, 30));
    fondo.setColorAt(1, QColor(40, 52, 60));
    p.fillRect(img.rect(), fondo);
    p.setPen(Qt::NoPen);
    // Alpha 200 lets some of the plate's gradient show through, so the shapes do not look cut out
    // of paper.
    p.setBrush(QColor(220, 228, 232, 200));
    p.drawEllipse(QRectF(300, 180, 220, 200));
    p.drawRoundedRect(QRectF(380, 330, 70, 330), 30, 30);
    p.drawEllipse(QRectF(520, 200, 160, 150));
    p.setBrush(QColor(200, 210, 216, 150));
    // Painted last and with a lower alpha, 150: where this band crosses the ellipses, between y
    // 300 and 360, their outlines can still be seen through it.
    p.drawRoundedRect(QRectF(120, 300, 720, 60), 28, 28);
    // The painter has to be finished with the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // The format must be named, since a buffer has no file name from which Qt could take it. The
    // PNG is written through the buffer into `bytes`.
    img.save(&b, "PNG");
    return bytes;
}

// A page of lab results as the preview service would draw it.
QImage hojaDeAnalisis(int numero) {
    QImage img(794, 1123, QImage::Format_RGB32);
    // The image starts with undefined pixels, so the white sheet has to be painted before any
    // text.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont titulo = AppFonts::estilo(Texto::subtitulo);
    QFont cuerpo = AppFonts::estilo(Texto::cuerpo);
    p.setPen(QColor(30, 30, 30));
    p.setFont(titulo);
    p.drawText(QRect(70, 70, 660, 40), Qt::AlignLeft, QStringLiteral("Laboratorio Central · Hemograma completo"));
    p.setFont(cuerpo);
    p.drawText(QRect(70, 115, 660, 30), Qt::AlignLeft, QStringLiteral("Paciente: Firulais (canino) · 06/03/2025"));
    // Runs from 70 to 724, which leaves 70 pixels on each side of the 794 wide sheet. The values
    // below end on the same right edge: 470 + 254 = 724.
    p.drawLine(70, 155, 724, 155);
    const char* filas[] = {"Hematocrito", "Hemoglobina", "Glóbulos rojos", "Glóbulos blancos",
                           "Plaquetas",   "Neutrófilos", "Linfocitos",     "Eosinófilos"};
    const char* valores[] = {"45 %", "15,2 g/dl", "6,8 M/µl", "11,4 mil/µl", "310 mil/µl", "72 %", "20 %", "4 %"};
    // The 8 must match the length of both arrays, and a name and its value share an index. Rows
    // are 40 apart: the first is at y 180 and the last, i = 7, at 460, well above the footer at
    // 1060.
    for (int i = 0; i < 8; ++i) {
        const int y = 180 + i * 40;
        p.drawText(QRect(70, y, 400, 30), Qt::AlignLeft, QString::fromUtf8(filas[i]));
        p.drawText(QRect(470, y, 254, 30), Qt::AlignRight, QString::fromUtf8(valores[i]));
    }
    // The total of 2 is fixed in the text, so the entry that uses these sheets has to supply
    // exactly two.
    p.drawText(QRect(70, 1060, 660, 30), Qt::AlignCenter, QStringLiteral("Hoja %1 de 2").arg(numero));
    p.end();
    return img;
}

// The consultation the studies c-1 belong to: attended on 6 March at 14:30 in Argentina (the backend writes UTC).
const char* const kConsulta = R"j({
    "id": "c-1", "mascota_id": "m-1", "atendida_at": "2025-03-06T17:30:00Z", "motivo": "Control por renguera",
    "veterinario": {"name": "Dra. Laura Pérez"},
    "anamnesis": "Renguea de la pata trasera izquierda al levantarse desde hace dos semanas.",
    "peso_kg": 32.4, "temperatura": 38.6, "condicion_corporal": 6,
    "examen": "Dolor a la extensión de la cadera izquierda; sin crepitación.",
    "diagnostico": "Displasia de cadera leve.",
    "tratamiento": "Antiinflamatorio por 7 días, reposo relativo y control de peso.",
    "proximo_control": "2025-03-20"})j";

// Its weight repeats the 32.4 of the consultation, so that the view does not show two different
// figures for the same day.
const char* const kFirulais = R"j({
    "id": "m-1", "cliente_id": "d-1", "nombre": "Firulais", "especie": "perro", "raza": "Labrador",
    "sexo": "macho", "fecha_nacimiento": "2018-09-12", "peso_kg": 32.4})j";

// The consultation's own view, as it opens from the record, with the studies of this pet.
QWidget* enConsulta(QWidget* ventana, QList<AdjuntoModel> estudios) {
    // The consultation and the pet go through the models' own fromJson, so the fixtures have to
    // keep the shape that those read. The id c-1 appears three times: in kConsulta, in the
    // provider's key and in the screen's argument.
    conEstudios(
        ventana, std::move(estudios),
        {consultaProvider(QStringLiteral("c-1")).overrideWithValue(ConsultaModel::fromJson(Json::parse(kConsulta))),
         mascotaProvider(kMascota).overrideWithValue(MascotaModel::fromJson(Json::parse(kFirulais)))});
    return new ConsultaScreen(QStringLiteral("c-1"));
}

// Scrolled so that the studies block is at the top of the view's column.
bool conLosEstudiosArriba(QWidget* pagina) {
    auto* bloque = pagina->findChild<Estudios*>(QStringLiteral("estudios"));
    QScrollArea* area = pagina->findChild<QScrollArea*>(QStringLiteral("desplazamiento"));
    // False means that the page is not ready to be scrolled: the block or the area does not exist
    // yet, the block is hidden, or the scroll range is still 0, as it is before the layout has
    // run. Content that fits without scrolling would also keep this at false.
    if (!bloque || !area || !bloque->isVisible() || area->verticalScrollBar()->maximum() == 0) return false;
    // Measured against the scrolled content and not the viewport, so the result does not depend on
    // the current scroll position and a repeated call ends in the same place.
    const int y = bloque->mapTo(area->widget(), QPoint(0, 0)).y();
    // Leaves a gap of Espacio::s above the block. qMax keeps the target from going below 0 when
    // the block starts closer to the top than that, and the scroll bar itself limits the value to
    // its maximum.
    area->verticalScrollBar()->setValue(qMax(0, y - Espacio::s));
    return true;
}

// Registered by hand because this entry has a third part, the function that scrolls the finished
// page. The lambda supplies the studies, as enConsulta needs two arguments, and builds them only
// when the entry is opened.
const gallery::Registro kEnConsulta(gallery::GalleryEntry{
    QStringLiteral("estudios-en-consulta"), [](QWidget* v) { return enConsulta(v, estudiosDeFirulais()); },
    &conLosEstudiosArriba});
// Only a study of another consultation: this one's block is empty.
const gallery::Registro kEnConsultaVacio(gallery::GalleryEntry{
    QStringLiteral("estudios-en-consulta-vacio"),
    [](QWidget* v) { return enConsulta(v, QList<AdjuntoModel>{estudiosDeFirulais()[3]}); }, &conLosEstudiosArriba});

}  // namespace

GALLERY_ENTRY("estudios-ficha", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    return new Estudios(kMascota, std::nullopt, false);
}

GALLERY_ENTRY("estudios-vacio", ventana) {
    // Loaded and empty, which is a different page from the failed one below.
    conEstudios(ventana, QList<AdjuntoModel>{});
    return new Estudios(kMascota, std::nullopt, false);
}

GALLERY_ENTRY("estudios-error", ventana) {
    // Goes to the overload that takes a state, as a failed load has no list to wrap.
    conEstudios(ventana, AsyncValue<QList<AdjuntoModel>>::error(std::runtime_error("sin conexión")));
    return new Estudios(kMascota, std::nullopt, false);
}

GALLERY_ENTRY("estudios-subiendo", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    auto* pagina = new Estudios(kMascota, std::nullopt, false);
    // Sets the busy state directly. No upload is running, so nothing ends it and the page stays as
    // it is while it is painted.
    pagina->setOcupado(true);
    return pagina;
}

GALLERY_ENTRY("estudios-subir-dialogo", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    auto* pagina = new Estudios(kMascota, std::nullopt, false);
    // The 3 is the number of files the dialog is told about; no files are chosen here. The page is
    // built as well, to lie beneath the dialog, and what the dialog would answer is discarded.
    auto* dialogo = new SubirEstudioDialog(3);
    dialogo->campoDescripcion()->setText(QStringLiteral("Radiografías de control"));
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    return pagina;
}

GALLERY_ENTRY("estudios-subir-dialogo-uno", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    // Same page under the dialog, but for a single file and with the description left as the
    // dialog starts it.
    auto* pagina = new Estudios(kMascota, std::nullopt, false);
    (void)DialogHost::of(ventana)->mostrar(new SubirEstudioDialog(1));
    return pagina;
}

GALLERY_ENTRY("estudios-borrar", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    // The question is queued, so it runs from the event loop after this function has returned the
    // page. The page is also the context object of the call: if it is destroyed first, Qt drops
    // the call and the captured pointer is not used. Index 1 needs at least two studies on show.
    auto* pagina = new Estudios(kMascota, std::nullopt, false);
    // The question as the row's delete button asks it, once the page is in the window.
    QMetaObject::invokeMethod(
        pagina, [pagina] { pagina->borrar(pagina->mostrados()[1]); }, Qt::QueuedConnection);
    return pagina;
}

GALLERY_ENTRY("estudio-foto", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    // The bytes are given to the view directly, so no download is needed to show the photo.
    return new VistaDeEstudio(estudiosDeFirulais()[0], placa());
}

GALLERY_ENTRY("estudio-pdf", ventana) {
    auto impresion = std::make_shared<FakePdfPrinting>();
    // The sheets are set on the fake beforehand, so what is shown does not come from reading a
    // PDF. That is why the bytes passed to the view can be a bare header without any page in it.
    // `impresion` keeps the fake's own type, because `pages` is set on it, and is turned into the
    // interface only for the provider.
    impresion->pages = {hojaDeAnalisis(1), hojaDeAnalisis(2)};
    conEstudios(ventana, estudiosDeFirulais(),
                {impresionPdfProvider.overrideWithValue(std::shared_ptr<PdfPrinting>(impresion))});
    return new VistaDeEstudio(estudiosDeFirulais()[1], QByteArrayLiteral("%PDF-1.4"));
}

// Windows: no PDF is read there, the system's viewer opens it.
GALLERY_ENTRY("estudio-pdf-en-el-visor-del-equipo", ventana) {
    auto impresion = std::make_shared<FakePdfPrinting>();
    impresion->pdfReadable = false;
    // The viewer is replaced too, so that opening this entry does not start a real program on the
    // machine.
    conEstudios(ventana, estudiosDeFirulais(),
                {impresionPdfProvider.overrideWithValue(std::shared_ptr<PdfPrinting>(impresion)),
                 visorDelSistemaProvider.overrideWithValue(
                     std::shared_ptr<VisorDelSistema>(std::make_shared<FakeVisorDelSistema>()))});
    return new VistaDeEstudio(estudiosDeFirulais()[1], QByteArrayLiteral("%PDF-1.4"));
}

GALLERY_ENTRY("estudio-foto-ilegible", ventana) {
    conEstudios(ventana, estudiosDeFirulais());
    // Not one of the pet's four studies, but made only for this view. The eight characters hold no
    // picture, so decoding fails whatever image formats the machine supports.
    return new VistaDeEstudio(estudio("a-5", "IMG_4410.HEIC", "image/heic", nullptr, nullptr, QTime(15, 0)),
                              QByteArrayLiteral("ftypheic"));
}
