// Showing the sites page with a 100,000-row list (load and display) and saving
// it, beside the bare table-file read of the same file.
#include "app/U_CALENDARIO.h"
#include "storage/table_file.h"
#include "storage/text_routines.h"
#include "system/shell_open.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fstream>

using namespace calend;

namespace {

constexpr int kRows = 100'000;

struct NoShell : ShellOpener
{
    void open(const QString &) override {}
};

// About 8 MB: a title and an address per row, as a real list has.
void writeSitesFile(const std::filesystem::path &file)
{
    std::string bytes = "2\r\n" + std::to_string(kRows + 1) + "\r\nT\xEDtulo\xA6Sites\xA6\r\n";
    for (int row = 0; row < kRows; ++row) {
        bytes += "Site n\xFAmero " + std::to_string(row) + " da lista de favoritos\xA6";
        bytes += "https://www.example.com/pasta/pagina-" + std::to_string(row) + ".html\xA6\r\n";
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

struct Fixture
{
    Fixture()
    {
        std::filesystem::create_directories(std::filesystem::path(dir.path().toStdString()) / "CALEND");
        writeSitesFile(sitesFile());
        Environment env;
        env.executableFolder = dir.path();
        env.executablePath = dir.path() + QStringLiteral("/P_CALENDARIO");
        env.showError = [](QWidget *, const QString &message) { qFatal("%s", qPrintable(message)); };
        env.shell = std::make_shared<NoShell>();
        env.today = [] { return QDate(2026, 12, 16); };
        window = std::make_unique<TF_CALENDARIO>(env);
        window->resize(650, 574);
        window->show();
        QCoreApplication::processEvents();
    }
    std::filesystem::path sitesFile() const
    {
        return std::filesystem::path(dir.path().toStdString()) / "CALEND" / "CALENDARIO_SITES.TXT";
    }

    QTemporaryDir dir;
    std::unique_ptr<TF_CALENDARIO> window;
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void bareRead(benchmark::State &state)
{
    CellTable table(2, 2, 1);
    for ([[maybe_unused]] auto _ : state)
        LER_TABELA(table, fixture().sitesFile());
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(fixture().sitesFile()));
}

void sitesPageShow(benchmark::State &state)
{
    TF_CALENDARIO &w = *fixture().window;
    for ([[maybe_unused]] auto _ : state) {
        w.TS_SITEShow();
        w.GRID_SITES->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(fixture().sitesFile()));
}

void sitesPageSave(benchmark::State &state)
{
    TF_CALENDARIO &w = *fixture().window;
    w.TS_SITEShow();
    for ([[maybe_unused]] auto _ : state)
        w.BU_SITE_SALVAClick();
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(fixture().sitesFile()));
}

} // namespace

BENCHMARK(bareRead)->Unit(benchmark::kMillisecond);
BENCHMARK(sitesPageShow)->Unit(benchmark::kMillisecond);
BENCHMARK(sitesPageSave)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
