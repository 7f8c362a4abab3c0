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

private:
    QString makeFile(const QString &name, const QByteArray &bytes, bool executable = false);

    QTemporaryDir dir_;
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

QTEST_GUILESS_MAIN(TestShellOpen)
#include "test_shell_open.moc"
