/*
 * Checks the Utiles helpers through Qt Test's data-driven slots: each name_data slot fills a table
 * of rows, and its partner slot fetches one row at a time and compares what Utiles returns.
 * Numeric parsing, padding, code formatting, path splitting and key encoding are plain calls. The
 * date picker and the error box go through the prompt layer: a scripted answer, batch mode, or a
 * real modal dialog driven by a zero-delay timer. Slots that change the scripted date answer, the
 * prompt mode or the default locale put them back before their checks, since a failing check
 * returns at once.
 */
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "Utiles.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Runs under a Spanish regional setting: the decimal separator is a comma, so the
// readings of "." and "," both show.
class TestUtiles : public QObject {
    Q_OBJECT
private slots:
    void sinNulo_data();
    void sinNulo();
    void valorNumerico_data();
    void valorNumerico();
    void valorEntero_data();
    void valorEntero();
    void ajustar_data();
    void ajustar();
    void formatoCodigo_data();
    void formatoCodigo();
    void quitarCaracteres_data();
    void quitarCaracteres();
    void reemplazar_data();
    void reemplazar();
    void agregarSeparador_data();
    void agregarSeparador();
    void partesRuta_data();
    void partesRuta();
    void contarPalabras_data();
    void contarPalabras();
    void claves_data();
    void claves();
    void claveEveryPrintableCharacterAtEveryPosition();
    void storedKeysStayReadable();
    void mostrarError_data();
    void mostrarError();
    void elegirFechaScripted_data();
    void elegirFechaScripted();
    void elegirFechaDialogOpensOnGivenDateAndAnswersPick();
    void elegirFechaDialogCancelGivesEmpty();
    void elegirFechaBatchShowsNothing();
    void elegirFechaCalendarioEnEspanol();
    void restablecerTakesBackWaitCursor();
};

// Rows pair an input with the variant SinNulo must give and the text SinNuloTexto must give; both
// null forms turn into an empty string, and a double is written with the Spanish comma.
void TestUtiles::sinNulo_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty variant") << QVariant() << QVariant(QString()) << "";
    // A variant that has a type but no value: valid yet null, unlike the empty variant above it.
    QTest::newRow("database null") << QVariant(QMetaType::fromType<double>()) << QVariant(QString()) << "";
    QTest::newRow("text kept with its blanks") << QVariant(" FA ") << QVariant(" FA ") << " FA ";
    QTest::newRow("number kept") << QVariant(5) << QVariant(5) << "5";
    QTest::newRow("double in the locale's form") << QVariant(2.5) << QVariant(2.5) << "2,5";
}

void TestUtiles::sinNulo()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    QFETCH(QString, text);
    const QVariant result = Utiles::SinNulo(value);
    // Neither null form may survive: SinNulo swaps it for an empty string rather than passing the
    // null on.
    QVERIFY(!result.isNull());
    QCOMPARE(result, expected);
    QCOMPARE(Utiles::SinNuloTexto(value), text);
    // Only the two null rows reach this check, and the empty text they give must then parse as
    // zero.
    if (!value.isValid() || value.isNull())
        QCOMPARE(Utiles::ValorNumerico(Utiles::SinNuloTexto(value)), 0.0);  // Null counts as 0
}

// Under the comma locale a lone point is still read as decimal, and when both separators appear
// the last one is the decimal mark, so "1,234.5" and "1.234,5" both give 1234.5 and "1.234.567"
// gives 1234.567. Results are rounded to four decimals, half to even: "0,00015" gives 0.0002,
// "0,00005" gives 0 and "-2,00025" gives -2.0002.
void TestUtiles::valorNumerico_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("locale comma") << "12,5" << 12.5;
    QTest::newRow("point anywhere") << "12.5" << 12.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("blanks around") << "  7 " << 7.0;
    QTest::newRow("plus sign") << "+4,25" << 4.25;
    QTest::newRow("blank after the sign") << "- 2" << -2.0;
    QTest::newRow("leading decimal point") << ",5" << 0.5;
    QTest::newRow("thousands with points, decimal comma") << "1.234,5" << 1234.5;
    QTest::newRow("thousands with commas, decimal point") << "1,234.5" << 1234.5;
    QTest::newRow("repeated separator: the last one is the decimal point") << "1.234.567" << 1234.567;
    // Parsing stops at the first character that is not part of the number, so "12abc" gives 12
    // while "abc" gives 0.
    QTest::newRow("number then text") << "12abc" << 12.0;
    QTest::newRow("text is no number") << "abc" << 0.0;
    QTest::newRow("a sign alone") << "-" << 0.0;
    QTest::newRow("minus zero is zero") << "-0,00001" << 0.0;
    QTest::newRow("four decimals, rounded up") << "1,23456" << 1.2346;
    QTest::newRow("four decimals, rounded down") << "1,23454" << 1.2345;
    QTest::newRow("exact half to even (down)") << "0,00005" << 0.0;
    QTest::newRow("exact half to even (up)") << "0,00015" << 0.0002;
    QTest::newRow("more than half") << "2,000250001" << 2.0003;
    QTest::newRow("negative half to even") << "-2,00025" << -2.0002;
    QTest::newRow("leading zeros") << "007,10" << 7.1;
    QTest::newRow("large amount") << "98765432109,1234" << 98765432109.1234;
    // An eighteen-digit integer, past what a double holds exactly, is compared with the double
    // nearest to it.
    QTest::newRow("longer than the fixed point") << "123456789012345678" << 123456789012345678.0;
}

void TestUtiles::valorNumerico()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double value = Utiles::ValorNumerico(text);
    QCOMPARE(value, expected);
    // QCOMPARE takes -0.0 as equal to 0.0, so a sign left over from "-0,00001" after rounding
    // shows only in the sign bit.
    QVERIFY(!std::signbit(value) || value != 0);
}

// Whole numbers go through the same parsing and then round half to even: "12,5" gives 12, "13,5"
// gives 14, "-2,5" gives -2, and a leading letter gives 0.
void TestUtiles::valorEntero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("whole") << " 42 " << 42LL;
    QTest::newRow("half to even, down") << "12,5" << 12LL;
    QTest::newRow("half to even, up") << "13,5" << 14LL;
    QTest::newRow("negative half") << "-2,5" << -2LL;
    QTest::newRow("above half") << "7.6" << 8LL;
    QTest::newRow("no number") << "x1" << 0LL;
}

void TestUtiles::valorEntero()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, expected);
    QCOMPARE(Utiles::ValorEntero(text), expected);
}

// Right alignment pads on the left and never cuts, so a long amount stays whole; left alignment
// pads on the right and cuts to the width. A width of 0 gives an empty string on both sides, even
// though a right-aligned "5" longer than the width would otherwise be kept.
void TestUtiles::ajustar_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("amount right-aligned") << true << "12,50" << 12 << "       12,50";
    QTest::newRow("right, exact width") << true << "123456789012" << 12 << "123456789012";
    QTest::newRow("right, longer amount kept whole") << true << "1234567890,12" << 12 << "1234567890,12";
    QTest::newRow("right, empty") << true << "" << 3 << "   ";
    QTest::newRow("right, no width") << true << "5" << 0 << "";
    QTest::newRow("left, padded") << false << "FA" << 4 << "FA  ";
    QTest::newRow("left, cut") << false << "ABCDEFGHIJKLMNOPQRST" << 15 << "ABCDEFGHIJKLMNO";
    // Leading blanks count toward the width: "  5" fills three of the five places and gets two
    // more blanks.
    QTest::newRow("left keeps leading blanks") << false << "  5" << 5 << "  5  ";
    QTest::newRow("left, no width") << false << "AB" << 0 << "";
}

void TestUtiles::ajustar()
{
    QFETCH(bool, right);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(right ? Utiles::AjustarDerecha(text, width) : Utiles::AjustarIzquierda(text, width), expected);
}

// FormatoCodigo trims the code and right-aligns it to the width, so " 12 " and "  12" both end up
// as "  12". A blank code stays empty instead of becoming a run of spaces, and a width of 0
// returns the text untouched, blanks included.
void TestUtiles::formatoCodigo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seller code") << "1" << 4 << "   1";
    QTest::newRow("seller code typed with blanks") << " 12 " << 4 << "  12";
    QTest::newRow("already stored form") << "  12" << 4 << "  12";
    QTest::newRow("empty stays empty") << "" << 4 << "";
    QTest::newRow("blanks are empty") << "   " << 4 << "";
    QTest::newRow("too long is kept whole") << "12345" << 4 << "12345";
    // 23 blanks plus the two characters fill the 25 places.
    QTest::newRow("article code to 25") << "A1" << 25 << QString(23, QLatin1Char(' ')) + "A1";
    QTest::newRow("no width: as it is") << " Tornillo 3/8 " << 0 << " Tornillo 3/8 ";
}

void TestUtiles::formatoCodigo()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(Utiles::FormatoCodigo(text, width), expected);
}

// Each row removes every occurrence of one to three given characters; the test picks the overload
// by how many are listed.
void TestUtiles::quitarCaracteres_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("characters");  // one to three
    QTest::addColumn<QString>("expected");
    QTest::newRow("equals signs of a parameter") << " = SRV=1 " << "=" << "  SRV1 ";
    QTest::newRow("NUL padding of a record field")
        << QStringLiteral("ABC") + QString(12, QChar(0)) << QString(QChar(0)) + QChar(0xFF) + QChar(10) << "ABC";
    // The literal is split after \xFF because the hex escape would otherwise swallow the following
    // B as another hex digit.
    QTest::newRow("255 and line feed") << QStringLiteral("A\xFF" "B\nC") << QString(QChar(0)) + QChar(0xFF) + QChar(10) << "ABC";
    QTest::newRow("NUL as the only character given") << QStringLiteral("X") + QChar(0) + "Y" << QString(QChar(0)) << "XY";
    QTest::newRow("two characters") << "a-b_c-d" << "-_" << "abcd";
    QTest::newRow("nothing to remove") << "abc" << "x" << "abc";
}

void TestUtiles::quitarCaracteres()
{
    QFETCH(QString, text);
    QFETCH(QString, characters);
    QFETCH(QString, expected);
    QString result;
    // Sizes 1 and 2 pick their own overloads; the rows with three characters fall to the default.
    switch (characters.size()) {
    case 1: result = Utiles::QuitarCaracteres(text, characters.at(0)); break;
    case 2: result = Utiles::QuitarCaracteres(text, characters.at(0), characters.at(1)); break;
    default: result = Utiles::QuitarCaracteres(text, characters.at(0), characters.at(1), characters.at(2)); break;
    }
    QCOMPARE(result, expected);
}

// The plain form matches exact case only; with anyCase set, ReemplazarTexto matches any case and
// writes the replacement as given. An empty search string leaves the text unchanged in both forms,
// and a replacement that contains the search text is inserted once, not searched again.
void TestUtiles::reemplazar_data()
{
    QTest::addColumn<bool>("anyCase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("column list") << false << "|NOMBRE|IDVENDEDOR|" << "|" << "," << ",NOMBRE,IDVENDEDOR,";
    QTest::newRow("asterisk to percent") << false << "R*Z*" << "*" << "%" << "R%Z%";
    QTest::newRow("exact case only") << false << "abc ABC" << "abc" << "x" << "x ABC";
    QTest::newRow("any case") << true << "select * from v_ma_articulos, V_Ma_Articulos"
                              << "V_MA_ARTICULOS" << "VT_MA_ARTICULOS"
                              << "select * from VT_MA_ARTICULOS, VT_MA_ARTICULOS";
    QTest::newRow("empty find changes nothing") << false << "abc" << "" << "x" << "abc";
    QTest::newRow("empty find, any case") << true << "abc" << "" << "x" << "abc";
    QTest::newRow("replacement containing the find") << true << "a" << "A" << "aa" << "aa";
}

void TestUtiles::reemplazar()
{
    QFETCH(bool, anyCase);
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(anyCase ? Utiles::ReemplazarTexto(text, find, replacement) : Utiles::Reemplazar(text, find, replacement),
             expected);
}

// A separator is added only when the folder does not already end in a slash or backslash, and the
// added one is "/". The text is not trimmed, so a blank folder becomes " /".
void TestUtiles::agregarSeparador_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << "/home/quva/vdor1" << "/home/quva/vdor1/";
    QTest::newRow("slash kept") << "/home/quva/vdor1/" << "/home/quva/vdor1/";
    QTest::newRow("backslash kept") << "c:\\palm\\quva\\vdor1\\" << "c:\\palm\\quva\\vdor1\\";
    QTest::newRow("missing setting (a blank)") << " " << " /";
    QTest::newRow("empty") << "" << "/";
}

void TestUtiles::agregarSeparador()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(Utiles::AgregarSeparador(folder), expected);
}

// The folder keeps its trailing separator, and either separator counts. The extension comes from
// the last point after the last separator, so a point inside a folder name is ignored and
// "copia.tar.gz" splits into "copia.tar" and "gz".
void TestUtiles::partesRuta_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("unix path") << "/srv/palm/vdor1/CLIENTES.TXT" << "/srv/palm/vdor1/" << "CLIENTES" << "TXT";
    QTest::newRow("windows path") << "c:\\palm\\vdor1\\ClientesHH.txt" << "c:\\palm\\vdor1\\" << "ClientesHH" << "txt";
    QTest::newRow("mixed separators") << "/srv\\x/a.b" << "/srv\\x/" << "a" << "b";
    QTest::newRow("no extension") << "/srv/palm/LEEME" << "/srv/palm/" << "LEEME" << "";
    QTest::newRow("point in the folder only") << "/srv/v1.0/LEEME" << "/srv/v1.0/" << "LEEME" << "";
    QTest::newRow("last point splits") << "copia.tar.gz" << "" << "copia.tar" << "gz";
    QTest::newRow("folder only") << "/srv/palm/" << "/srv/palm/" << "" << "";
}

void TestUtiles::partesRuta()
{
    QFETCH(QString, path);
    // Seeded with "x" so each check also proves that PartesRuta overwrites every output, empty
    // ones included.
    QString folder = "x", name = "x", extension = "x";
    Utiles::PartesRuta(path, folder, name, extension);
    QTEST(folder, "folder");
    QTEST(name, "name");
    QTEST(extension, "extension");
}

// Words are runs of non-blank characters; tabs, carriage returns and line feeds separate like
// spaces, and repeated blanks add no word.
void TestUtiles::contarPalabras_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
    QTest::newRow("one word") << "LEN" << 1;
    QTest::newRow("one word with blanks") << "  LEN  " << 1;
    QTest::newRow("statement") << "select a from  b" << 4;
    QTest::newRow("tabs and line breaks") << "a\tb\r\nc" << 3;
}

void TestUtiles::contarPalabras()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(Utiles::ContarPalabras(text), count);
}

// Keys of up to fifteen characters, including the last printable character, blanks and an empty
// key, each checked by the round trip below.
void TestUtiles::claves_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("letters and digits") << "ABC123";
    QTest::newRow("fifteen characters") << "ABCDEFGHIJKLMNO";
    QTest::newRow("fifteen of the last printable") << QString(15, QLatin1Char('~'));
    QTest::newRow("blanks inside and around") << "  12 34  ";
    QTest::newRow("symbols") << "~!zZ09{}|";
    QTest::newRow("empty") << "";
}

void TestUtiles::claves()
{
    QFETCH(QString, key);
    // The stored form keeps the key's length and decodes back to it exactly.
    const QString stored = Utiles::CodificarClave(key);
    QCOMPARE(stored.size(), key.size());
    QCOMPARE(Utiles::DecodificarClave(stored), key);
    for (int i = 0; i < stored.size(); ++i) {
        const ushort c = stored.at(i).unicode();
        QVERIFY2(c >= 32 && c <= 126, qPrintable(QStringLiteral("position %1 not printable").arg(i)));
        QCOMPARE(c == 32, key.at(i) == QLatin1Char(' '));  // blanks, and only blanks, kept
    }
    // Keys made only of blanks are exempt, since blanks are stored unchanged.
    if (!key.trimmed().isEmpty())
        QVERIFY(stored != key);  // a key is never stored in the clear
}

// Builds keys of position 'A's followed by one character from '!' to '~', for positions 0 to 14.
// It checks that this last character never encodes to a blank or leaves the printable range, and
// that each key decodes back.
void TestUtiles::claveEveryPrintableCharacterAtEveryPosition()
{
    for (int position = 0; position < 15; ++position) {
        for (ushort c = 33; c <= 126; ++c) {
            const QString key = QString(position, QLatin1Char('A')) + QChar(c);
            const QString stored = Utiles::CodificarClave(key);
            QVERIFY(stored.back().unicode() >= 33 && stored.back().unicode() <= 126);
            QCOMPARE(Utiles::DecodificarClave(stored), key);
        }
    }
}

// The keys already in the database were encoded by earlier runs: the encoding must not drift.
void TestUtiles::storedKeysStayReadable()
{
    // One check runs each direction: encoding a known key, and decoding a known stored text.
    QCOMPARE(Utiles::CodificarClave("ABC"), QStringLiteral("HT`"));
    QCOMPARE(Utiles::DecodificarClave("8DP\\"), QStringLiteral("1234"));
}

// A buttons value of -1 shows Abort, Retry and Ignore. The reply maps to 3 for Abort, 4 for Retry
// and 5 for Ignore, and both OK and Cancel count as Abort, so a caller only tells those three
// answers apart.
void TestUtiles::mostrarError_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<int>("answer");
    QTest::newRow("abort") << -1 << int(Vb::Abort) << int(Vb::AbortRetryIgnore) << 3;
    QTest::newRow("retry") << -1 << int(Vb::Retry) << int(Vb::AbortRetryIgnore) << 4;
    QTest::newRow("ignore") << -1 << int(Vb::Ignore) << int(Vb::AbortRetryIgnore) << 5;
    QTest::newRow("OK only counts as abort") << int(Vb::OKOnly) << int(Vb::OK) << int(Vb::OKOnly) << 3;
    QTest::newRow("retry of retry-cancel") << int(Vb::RetryCancel) << int(Vb::Retry) << int(Vb::RetryCancel) << 4;
    QTest::newRow("cancel counts as abort") << int(Vb::RetryCancel) << int(Vb::Cancel) << int(Vb::RetryCancel) << 3;
}

void TestUtiles::mostrarError()
{
    QFETCH(int, buttons);
    QFETCH(int, reply);
    QFETCH(int, shownButtons);
    QFETCH(int, answer);
    // The scripted prompts hand back the queued reply instead of showing a box, and they keep the
    // last message with its buttons and icon.
    ScriptedPrompts prompts;
    prompts.answers({reply});
    const AppError error(ErrNum::ErrorsInCommand, "Sintaxis incorrecta cerca de 'FROM'.", "Microsoft OLE DB Provider");
    QCOMPARE(Utiles::MostrarError(error, buttons, "Cargar Clientes"), answer);
    const Prompts::Shown shown = prompts.last();
    QCOMPARE(shown.buttons, shownButtons);
    QCOMPARE(shown.icon, int(Vb::Critical));
    // The message must carry both code strings, the description, the source and the caption passed
    // in.
    QVERIFY(shown.text.contains("-2147217900"));
    QVERIFY(shown.text.contains("0x80040E14"));
    QVERIFY(shown.text.contains("Sintaxis incorrecta cerca de 'FROM'."));
    QVERIFY(shown.text.contains("Microsoft OLE DB Provider"));
    QVERIFY(shown.text.contains("Cargar Clientes"));
}

// A scripted answer stands in for the dialog: a date comes back day first as dd/MM/yyyy, and an
// invalid date in the row plays a cancel and comes back empty.
void TestUtiles::elegirFechaScripted_data()
{
    QTest::addColumn<QDate>("picked");  // invalid: cancelled
    QTest::addColumn<QString>("expected");
    QTest::newRow("picked date, day first") << QDate(2005, 10, 7) << "07/10/2005";
    QTest::newRow("cancelled") << QDate() << "";
}

void TestUtiles::elegirFechaScripted()
{
    QFETCH(QDate, picked);
    // std::nullopt answers as a cancel, and a valid date as a pick.
    Utiles::setFechaScriptedAnswer([picked]() -> std::optional<QDate> {
        if (!picked.isValid())
            return std::nullopt;
        return picked;
    });
    const QString result = Utiles::ElegirFecha();
    // Cleared before the check, which returns on failure, so later slots see the real dialog
    // again.
    Utiles::setFechaScriptedAnswer(nullptr);
    QTEST(result, "expected");
}

// ElegirFecha blocks in a modal dialog, so the zero-delay timer runs the lambda once that dialog's
// event loop starts. The lambda reads the calendar named "calendario", picks a new date and
// presses OK.
void TestUtiles::elegirFechaDialogOpensOnGivenDateAndAnswersPick()
{
    QDate shownOn;
    QTimer::singleShot(0, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>("calendario");
        QVERIFY(calendar);
        shownOn = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2006, 2, 28));
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // The start date is read day first, so "15/03/2004" opens on 15 March 2004, and the picked 28
    // February 2006 comes back as "28/02/2006".
    QCOMPARE(Utiles::ElegirFecha(nullptr, "15/03/2004"), QStringLiteral("28/02/2006"));
    QCOMPARE(shownOn, QDate(2004, 3, 15));
}

// Pressing Cancel on the real dialog must give an empty string, the same as a cancelled scripted
// answer.
void TestUtiles::elegirFechaDialogCancelGivesEmpty()
{
    QTimer::singleShot(0, this, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(Utiles::ElegirFecha(), QString());
}

// In batch mode no dialog opens and the answer is empty. The mode is put back before the checks so
// that a failure does not leave batch mode on for later slots.
void TestUtiles::elegirFechaBatchShowsNothing()
{
    const Prompts::Mode previous = Prompts::mode();
    Prompts::setMode(Prompts::Mode::Batch);
    const QString result = Utiles::ElegirFecha();
    Prompts::setMode(previous);
    QCOMPARE(result, QString());
    QVERIFY(!QApplication::activeModalWidget());
}

// The calendar names months and days in Spanish even where the program's default
// language is another.
void TestUtiles::elegirFechaCalendarioEnEspanol()
{
    // The previous default locale is kept here and restored before the checks.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString mes;
    QString lunes;
    QTimer::singleShot(0, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>("calendario");
        QVERIFY(calendar);
        // The calendar's month button shows the month name in the calendar's own locale, here for
        // March.
        auto* boton = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
        QVERIFY(boton);
        mes = boton->text();
        // QLocale counts days from Monday as 1.
        lunes = calendar->locale().dayName(1, QLocale::LongFormat);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    Utiles::ElegirFecha(nullptr, "15/03/2004");
    QLocale::setDefault(antes);
    QCOMPARE(mes.toLower(), QStringLiteral("marzo"));
    QCOMPARE(lunes.toLower(), QStringLiteral("lunes"));
}

// Override cursors stack, and each restore pops only one; pushing two shows that Restablecer
// clears them all. Here it also hands back "x", its second argument.
void TestUtiles::restablecerTakesBackWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCOMPARE(Utiles::Restablecer(0, QString("x")), QVariant(QString("x")));
    QVERIFY(!QApplication::overrideCursor());
}

int main(int argc, char** argv)
{
    // Set before the application object so that Qt's system locale reads Spanish (Argentina), with
    // the comma as decimal separator.
    qputenv("LC_ALL", "es_AR.UTF-8");
    QApplication app(argc, argv);
    TestUtiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_utiles.moc"
