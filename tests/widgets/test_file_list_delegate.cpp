// The file dialog's list shows sizes and dates in the default locale, not the
// system's: here Brazilian Portuguese over the C locale; and its columns show them whole.
#include "widgets/file_list_delegate.h"
#include "widgets/file_open_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

using namespace calend;

// Checks what the delegate writes in the file list and whether the columns are wide enough for it.
// The system locale is forced to C in main while each display test makes Brazilian Portuguese the
// default, so text formatted with the wrong one shows up as a difference. The first display test
// asks the delegate for its texts over a plain file system model; the second opens Qt's own file
// dialog and measures its detail view.
class TestFileListDelegate : public QObject
{
    Q_OBJECT

private slots:
    // Guards the premise of the other tests: on a Portuguese system locale, a delegate using the
    // wrong locale would pass unnoticed.
    void initTestCase() { QCOMPARE(QLocale::system().language(), QLocale::C); }

    void sizeAndDateFollowTheDefaultLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("dados.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 1536 bytes are 1.5 × 1024, shown as "1,50 KiB" with a decimal comma.
        file.write(QByteArray(1536, 'x'));
        // Puts the buffered bytes on disk before the time is set; written later, at close, they
        // would renew the modification time.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(5, 21)),
                                 QFileDevice::FileModificationTime));
        file.close();

        QFileSystemModel model;
        // The model reads the folder in the background and reports through the event loop, so rows
        // can be counted only after this signal.
        QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
        const QModelIndex folder = model.setRootPath(dir.path());
        QVERIFY(loaded.wait());
        QCOMPARE(model.rowCount(folder), 1);
        const QModelIndex name = model.index(0, 0, folder);

        FileListDelegate delegate;
        const auto shown = [&](int column) {
            QStyleOptionViewItem option;
            delegate.initStyleOption(&option, name.siblingAtColumn(column));
            return option.text;
        };
        QCOMPARE(shown(0), QStringLiteral("dados.csv"));
        QCOMPARE(shown(1), QStringLiteral("1,50 KiB"));
        QCOMPARE(shown(3), QStringLiteral("17/12/2026 05:21"));
    }

    // The detail view in Portuguese: "10,0 KiB" and "Data de modificação" were cut.
    void detailColumnsFitTheirTexts()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QTranslator portuguese;
        if (portuguese.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&portuguese);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("relatorio.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(qsizetype(10) * 1024, 'x'));
        file.close();

        QFileDialog dialog(nullptr, QString(), dir.path());
        // The tree view looked up below exists only in Qt's own dialog, not in a native one.
        dialog.setOptions(QFileDialog::DontUseNativeDialog);
        // Setting a delegate does not hand over ownership; the dialog deletes it as its parent.
        dialog.setItemDelegate(new FileListDelegate(&dialog));
        dialog.setViewMode(QFileDialog::Detail);
        auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(details);
        // The dialog brings back the column widths an earlier use left in the user's
        // settings: narrow ones here.
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->resizeSection(column, 30);
        fitColumnsToTexts(dialog);
        dialog.show();
        // The folder is listed asynchronously, so the row may arrive after the columns were first
        // fitted.
        QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 1);
        const QHeaderView *header = details->header();
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QModelIndex shown = details->model()->index(0, column, details->rootIndex());
            // A column must hold the wider of its heading and its cell; either can be the longer
            // one.
            const int needed =
                std::max(header->sectionSizeHint(column), details->sizeHintForIndex(shown).width());
            QTRY_VERIFY2(header->sectionSize(column) >= needed,
                         qPrintable(QStringLiteral("column %1: %2 of %3 pixels")
                                        .arg(column)
                                        .arg(header->sectionSize(column))
                                        .arg(needed)));
        }
        QCoreApplication::removeTranslator(&portuguese);
    }
};

// Written out instead of using QTEST_MAIN because the environment must be set before QApplication
// starts and the system locale is first read.
int main(int argc, char *argv[])
{
    // Whatever the machine running the tests is set to.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C");
    QApplication app(argc, argv);
    TestFileListDelegate test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_list_delegate.moc"
