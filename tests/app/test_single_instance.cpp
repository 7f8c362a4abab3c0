// One running copy per data folder, decided by a lock and answered over a local socket.
#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace calend;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartOnTheSameFolderAsksTheFirst_data()
    {
        // The same folder, reached another way.
        QTest::addColumn<QString>("sameFolder");
        QTest::newRow("same path") << "data/CALEND";
        QTest::newRow("trailing separator") << "data/CALEND/";
        QTest::newRow("through ..") << "data/x/../CALEND";
        QTest::newRow("through a link") << "link/CALEND";
    }
    void secondStartOnTheSameFolderAsksTheFirst()
    {
        QFETCH(QString, sameFolder);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data/x")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("data")), root.filePath(QStringLiteral("link"))));
        const QString runtime = root.filePath(QStringLiteral("data"));
        SingleInstance first(root.filePath(QStringLiteral("data/CALEND")), runtime);
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        SingleInstance second(root.filePath(sameFolder), runtime);
        QVERIFY(!second.claim());
        QVERIFY(asked.wait());
        QCOMPARE(asked.count(), 1);
    }

    void otherFoldersRunSideBySide()
    {
        QTemporaryDir root;
        SingleInstance first(root.filePath(QStringLiteral("a/CALEND")), root.path());
        SingleInstance second(root.filePath(QStringLiteral("b/CALEND")), root.path());
        QVERIFY(first.claim());
        QVERIFY(second.claim());
        QVERIFY(first.serverName() != second.serverName());
    }

    // A copy that crashed leaves its socket file and its lock file behind.
    void leftoversOfACrashedCopyDoNotBlock()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("CALEND"));
        SingleInstance probe(folder, root.path());
        {
            QFile socket(probe.serverName());
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        {
            QFile lock(probe.serverName() + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // A process id no running process has.
            lock.write("2147483646\nP_CALENDARIO\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        SingleInstance start(folder, root.path());
        QVERIFY(start.claim());
        QSignalSpy asked(&start, &SingleInstance::activationRequested);
        SingleInstance again(folder, root.path());
        QVERIFY(!again.claim());
        QVERIFY(asked.wait());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
