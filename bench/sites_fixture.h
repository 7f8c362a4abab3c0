// The program's window over a data folder of its own, with a sites list of a chosen
// length, for the benchmarks of the sites page.
#pragma once

#include "app/U_CALENDARIO.h"
#include "pages/entry_looks.h"
#include "pages/link_list_page.h"
#include "system/shell_open.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <QApplication>
#include <QTemporaryDir>
#include <string>

namespace calend::bench {

struct NoShell : ShellOpener
{
    QString open(const QString &, QWindow *) override { return {}; }
};

// A title and an address per row, as a real list has: about 85 bytes a row.
inline std::string sitesFileBytes(int rows)
{
    std::string bytes = "2\r\n" + std::to_string(rows + 1) + "\r\nT\xEDtulo\xA6Sites\xA6\r\n";
    bytes.reserve(static_cast<std::size_t>(rows) * 90 + 32);
    for (int row = 0; row < rows; ++row) {
        const std::string number = std::to_string(row);
        bytes += "Site n\xFAmero " + number + " da lista de favoritos\xA6";
        bytes += "https://www.example.com/pasta/pagina-" + number + ".html\xA6\r\n";
    }
    return bytes;
}

// The exec list's kind of rows: a path each, every other one of a file that is there
// (of a few types, in `files`), the others of one that is not.
inline std::string execFileBytes(int rows, const std::string &files)
{
    static const char *const kTypes[] = {"txt", "pdf", "xlsx", "csv", "png", "docx", "html", "zip"};
    std::string bytes = "2\r\n" + std::to_string(rows + 1) + "\r\nT\xEDtulo\xA6Sites\xA6\r\n";
    bytes.reserve(static_cast<std::size_t>(rows) * (files.size() + 60) + 32);
    for (int row = 0; row < rows; ++row) {
        const std::string number = std::to_string(row);
        bytes.append("Documento n\xFAmero ").append(number).append("\xA6").append(files).append("/");
        if (row % 2)
            bytes.append("sumiu-").append(number).append(".txt");
        else
            bytes.append("doc.").append(kTypes[(row / 2) % 8]);
        bytes.append("\xA6\r\n");
    }
    return bytes;
}

class SitesWindow
{
public:
    SitesWindow()
    {
        std::filesystem::create_directories(folder() / "CALEND");
        Environment env;
        // Recovery copies stay inside the benchmark's folder.
        env.stateFolder = dir_.filePath(QStringLiteral("state"));
        env.executableFolder = dir_.path();
        env.executablePath = dir_.path() + QStringLiteral("/P_CALENDARIO");
        env.showError = [](QWidget *, const QString &message) {
            qFatal("%s", qPrintable(message));
        };
        env.shell = std::make_shared<NoShell>();
        env.today = [] {
            return QDate(2026, 12, 16);
        };
        window_ = std::make_unique<TF_CALENDARIO>(env);
        window_->resize(650, 574);
        window_->show();
        QCoreApplication::processEvents();
        page_ = window_->findChild<LinkListPage *>(QStringLiteral("TS_SITE"));
        grid_ = window_->findChild<StringGrid *>(QStringLiteral("GRID_SITES"));
        // The sites page in front, so its grid paints.
        window_->findChild<PageControl *>(QStringLiteral("PC_GERAL"))->setActivePage(page_);
        QCoreApplication::processEvents();
    }

    // The list the benchmark works on from now on, in front.
    void useList(LinkListPage::Kind kind)
    {
        const bool sites = kind == LinkListPage::Kind::Sites;
        page_ =
            window_->findChild<LinkListPage *>(sites ? QStringLiteral("TS_SITE") : QStringLiteral("TS_EXEC"));
        grid_ = window_->findChild<StringGrid *>(sites ? QStringLiteral("GRID_SITES")
                                                       : QStringLiteral("GRID_EXEC"));
        window_->findChild<PageControl *>(QStringLiteral("PC_GERAL"))->setActivePage(page_);
        QCoreApplication::processEvents();
    }
    // The list's file with `rows` entries of its kind (the files the exec list names made too).
    void writeList(LinkListPage::Kind kind, int rows) const
    {
        if (kind == LinkListPage::Kind::Sites)
            return writeSites(rows);
        const std::filesystem::path files = folder() / "arquivos";
        std::filesystem::create_directories(files);
        for (const char *type : {"txt", "pdf", "xlsx", "csv", "png", "docx", "html", "zip"})
            std::ofstream(files / (std::string("doc.") + type)) << "x";
        std::ofstream(folder() / "CALEND" / "CALENDARIO_EXEC.TXT", std::ios::binary)
            << execFileBytes(rows, files.string());
    }
    // Off, the list shows its text alone, as it did before entries had icons.
    void setEntryIcons(bool shown) { page_->findChild<EntryLooks *>()->setShown(shown); }

    std::filesystem::path folder() const { return std::filesystem::path(dir_.path().toStdString()); }
    std::filesystem::path sitesFile() const { return folder() / "CALEND" / "CALENDARIO_SITES.TXT"; }
    void writeSites(int rows) const { std::ofstream(sitesFile(), std::ios::binary) << sitesFileBytes(rows); }

    TF_CALENDARIO &window() { return *window_; }
    LinkListPage &page() { return *page_; }
    StringGrid &grid() { return *grid_; }

    // What the user waits for when the page comes up: the load and the first paint.
    void show()
    {
        page_->showAction();
        grid_->viewport()->repaint();
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TF_CALENDARIO> window_;
    LinkListPage *page_ = nullptr;
    StringGrid *grid_ = nullptr;
};

// A benchmark program's main: offscreen, `window` made once the application is there
// and gone before it goes.
inline int runWithWindow(int argc, char *argv[], std::unique_ptr<SitesWindow> &window)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    window = std::make_unique<SitesWindow>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}

} // namespace calend::bench
