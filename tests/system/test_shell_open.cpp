// How a listed text is opened where there is no Windows shell.
#include "system/shell_open.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace calend;
using Kind = OpenRequest::Kind;

class TestShellOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classify_data();
    void classify();
    void bareNameIsLookedUpInPath_data();
    void bareNameIsLookedUpInPath();
    void cleanup();

private:
    QString makeFile(const QString &name, const QByteArray &bytes, bool executable = false);

    QTemporaryDir dir_;
    const QByteArray savedPath_ = qgetenv("PATH");
    const QString savedFolder_ = QDir::currentPath();
};

QString TestShellOpen::makeFile(const QString &name, const QByteArray &bytes, bool executable)
{
    QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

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
    for (const char *folder : {"bin1", "bin2", "vazia", "aqui"})
        QVERIFY(QDir(dir_.path()).mkdir(folder));
    QVERIFY(!makeFile("bin1/editor", script, true).isEmpty());
    QVERIFY(!makeFile("bin2/editor", script, true).isEmpty());
    QVERIFY(!makeFile("bin1/planilha", script).isEmpty());
    QVERIFY(!makeFile("bin2/planilha", script, true).isEmpty());
    QVERIFY(!makeFile("bin1/semexec", script).isEmpty());
    QVERIFY(!makeFile("bin1/dados", "dados", true).isEmpty());
    QVERIFY(QDir(dir_.filePath("bin1")).mkdir("pasta"));
    QVERIFY(!makeFile("aqui/local", script, true).isEmpty());
    QVERIFY(!makeFile("aqui/editor", "texto\n").isEmpty());
}

void TestShellOpen::cleanup()
{
    qputenv("PATH", savedPath_);
    QDir::setCurrent(savedFolder_);
}

void TestShellOpen::classify_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("program");

    const auto web = [](const char *url) {
        return QUrl(QString::fromLatin1(url));
    };
    const auto local = [this](const QString &name) {
        return QUrl::fromLocalFile(dir_.filePath(name));
    };

    QTest::newRow("https") << "https://www.example.com" << Kind::WebAddress << web("https://www.example.com")
                           << QString();
    QTest::newRow("mailto") << "mailto:x@y.z" << Kind::WebAddress << web("mailto:x@y.z") << QString();
    QTest::newRow("file url") << "file:///tmp" << Kind::WebAddress << web("file:///tmp") << QString();
    QTest::newRow("host only") << "www.example.com" << Kind::WebAddress << web("http://www.example.com")
                               << QString();
    QTest::newRow("host and path") << "example.com/a" << Kind::WebAddress << web("http://example.com/a")
                                   << QString();
    QTest::newRow("address and port")
        << "10.0.0.1:8080/x" << Kind::WebAddress << web("http://10.0.0.1:8080/x") << QString();
    QTest::newRow("maker's address") << "www.quorvan.com.br" << Kind::WebAddress
                                     << web("http://www.quorvan.com.br") << QString();
    QTest::newRow("blanks around") << "  www.example.com \t" << Kind::WebAddress
                                   << web("http://www.example.com") << QString();

    QTest::newRow("document") << dir_.filePath("notas.txt") << Kind::Document << local("notas.txt")
                              << QString();
    QTest::newRow("document with spaces")
        << dir_.filePath("my file.txt") << Kind::Document << local("my file.txt") << QString();
    QTest::newRow("folder") << dir_.filePath("Pasta com espaço") << Kind::Document
                            << local("Pasta com espaço") << QString();
    QTest::newRow("program") << dir_.filePath("calend.sh") << Kind::Program << QUrl()
                             << dir_.filePath("calend.sh");
    QTest::newRow("executable data file")
        << dir_.filePath("clientes.dbf") << Kind::Document << local("clientes.dbf") << QString();

    QTest::newRow("empty") << "" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("single space") << " " << Kind::Nothing << QUrl() << QString();
    QTest::newRow("blanks") << "\t \n" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("command with argument") << "ls -l" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("program with argument") << "/usr/bin/ls -l" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("existing file with argument")
        << dir_.filePath("calend.sh") + " --help" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("single word") << "agenda" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("relative words") << "notas da semana" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("missing file") << dir_.filePath("nada.txt") << Kind::Nothing << QUrl() << QString();
    QTest::newRow("windows path") << "C:\\Dados\\clientes.dbf" << Kind::Nothing << QUrl() << QString();
    QTest::newRow("windows path, slashes") << "C:/Dados/clientes.dbf" << Kind::Nothing << QUrl() << QString();
}

void TestShellOpen::classify()
{
    QFETCH(QString, target);
    QFETCH(Kind, kind);
    QFETCH(QUrl, url);
    QFETCH(QString, program);

    const OpenRequest request = classifyOpenTarget(target);
    QCOMPARE(request.kind, kind);
    QCOMPARE(request.url, url);
    QCOMPARE(request.program, program);
}

void TestShellOpen::bareNameIsLookedUpInPath_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path"); // folder names of the test folder, ':' between them
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("program"); // in the test folder

    QTest::newRow("executable file") << "editor"
                                     << "bin1"
                                     << "vazia" << Kind::Program << "bin1/editor";
    QTest::newRow("blanks around the name") << " editor\t"
                                            << "bin1"
                                            << "vazia" << Kind::Program << "bin1/editor";
    QTest::newRow("the first folder wins") << "editor"
                                           << "bin2:bin1"
                                           << "vazia" << Kind::Program << "bin2/editor";
    QTest::newRow("not found") << "ausente"
                               << "bin1:bin2"
                               << "vazia" << Kind::Nothing << "";
    QTest::newRow("non-executable file") << "semexec"
                                         << "bin1"
                                         << "vazia" << Kind::Nothing << "";
    QTest::newRow("non-executable file, a later one runs") << "planilha"
                                                           << "bin1:bin2"
                                                           << "vazia" << Kind::Program << "bin2/planilha";
    QTest::newRow("data file with execute bits") << "dados"
                                                 << "bin1"
                                                 << "vazia" << Kind::Nothing << "";
    QTest::newRow("folder") << "pasta"
                            << "bin1"
                            << "vazia" << Kind::Nothing << "";
    QTest::newRow("name with a slash") << "bin1/editor"
                                       << "bin1"
                                       << "vazia" << Kind::Nothing << "";
    QTest::newRow("name ending in a slash") << "editor/"
                                            << "bin1"
                                            << "vazia" << Kind::Nothing << "";
    QTest::newRow("url") << "editor:abrir"
                         << "bin1"
                         << "vazia" << Kind::WebAddress << "";
    QTest::newRow("empty entries around") << "editor"
                                          << ":bin1:"
                                          << "vazia" << Kind::Program << "bin1/editor";
    QTest::newRow("empty entry is not the working folder") << "local"
                                                           << ":"
                                                           << "aqui" << Kind::Nothing << "";
    QTest::newRow("relative entry is not looked up") << "editor"
                                                     << "<relative>"
                                                     << "" << Kind::Nothing << "";
    QTest::newRow("a file of that name in the working folder") << "editor"
                                                               << "bin1"
                                                               << "aqui" << Kind::Nothing << "";
    QTest::newRow("no PATH") << "editor"
                             << "<unset>"
                             << "vazia" << Kind::Nothing << "";
}

void TestShellOpen::bareNameIsLookedUpInPath()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFETCH(QString, workingFolder);
    QFETCH(Kind, kind);
    QFETCH(QString, program);

    QVERIFY(QDir::setCurrent(dir_.filePath(workingFolder)));
    if (path == QStringLiteral("<unset>")) {
        qunsetenv("PATH");
    } else if (path == QStringLiteral("<relative>")) {
        qputenv("PATH", "bin1");
    } else {
        QStringList folders = path.split(QLatin1Char(':'));
        for (QString &folder : folders) {
            if (!folder.isEmpty())
                folder = dir_.filePath(folder);
        }
        qputenv("PATH", QFile::encodeName(folders.join(QLatin1Char(':'))));
    }

    const OpenRequest request = classifyOpenTarget(target);
    QCOMPARE(request.kind, kind);
    QCOMPARE(request.program, program.isEmpty() ? QString() : dir_.filePath(program));
}

QTEST_GUILESS_MAIN(TestShellOpen)
#include "test_shell_open.moc"
