// What a listed text is, and what the shell gets or the user is told for it.
#include "system/shell_open.h"
#include "tests/support/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace calend;
using Kind = OpenRequest::Kind;

// Each slot ending in _data fills the table that Qt then feeds, row by row, to the slot of the
// same name. All rows share the files built once in dir_ and read them without changing them. What
// a row does change, PATH and the working folder, belongs to the whole process, so it has to be
// put back before the next row runs.
class TestShellOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classify_data();
    void classify();
    void shellErrors_data();
    void shellErrors();
    void bareNameIsLookedUpInPath_data();
    void bareNameIsLookedUpInPath();
    void cleanup();

private:
    // Gives the full path of the new file, or an empty string when it could not be written, so
    // each call is wrapped in QVERIFY.
    QString makeFile(const QString &name, const QByteArray &bytes, bool executable = false);

    QTemporaryDir dir_;
    // Both saved values are read while the test object is built, before a row can change them.
    const QByteArray savedPath_ = qgetenv("PATH");
    const QString savedFolder_ = QDir::currentPath();
};

// The name may contain a folder, as in "bin1/editor", but that folder must exist already: opening
// a file does not create it.
QString TestShellOpen::makeFile(const QString &name, const QByteArray &bytes, bool executable)
{
    QString path = dir_.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The file is opened without text translation, so the
    // bytes land on disk exactly as given, "\r\n" included.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // The execute bits are added to the permissions the file already has, so it stays readable and
    // writable.
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

// Qt runs this once before the other tests, and skips them all if a check here fails. Without the
// files, many rows would fail for reasons unrelated to the code under test.
void TestShellOpen::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(!makeFile("notas.txt", "texto\n").isEmpty());
    QVERIFY(!makeFile("my file.txt", "texto\n").isEmpty());
    QVERIFY(!makeFile("calend.sh", "#!/bin/sh\nexit 0\n", true).isEmpty());
    // Files on FAT or NTFS mounts show execute bits without being programs.
    QVERIFY(!makeFile("clientes.dbf", "dados", true).isEmpty());
    QVERIFY(QDir(dir_.path()).mkdir("Pasta com espaço"));

    // Folders for PATH, and working folders.
    const QByteArray script = "#!/bin/sh\nexit 0\n";
    // These must come before the files below that go into them. "vazia" stays empty, so as a
    // working folder it cannot offer a file with the name being looked up.
    for (const char *folder : {"bin1", "bin2", "vazia", "aqui"})
        QVERIFY(QDir(dir_.path()).mkdir(folder));
    // The same name in two folders lets a row tell which one was searched first.
    QVERIFY(!makeFile("bin1/editor", script, true).isEmpty());
    QVERIFY(!makeFile("bin2/editor", script, true).isEmpty());
    // Without the execute bit here and with it in bin2, this name shows whether the search goes on
    // after a file that cannot be run.
    QVERIFY(!makeFile("bin1/planilha", script).isEmpty());
    QVERIFY(!makeFile("bin2/planilha", script, true).isEmpty());
    QVERIFY(!makeFile("bin1/semexec", script).isEmpty());
    // The opposite case: execute bits are set, but the content is plain data with no "#!" line.
    QVERIFY(!makeFile("bin1/dados", "dados", true).isEmpty());
    // A folder usually has execute bits as well, so permissions alone would not tell it from a
    // program.
    QVERIFY(QDir(dir_.filePath("bin1")).mkdir("pasta"));
    // A runnable file and a plain text file, both in a folder used only as the working folder, to
    // show what a match there does to a bare name.
    QVERIFY(!makeFile("aqui/local", script, true).isEmpty());
    QVERIFY(!makeFile("aqui/editor", "texto\n").isEmpty());
    // Programs as Windows finds them: by the extensions of PATHEXT.
    QVERIFY(!makeFile("bin1/editor.exe", "MZ").isEmpty());
    QVERIFY(!makeFile("bin2/editor.exe", "MZ").isEmpty());
    // The bin1 file of this name has no extension, so on Windows only this one can count as a
    // program.
    QVERIFY(!makeFile("bin2/planilha.cmd", "@exit 0\r\n").isEmpty());
}

// Qt calls this after every row, also after one that failed, so a changed PATH or working folder
// never reaches the next row. Leaving dir_ also matters for its removal at the end, since Windows
// does not delete a folder that is in use as a working folder.
void TestShellOpen::cleanup()
{
    qputenv("PATH", savedPath_);
    QDir::setCurrent(savedFolder_);
}

// entry -> what it is, what the shell is handed (on Windows, as one text) or what
// the user is told instead
void TestShellOpen::classify_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<Kind>("kind");
    // Empty when the entry cannot be opened; classify() derives the expected canOpen() result from
    // that.
    QTest::addColumn<QString>("shell");
    // Empty when no refusal is expected. The blank entries leave both this and the shell text
    // empty: nothing is opened and nothing is said.
    QTest::addColumn<QString>("told");

    const QString missing = QStringLiteral("arquivo ou pasta não encontrado");
    const QString relative = QStringLiteral("informe o caminho completo");
    const QString notFound = QStringLiteral("programa não encontrado");
    // The address doubles as the row name, so a failure shows which entry broke.
    const auto web = [](const char *target, const char *shell) {
        QTest::newRow(target) << QString::fromUtf8(target) << Kind::WebAddress << QString::fromUtf8(shell)
                              << QString();
    };
    web("https://www.example.com", "https://www.example.com");
    web("mailto:x@y.z", "mailto:x@y.z");
    web("file:///tmp", "file:///tmp");
    web("www.example.com", "https://www.example.com");
    web("google.com", "https://google.com");
    web("uol.com.br", "https://uol.com.br");
    web("example.org/a?b=1", "https://example.org/a?b=1");
    web("example.com/a", "https://example.com/a");
    web("www.quorvan.com.br", "https://www.quorvan.com.br");
    web("  www.example.com \t", "https://www.example.com");
    // A device on the local network seldom has a certificate.
    web("10.0.0.1:8080/x", "http://10.0.0.1:8080/x");
    web("192.168.0.1", "http://192.168.0.1");

    // The shell gets a path written with the platform's separator.
    const auto shell = [](const QString &path) {
        // replace() changes the string in place, so it works on a copy of the constant argument.
        return onWindows() ? QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')) : path;
    };
    QTest::newRow("document") << dir_.filePath("notas.txt") << Kind::Document
                              << shell(dir_.filePath("notas.txt")) << QString();
    QTest::newRow("document with spaces")
        << dir_.filePath("my file.txt") << Kind::Document << shell(dir_.filePath("my file.txt")) << QString();
    QTest::newRow("folder") << dir_.filePath("Pasta com espaço") << Kind::Document
                            << shell(dir_.filePath("Pasta com espaço")) << QString();
    QTest::newRow("executable data file") << dir_.filePath("clientes.dbf") << Kind::Document
                                          << shell(dir_.filePath("clientes.dbf")) << QString();
    if (onWindows()) {
        // The Windows shell starts a program and opens a document alike.
        QTest::newRow("script with execute bits")
            << dir_.filePath("calend.sh") << Kind::Document << shell(dir_.filePath("calend.sh")) << QString();
        // With a drive letter this is a full path on Windows, so it gets as far as being reported
        // missing. It must not be read as an address with the scheme "C".
        QTest::newRow("windows path")
            << "C:\\Dados\\clientes.dbf" << Kind::MissingPath << QString() << missing;
        QTest::newRow("windows path, slashes")
            << "C:/Dados/clientes.dbf" << Kind::MissingPath << QString() << missing;
    } else {
        QTest::newRow("program") << dir_.filePath("calend.sh") << Kind::Program << dir_.filePath("calend.sh")
                                 << QString();
        // Elsewhere a drive letter is no root, so the same text counts as a relative path and the
        // user is asked for a full one.
        QTest::newRow("windows path")
            << "C:\\Dados\\clientes.dbf" << Kind::RelativePath << QString() << relative;
        QTest::newRow("windows path, slashes")
            << "C:/Dados/clientes.dbf" << Kind::RelativePath << QString() << relative;
    }

    QTest::newRow("empty") << "" << Kind::Nothing << QString() << QString();
    QTest::newRow("single space") << " " << Kind::Nothing << QString() << QString();
    QTest::newRow("blanks") << "\t \n" << Kind::Nothing << QString() << QString();

    QTest::newRow("missing file") << dir_.filePath("nada.txt") << Kind::MissingPath << QString() << missing;
    // An entry is one path, never a command line: " -l" is taken as part of the file name, and no
    // such file exists.
    QTest::newRow("program with argument") << "/usr/bin/ls -l" << Kind::MissingPath << QString() << missing;
    // The script itself exists, which shows that the part before the space is not tried on its
    // own.
    QTest::newRow("existing file with argument")
        << dir_.filePath("calend.sh") + " --help" << Kind::MissingPath << QString() << missing;
    QTest::newRow("relative path") << "docs/notas.txt" << Kind::RelativePath << QString() << relative;
    QTest::newRow("from the working folder") << "./calend.sh" << Kind::RelativePath << QString() << relative;
    QTest::newRow("up a folder") << "../notas.txt" << Kind::RelativePath << QString() << relative;
    // "~" is not expanded to the home folder; the slash makes this a relative path like the ones
    // above.
    QTest::newRow("home folder") << "~/notas.txt" << Kind::RelativePath << QString() << relative;
    // With no slash and no dot, the whole text is looked up as a program name. These last rows use
    // the PATH the test was started with, so the names must be ones no machine has.
    QTest::newRow("single word") << "agenda-que-nao-existe" << Kind::ProgramNotFound << QString() << notFound;
    // "ls" alone would be found on most Unix systems; the name searched for is "ls -l", space
    // included.
    QTest::newRow("command with argument") << "ls -l" << Kind::ProgramNotFound << QString() << notFound;
    QTest::newRow("relative words") << "notas da semana" << Kind::ProgramNotFound << QString() << notFound;
}

void TestShellOpen::classify()
{
    QFETCH(QString, target);
    QFETCH(Kind, kind);
    QFETCH(QString, shell);
    QFETCH(QString, told);

    const OpenRequest request = classifyOpenTarget(target);
    QCOMPARE(request.kind, kind);
    // Ties canOpen() to shellTarget(): an entry can be opened exactly when there is a text to hand
    // over.
    QCOMPARE(canOpen(request), !shell.isEmpty());
    QCOMPARE(shellTarget(request), shell);
    // The entry goes in untrimmed, while the message is expected to quote it without the blanks
    // around it.
    const QString refusal = refusalText(target, request);
    if (told.isEmpty()) {
        QCOMPARE(refusal, QString());
    } else {
        // The entry is named, as it reads in the list.
        QVERIFY2(refusal.startsWith(QStringLiteral("Não foi possível abrir \"%1\": ").arg(target.trimmed())),
                 qPrintable(refusal));
        // Only the reason is looked for, so the wording around it may change without touching the
        // table.
        QVERIFY2(refusal.contains(told), qPrintable(refusal));
    }
}

// The Windows shell's refusals, as the user reads them.
void TestShellOpen::shellErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("told");
    QTest::newRow("no handler") << 31
                                << "Não foi possível abrir \"x.abc\": nenhum programa está associado a este "
                                   "tipo de arquivo.";
    QTest::newRow("file not found") << 2 << "Não foi possível abrir \"x.abc\": arquivo não encontrado.";
    QTest::newRow("access denied") << 5 << "Não foi possível abrir \"x.abc\": acesso negado.";
    QTest::newRow("out of memory") << 0 << "Não foi possível abrir \"x.abc\": memória insuficiente.";
    // A code without a sentence of its own is shown as a number: 1155 gives "erro 1155 do
    // Windows."
    QTest::newRow("another number") << 1155 << "Não foi possível abrir \"x.abc\": erro 1155 do Windows.";
}

void TestShellOpen::shellErrors()
{
    QFETCH(int, code);
    QFETCH(QString, told);
    // The blanks around the name must not reach the message. Unlike in classify(), the whole
    // sentence is compared.
    QCOMPARE(shellErrorText(QStringLiteral(" x.abc "), code), told);
}

void TestShellOpen::bareNameIsLookedUpInPath_data()
{
    QTest::addColumn<QString>("target");
    // Two values in angle brackets are markers, not folders: "<unset>" removes PATH, "<relative>"
    // sets it to the bare name bin1.
    QTest::addColumn<QString>("path"); // folder names of the test folder, ':' between them here
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<Kind>("kind");
    // Empty when no program is expected.
    QTest::addColumn<QString>("program"); // in the test folder

    // Alike on every platform.
    QTest::newRow("not found") << "ausente"
                               << "bin1:bin2"
                               << "vazia" << Kind::ProgramNotFound << "";
    QTest::newRow("folder") << "pasta"
                            << "bin1"
                            << "vazia" << Kind::ProgramNotFound << "";
    // A slash rules out the search: bin1/editor exists in the test folder, but the entry is still
    // refused as relative.
    QTest::newRow("name with a slash") << "bin1/editor"
                                       << "bin1"
                                       << "vazia" << Kind::RelativePath << "";
    QTest::newRow("name ending in a slash") << "editor/"
                                            << "bin1"
                                            << "vazia" << Kind::RelativePath << "";
    // The colon after a word makes it an address with the scheme "editor", although a program of
    // that name is in PATH.
    QTest::newRow("url") << "editor:abrir"
                         << "bin1"
                         << "vazia" << Kind::WebAddress << "";
    // ":" splits into two empty entries. Unix shells read those as the working folder, where
    // "local" is runnable, yet it must not be started from there.
    QTest::newRow("empty entry is not the working folder") << "local"
                                                           << ":"
                                                           << "aqui" << Kind::RelativePath << "";
    // The working folder is the test folder itself, so bin1 would lead to a real editor if
    // relative entries were followed.
    QTest::newRow("relative entry is not looked up") << "editor"
                                                     << "<relative>"
                                                     << "" << Kind::ProgramNotFound << "";
    // The file in the working folder makes the name ambiguous, so the full path is asked for even
    // though bin1 holds a program.
    QTest::newRow("a file of that name in the working folder") << "editor"
                                                               << "bin1"
                                                               << "aqui" << Kind::RelativePath << "";
    QTest::newRow("no PATH") << "editor"
                             << "<unset>"
                             << "vazia" << Kind::ProgramNotFound << "";
    if (onWindows()) {
        // Found with an extension of PATHEXT (in the case PATHEXT writes it: Windows names
        // files without regard to case); execute bits mean nothing.
        QTest::newRow("program") << "editor"
                                 << "bin1"
                                 << "vazia" << Kind::Program << "bin1/editor.exe";
        QTest::newRow("blanks around the name") << " editor\t"
                                                << "bin1"
                                                << "vazia" << Kind::Program << "bin1/editor.exe";
        QTest::newRow("the first folder wins") << "editor"
                                               << "bin2:bin1"
                                               << "vazia" << Kind::Program << "bin2/editor.exe";
        QTest::newRow("name with its extension") << "editor.exe"
                                                 << "bin1"
                                                 << "vazia" << Kind::Program << "bin1/editor.exe";
        QTest::newRow("file without a program extension") << "semexec"
                                                          << "bin1"
                                                          << "vazia" << Kind::ProgramNotFound << "";
        QTest::newRow("no program extension, a later one has")
            << "planilha"
            << "bin1:bin2"
            << "vazia" << Kind::Program << "bin2/planilha.cmd";
        QTest::newRow("name with a backslash") << "bin1\\editor"
                                               << "bin1"
                                               << "vazia" << Kind::RelativePath << "";
        // The empty entries before and after bin1 are passed over and do not end the search.
        QTest::newRow("empty entries around") << "editor"
                                              << ":bin1:"
                                              << "vazia" << Kind::Program << "bin1/editor.exe";
    } else {
        QTest::newRow("executable file") << "editor"
                                         << "bin1"
                                         << "vazia" << Kind::Program << "bin1/editor";
        QTest::newRow("blanks around the name") << " editor\t"
                                                << "bin1"
                                                << "vazia" << Kind::Program << "bin1/editor";
        QTest::newRow("the first folder wins") << "editor"
                                               << "bin2:bin1"
                                               << "vazia" << Kind::Program << "bin2/editor";
        QTest::newRow("non-executable file") << "semexec"
                                             << "bin1"
                                             << "vazia" << Kind::ProgramNotFound << "";
        // bin1/planilha lacks the execute bit, so the search moves on and takes the one in bin2.
        QTest::newRow("non-executable file, a later one runs") << "planilha"
                                                               << "bin1:bin2"
                                                               << "vazia" << Kind::Program << "bin2/planilha";
        QTest::newRow("data file with execute bits") << "dados"
                                                     << "bin1"
                                                     << "vazia" << Kind::ProgramNotFound << "";
        QTest::newRow("empty entries around") << "editor"
                                              << ":bin1:"
                                              << "vazia" << Kind::Program << "bin1/editor";
    }
}

void TestShellOpen::bareNameIsLookedUpInPath()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFETCH(QString, workingFolder);
    QFETCH(Kind, kind);
    QFETCH(QString, program);

    // Set for every row, since what lies in the working folder changes the result.
    QVERIFY(QDir::setCurrent(dir_.filePath(workingFolder)));
    if (path == QStringLiteral("<unset>")) {
        qunsetenv("PATH");
    } else if (path == QStringLiteral("<relative>")) {
        qputenv("PATH", "bin1");
    } else {
        // Empty parts are kept by split(): ":bin1:" gives "", "bin1" and "".
        QStringList folders = path.split(QLatin1Char(':'));
        for (QString &folder : folders) {
            // An empty part has to stay empty; filePath() would turn it into the test folder and
            // the empty-entry rows would test nothing.
            if (!folder.isEmpty())
                folder = dir_.filePath(folder);
        }
        // Joined with the platform's own separator, ';' on Windows and ':' elsewhere, which is why
        // the table can use ':' throughout.
        qputenv("PATH", QFile::encodeName(folders.join(QDir::listSeparator())));
    }

    const OpenRequest request = classifyOpenTarget(target);
    QCOMPARE(request.kind, kind);
    // filePath("") would name the test folder, so "no program" needs its own case.
    const QString expected = program.isEmpty() ? QString() : dir_.filePath(program);
    const Qt::CaseSensitivity names = onWindows() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QVERIFY2(request.program.compare(expected, names) == 0,
             qPrintable(request.program + QStringLiteral(" instead of ") + expected));
}

// No window is shown, so the test runs without a display.
QTEST_GUILESS_MAIN(TestShellOpen)
#include "test_shell_open.moc"
