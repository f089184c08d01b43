/*
 * Tests DialogoArchivo's open and save calls in two ways: with a scripted answer standing in for
 * the user, and with the real QFileDialog driven by a timer. numeroDeError turns an AppError into
 * its number, so data rows can expect 0 or the cancel number. alAparecer waits for the modal
 * dialog that MostrarAbrir blocks on and runs the test's action on it, so each action must be
 * queued before the call. cleanup clears the scripted answer and restores GUI prompt mode, because
 * both are static and would otherwise carry into the next test.
 */
#include "AppError.h"
#include "DialogoArchivo.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFile>
#include <QTest>
#include <QTimer>

// The file dialog object: answers, cancels (error 32755) and the dialog it shows.
class TestDialogoArchivo : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void mostrarAbrir_data();
    void mostrarAbrir();
    void batchWithoutAnswerIsCancel();
    void realDialogForAFolder();
    void realDialogCancelled();
    void typeColumnInSpanish();
    void guardarAsksBeforeReplacing_data();
    void guardarAsksBeforeReplacing();
};

namespace {
// Runs MostrarAbrir or MostrarGuardar; the error number raised, 0 when none.
long numeroDeError(const std::function<void()>& call)
{
    // Only AppError is caught; any other exception leaves the test function and fails it.
    try {
        call();
    } catch (const AppError& e) {
        return e.number;
    }
    // 0 stands for "no error", so an AppError whose number is 0 reads the same as success.
    return 0;
}
// Acts on the file dialog once it is up (polling, as exec() blocks the test).
void alAparecer(std::function<void(QFileDialog*)> action)
{
    // The lambda is queued on qApp's event loop and runs inside the nested loop of the dialog's
    // exec(), while MostrarAbrir is still blocked. If no modal QFileDialog is up yet, it arms
    // another 10 ms timer and tries again.
    QTimer::singleShot(10, qApp, [action] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            action(dialog);
        else
            alAparecer(action);
    });
}
}  // namespace

void TestDialogoArchivo::cleanup()
{
    // Both settings are static and outlive one test function, so they are reset after each one.
    DialogoArchivo::setScriptedAnswer(nullptr);
    Prompts::setMode(Prompts::Mode::Gui);
}

void TestDialogoArchivo::mostrarAbrir_data()
{
    // A null QString makes the scripted answer return nullopt, which is a cancel. An empty but
    // non-null answer is handed back as a real answer, and the last row still expects it to count
    // as a cancel.
    QTest::addColumn<QString>("answer");  // null: cancelled
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<long>("error");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a file") << "/srv/palm/a.txt" << 0 << true << 0L << "/srv/palm/a.txt";
    // With option 1 and flag true, the folder comes back with "/" appended. With flag false it
    // comes back exactly as answered.
    QTest::newRow("a folder, separator added") << "/srv/palm/vdor1" << 1 << true << 0L << "/srv/palm/vdor1/";
    QTest::newRow("a folder as it came") << "/srv/palm/vdor1" << 1 << false << 0L << "/srv/palm/vdor1";
    QTest::newRow("cancel raises 32755") << QString() << 1 << true << 32755L << "";
    QTest::newRow("empty answer is a cancel") << "" << 0 << false << 32755L << "";
}

void TestDialogoArchivo::mostrarAbrir()
{
    QFETCH(QString, answer);
    QFETCH(int, option);
    QFETCH(bool, flag);
    QFETCH(long, error);
    // While this is set, the lambda's result is taken as the user's choice, so no dialog is shown.
    DialogoArchivo::setScriptedAnswer([answer]() -> std::optional<QString> {
        if (answer.isNull())
            return std::nullopt;
        return answer;
    });
    DialogoArchivo dialogo;
    dialogo.FiltroArchivos("*.*");
    dialogo.TituloDialogo("Buscar Archivos");
    dialogo.OpcionDialogo(option);
    dialogo.IndicadorDialogo(flag);
    QCOMPARE(numeroDeError([&] { dialogo.MostrarAbrir(); }), error);
    // QTEST compares against this row's "chosen" column. Every cancel row expects an empty choice.
    QTEST(dialogo.ArchivoElegido(), "chosen");
}

void TestDialogoArchivo::batchWithoutAnswerIsCancel()
{
    // In batch mode with no scripted answer, the call must raise the cancel error without opening
    // a dialog, and no modal widget may remain.
    Prompts::setMode(Prompts::Mode::Batch);
    DialogoArchivo dialogo;
    QCOMPARE(numeroDeError([&] { dialogo.MostrarAbrir(); }), 32755L);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDialogoArchivo::realDialogForAFolder()
{
    TempFolder folder;
    const QString vdor = folder.makeFolder("vdor1");
    QString title;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // This must be queued before MostrarAbrir, because that call blocks in exec(). The captured
    // locals live until the end of the test, after the action has run.
    alAparecer([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        mode = dialog->fileMode();
        dialog->setDirectory(vdor);  // the folder opened, nothing typed: the folder itself
        QMetaObject::invokeMethod(dialog, "accept");  // as the Choose button does
    });
    DialogoArchivo dialogo;
    dialogo.FiltroArchivos("*.*");
    dialogo.TituloDialogo("Buscar Archivos");
    dialogo.OpcionDialogo(1);
    dialogo.IndicadorDialogo(true);
    dialogo.MostrarAbrir();
    QCOMPARE(title, QStringLiteral("Buscar Archivos"));
    // Option 1 must make the dialog a folder picker.
    QCOMPARE(mode, QFileDialog::Directory);
    QCOMPARE(dialogo.ArchivoElegido(), vdor);
}

void TestDialogoArchivo::realDialogCancelled()
{
    QStringList filters;
    alAparecer([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        dialog->reject();
    });
    DialogoArchivo dialogo;
    // Labels and patterns alternate, separated by '|'. Each pair becomes one name filter, with ';'
    // between patterns turned into a blank, as in "Texto (*.txt *.csv)".
    dialogo.FiltroArchivos("Texto (*.txt;*.csv)|*.txt;*.csv|Todos|*.*");
    QCOMPARE(numeroDeError([&] { dialogo.MostrarAbrir(); }), 32755L);
    QCOMPARE(filters, (QStringList{"Texto (*.txt *.csv)", "Todos (*.*)"}));
    // A real cancel leaves ArchivoElegido as a null string.
    QCOMPARE(dialogo.ArchivoElegido(), QString());
}

void TestDialogoArchivo::typeColumnInSpanish()
{
    TempFolder folder;
    folder.makeFolder("vdor1");
    // The folder plus these three empty files make the four rows the model wait below counts on.
    for (const char* nombre : {"CLIENTES.TXT", "datos.csv", "LEEME"}) {
        QFile f(folder.file(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QMap<QString, QString> tipos;
    alAparecer([&](QFileDialog* dialog) {
        dialog->setDirectory(folder.path());
        // The file system model is looked up as a child of the dialog. If it is not found, or the
        // rows never arrive, tipos stays empty and the Spanish comparisons fail.
        auto* modelo = dialog->findChild<QFileSystemModel*>();
        const QModelIndex raiz = modelo ? modelo->index(QDir::cleanPath(folder.path())) : QModelIndex();
        // The model is filled by a thread of its own.
        if (modelo && QTest::qWaitFor([&] { return modelo->rowCount(raiz) == 4; })) {
            // Column 0 of QFileSystemModel holds the name and column 2 the type text.
            for (int i = 0; i < modelo->rowCount(raiz); ++i)
                tipos[modelo->index(i, 0, raiz).data().toString()] = modelo->index(i, 2, raiz).data().toString();
        }
        dialog->reject();
    });
    DialogoArchivo dialogo;
    QCOMPARE(numeroDeError([&] { dialogo.MostrarAbrir(); }), 32755L);
    // Type texts are expected in Spanish: "Carpeta" for a folder, "Archivo" plus the upper-cased
    // suffix for a file, and "Archivo" alone when there is no suffix.
    QCOMPARE(tipos.value("vdor1"), QStringLiteral("Carpeta"));
    QCOMPARE(tipos.value("CLIENTES.TXT"), QStringLiteral("Archivo TXT"));
    QCOMPARE(tipos.value("datos.csv"), QStringLiteral("Archivo CSV"));
    QCOMPARE(tipos.value("LEEME"), QStringLiteral("Archivo"));
}

void TestDialogoArchivo::guardarAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("exists");
    // A nonzero reply is the button ScriptedPrompts gives to the replace question.
    QTest::addColumn<int>("reply");  // 0: not asked
    QTest::addColumn<long>("error");
    QTest::newRow("new file, nothing asked") << false << 0 << 0L;
    QTest::newRow("existing file, replace") << true << int(Vb::Yes) << 0L;
    QTest::newRow("existing file, keep it") << true << int(Vb::No) << 32755L;
}

void TestDialogoArchivo::guardarAsksBeforeReplacing()
{
    QFETCH(bool, exists);
    QFETCH(int, reply);
    QFETCH(long, error);
    TempFolder folder;
    const QString path = folder.file("planilla.csv");
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ScriptedPrompts prompts;
    // An answer is queued only when the question is expected, so count() then shows whether it was
    // asked at all.
    if (reply)
        prompts.answers({reply});
    DialogoArchivo::setScriptedAnswer([path]() -> std::optional<QString> { return path; });
    DialogoArchivo dialogo;
    QCOMPARE(numeroDeError([&] { dialogo.MostrarGuardar(); }), error);
    QCOMPARE(prompts.count(), reply ? 1 : 0);
    // Keeping the existing file raises the cancel error and leaves no chosen file.
    QCOMPARE(dialogo.ArchivoElegido(), error ? QString() : path);
}

QTEST_MAIN(TestDialogoArchivo)
#include "tst_dialogoarchivo.moc"
