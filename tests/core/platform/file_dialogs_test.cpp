// The toolkit's dialogs, driven as a user would: they open without blocking, and the task ends when they close.
#include "core/platform/clipboard.h"
#include "core/platform/file_dialogs.h"
#include "support/async_test.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::esperar;
using testing_support::esperarHasta;

namespace {

// Polls on the event loop because the dialog may not be up yet when the facade's call returns. If
// the wait gives up, found stays null, so each caller checks the pointer before using it.
QFileDialog* shownDialog(const QString& objectName) {
    QFileDialog* found = nullptr;
    esperarHasta([&] {
        // The visibility test keeps a dialog that was already closed, but not yet deleted, from
        // being taken for the next one with the same object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->objectName() == objectName && d->isVisible())
                found = d;
        return found != nullptr;
    });
    return found;
}

// QFileDialog makes its accept() protected, while QDialog's is public; the call is virtual, so
// QFileDialog's own override still runs.
void accept(QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); }  // as the dialog's button does

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A value is returned, so a failed open can only use EXPECT. The local QFile closes on return,
    // which puts the bytes on disk before a dialog reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    QtFileDialogs dialogs;
};

TEST_F(FileDialogsTest, OpenFileGivesTheChosenFileReadAndNothingWhenCancelled) {
    const QString path = write(QStringLiteral("articulos.csv"), "codigo;nombre\n1;Alimento\n");
    // The task is kept, not awaited yet: it ends only when the dialog closes, so the test must
    // drive the dialog first and await afterwards.
    auto chosen = dialogs.openFile(QStringLiteral("Importar artículos"), {QStringLiteral("csv")});
    QFileDialog* dialog = shownDialog(QStringLiteral("platformOpenDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Importar artículos"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Archivos (*.csv *.CSV)")});
    dialog->selectFile(path);
    accept(dialog);
    const std::optional<PickedFile> file = esperar(std::move(chosen));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->name, QStringLiteral("articulos.csv"));
    EXPECT_EQ(file->bytes, QByteArray("codigo;nombre\n1;Alimento\n"));

    // Closing without a choice is a normal outcome: the task ends with an empty optional, not with
    // an exception.
    auto cancelled = dialogs.openFile(QStringLiteral("Elegir"));
    dialog = shownDialog(QStringLiteral("platformOpenDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    EXPECT_FALSE(esperar(std::move(cancelled)).has_value());
}

TEST_F(FileDialogsTest, OpenFilesGivesEveryChosenFile) {
    const QString a = write(QStringLiteral("a.png"), "A");
    const QString b = write(QStringLiteral("b.pdf"), "B");
    auto chosen = dialogs.openFiles(QStringLiteral("Adjuntar"), {QStringLiteral("png"), QStringLiteral("pdf")});
    QFileDialog* dialog = shownDialog(QStringLiteral("platformOpenDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    // Several names go in as quoted text separated by a space. They carry no path, so the
    // directory is set before accepting for them to be found.
    dialog->selectFile(QStringLiteral("\"a.png\" \"b.pdf\""));
    dialog->setDirectory(dir.path());
    accept(dialog);
    const QList<PickedFile> files = esperar(std::move(chosen));
    ASSERT_EQ(files.size(), 2);
    // Joining the bytes checks content and order at once: a.png gives "A" and b.pdf gives "B", so
    // the reverse order would read "BA".
    EXPECT_EQ(files.at(0).bytes + files.at(1).bytes, QByteArray("AB"));
}

TEST_F(FileDialogsTest, SaveFileWritesTheBytesWhereChosenAndNothingWhenCancelled) {
    const QString target = dir.filePath(QStringLiteral("stock_faltante.csv"));
    auto saved = dialogs.saveFile(QStringLiteral("Guardar informe de stock faltante"),
                                  QStringLiteral("stock_faltante.csv"), "a;b\n");
    QFileDialog* dialog = shownDialog(QStringLiteral("platformSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Only the end of the path is compared, since the folder the dialog starts in is not set by
    // this test. The selection then moves to the temporary folder.
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/stock_faltante.csv")));
    dialog->selectFile(target);
    accept(dialog);
    EXPECT_EQ(esperar(std::move(saved)), std::optional<QString>(target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a;b\n"));

    auto cancelled = dialogs.saveFile(QStringLiteral("Guardar"), QStringLiteral("x.txt"), "x");
    dialog = shownDialog(QStringLiteral("platformSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    EXPECT_FALSE(esperar(std::move(cancelled)).has_value());
}

TEST(FileDialogsFilterTest, ExtensionsBecomeOneFilterOfBothCases) {
    EXPECT_EQ(QtFileDialogs::nameFilter({}), QString());
    // The dot and the spaces are trimmed, then each extension is listed in lower and upper case:
    // ".PDF" gives "*.pdf *.PDF" and " jpg " gives "*.jpg *.JPG".
    EXPECT_EQ(QtFileDialogs::nameFilter({QStringLiteral(".PDF"), QStringLiteral(" jpg ")}),
              QStringLiteral("Archivos (*.pdf *.PDF *.jpg *.JPG)"));
    // An empty extension is dropped rather than turned into a "*." pattern, so a list holding
    // nothing else gives no filter, like the empty list.
    EXPECT_EQ(QtFileDialogs::nameFilter({QString()}), QString());
}

TEST(ClipboardTest, TheTextSetIsTheTextRead) {
    QtClipboard clipboard;
    clipboard.setText(QStringLiteral("https://morvantel.example/p/abc"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("https://morvantel.example/p/abc"));
}

}  // namespace
