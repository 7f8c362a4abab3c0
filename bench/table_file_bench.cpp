// Table file speed and memory against floors measured in the same run. Each ratio is
// taken from pairs run back to back (in turn floor first and measured first), so load
// from other work on the machine falls on both sides; the median of the pairs' ratios
// is compared with its goal in the summary at the end (the ratio of each side's best
// time is shown beside it):
//   - LER_TABELA into a grid that already holds the list, and into a new grid, against
//     reading the file and splitting it into lines and cells;
//   - GRA_TABELA against a bare write just as durable (write, flush to disk, rename,
//     flush the folder), since a save does the same;
//   - the heap a million-row list holds per byte of its text;
//   - with the widgets: a single 100 MB cell's memory and first paint, and showing the
//     sites page with a million rows against a bare LER_TABELA of the same file.
// POSIX only.
#include "paired_ratio.h"
#include "storage/cell_table.h"
#include "storage/safe_file.h"
#include "storage/table_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef CALEND_BENCH_WIDGETS
#include "sites_fixture.h"
#include "widgets/string_grid.h"

#include <QApplication>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100'000;

// A sites list: a title and an address per row, about 80 bytes a line.
calend::CellTable sitesList(int rows)
{
    calend::CellTable grid(2, rows, 1);
    grid.setCell(0, 0, "T\xEDtulo");
    grid.setCell(1, 0, "Sites");
    char text[128];
    for (int row = 1; row < rows; ++row) {
        std::snprintf(text, sizeof text, "Site n\xFAmero %d", row);
        grid.setCell(0, row, text);
        std::snprintf(text, sizeof text, "https://www.example.com.br/pagina/%07d/index.html?ref=calendario",
                      row);
        grid.setCell(1, row, text);
    }
    return grid;
}

struct Files
{
    fs::path folder = fs::temp_directory_path() / ("table_file_bench-" + std::to_string(::getpid()));
    fs::path table = folder / "CALENDARIO_SITES.TXT";
    fs::path copy = folder / "copy.txt";
    std::string bytes;

    Files()
    {
        fs::create_directories(folder);
        bytes = calend::formatTable(sitesList(kRows));
        calend::replaceFileContents(table, bytes);
    }
    ~Files() { fs::remove_all(folder); }
};

Files &files()
{
    static Files instance;
    return instance;
}

void readInto(const fs::path &file, std::string &bytes)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    struct stat info
    {};
    ::fstat(fd, &info);
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(fd);
}

// The least a reader does: the file's bytes, split into lines and those into cells.
// The bytes go to a buffer kept from run to run, so the floor pays for no allocation
// (how many page faults a fresh one costs depends on the allocator's state).
void readAndSplit(const fs::path &file)
{
    static std::string bytes;
    readInto(file, bytes);
    std::size_t fields = 0;
    const char *at = bytes.data();
    const char *end = at + bytes.size();
    while (at < end) {
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char *lineEnd = lf ? lf : end;
        for (const char *field = at; field < lineEnd;) {
            const char *sep = static_cast<const char *>(
                std::memchr(field, '\xA6', static_cast<std::size_t>(lineEnd - field)));
            benchmark::DoNotOptimize(field);
            ++fields;
            field = sep ? sep + 1 : lineEnd;
        }
        at = lineEnd + 1;
    }
    benchmark::DoNotOptimize(fields);
}

void writeWhole(const fs::path &file, std::string_view bytes, bool durable)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    if (durable)
        ::fdatasync(fd);
    ::close(fd);
}

// The least a save that survives a power cut does: new file flushed, renamed over the
// old one, and the folder flushed so the rename is on disk too.
void durableWrite(const fs::path &file, std::string_view bytes)
{
    const fs::path temp = file.parent_path() / "copy.tmp";
    writeWhole(temp, bytes, true);
    fs::rename(temp, file);
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
}

using calend::bench::secondsOf;

// The floor and the measured work in turns, with the goal the ratio is held to.
void pairedRatio(benchmark::State &state, const std::function<void()> &floor,
                 const std::function<void()> &measured, double goal,
                 const std::function<void()> &prepare = {})
{
    calend::bench::pairedRatio(state, floor, measured, prepare);
    state.counters["goal"] = goal;
}

void LerTabelaExistingGrid(benchmark::State &state)
{
    Files &f = files();
    // The same grid each time, as a page reloads its list into its own grid.
    calend::CellTable grid(2, 2, 1);
    calend::LER_TABELA(grid, f.table);
    pairedRatio(
        state, [&] { readAndSplit(f.table); }, [&] { calend::LER_TABELA(grid, f.table); }, 1.5);
    if (grid.rowCount() != kRows)
        state.SkipWithError("wrong row count");
}

// The first load of a list, into a grid that holds nothing yet (made and dropped untimed).
void LerTabelaNewGrid(benchmark::State &state)
{
    Files &f = files();
    std::unique_ptr<calend::CellTable> grid;
    pairedRatio(
        state, [&] { readAndSplit(f.table); }, [&] { calend::LER_TABELA(*grid, f.table); }, 2.0,
        [&] {
            grid.reset();
            grid = std::make_unique<calend::CellTable>(2, 2, 1);
        });
}

void GraTabela(benchmark::State &state)
{
    Files &f = files();
    calend::CellTable grid(2, 2, 1);
    calend::LER_TABELA(grid, f.table);
    pairedRatio(
        state, [&] { durableWrite(f.copy, f.bytes); }, [&] { calend::GRA_TABELA(grid, f.copy); }, 1.25);
}

#ifdef __GLIBC__
// Heap in use, small blocks and large (mapped) ones alike.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif

// Heap held by a list of a million rows loaded from its file, against the bytes of its text.
void MillionRowsMemory(benchmark::State &state)
{
#ifdef __GLIBC__
    const fs::path file = files().folder / "million.txt";
    writeWhole(file, calend::formatTable(sitesList(calend::kMaxTableRows)), false);
    for ([[maybe_unused]] auto _ : state) {
        const std::size_t before = heapInUse();
        calend::CellTable grid(2, 2, 1);
        calend::LER_TABELA(grid, file);
        const std::size_t held = heapInUse() - before;
        std::size_t text = 0;
        for (int row = 0; row < grid.rowCount(); ++row)
            text += grid.cell(0, row).size() + grid.cell(1, row).size();
        state.counters["text_MB"] = static_cast<double>(text) / 1e6;
        state.counters["heap_MB"] = static_cast<double>(held) / 1e6;
        state.counters["ratio"] = static_cast<double>(held) / static_cast<double>(text);
        state.counters["goal"] = 1.3;
    }
    fs::remove(file);
#else
    state.SkipWithError("needs glibc's mallinfo2");
#endif
}

#ifdef CALEND_BENCH_WIDGETS
// A grid whose one row holds a 100 MB cell: the heap it takes, loaded and painted, per
// byte of the cell, and how long its first paint holds up the program.
void BigCell(benchmark::State &state)
{
    constexpr std::size_t kCellSize = 100'000'000;
    Files &f = files();
    const fs::path file = f.folder / "big.txt";
    {
        std::string bytes = "2\r\n2\r\nT\xEDtulo\xA6Sites\xA6\r\nshort\xA6";
        bytes.append(kCellSize, 'x');
        bytes += "\xA6\r\n";
        writeWhole(file, bytes, false);
    }
    for ([[maybe_unused]] auto _ : state) {
        const std::size_t before = heapInUse();
        double paint = 0;
        std::size_t held = 0;
        {
            calend::StringGrid grid(2, 2, 1);
            grid.resize(600, 400);
            grid.show();
            QCoreApplication::processEvents();
            calend::LER_TABELA(grid.table(), file);
            paint = secondsOf([&] {
                grid.viewport()->repaint();
                QCoreApplication::processEvents();
            });
            held = heapInUse() - before;
        }
        state.SetIterationTime(paint);
        state.counters["paint_s"] = paint;
        state.counters["paint_goal_s"] = 0.2;
        state.counters["ratio"] = static_cast<double>(held) / static_cast<double>(kCellSize);
        state.counters["goal"] = 3.0;
    }
    fs::remove(file);
}

// Showing the sites page (load and first paint) with a million rows (the most a file
// holds), against a bare
// LER_TABELA of the same file into a grid of its own.
void SitesPageMillionRows(benchmark::State &state)
{
    calend::bench::SitesWindow window;
    window.writeSites(calend::kMaxTableRows - 1); // and the heading row
    window.show();
    calend::CellTable bare(2, 2, 1);
    calend::LER_TABELA(bare, window.sitesFile());
    pairedRatio(
        state, [&] { calend::LER_TABELA(bare, window.sitesFile()); }, [&] { window.show(); }, 1.2);
}
#endif

// Prints each ratio beside its goal once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto ratio = run.counters.find("ratio");
            const auto goal = run.counters.find("goal");
            const auto best = run.counters.find("best_ratio");
            if (ratio != run.counters.end() && goal != run.counters.end())
                lines_.push_back({run.run_name.function_name, ratio->second.value, goal->second.value,
                                  best != run.counters.end() ? best->second.value : 0});
            const auto paint = run.counters.find("paint_s");
            const auto paintGoal = run.counters.find("paint_goal_s");
            if (paint != run.counters.end() && paintGoal != run.counters.end())
                lines_.push_back({run.run_name.function_name + " first paint (s)", paint->second.value,
                                  paintGoal->second.value, 0});
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        int over = 0;
        for (const Line &line : lines_) {
            const bool met = line.value <= line.goal;
            over += met ? 0 : 1;
            std::printf("%-40s %6.2f (goal %.2f) %-4s", line.name.c_str(), line.value, line.goal,
                        met ? "ok" : "OVER");
            if (line.best > 0)
                std::printf("  best of each side %.2f", line.best);
            std::printf("\n");
        }
        std::printf("goals: %zu met, %d over\n", lines_.size() - static_cast<std::size_t>(over), over);
    }

private:
    struct Line
    {
        std::string name;
        double value;
        double goal;
        double best; // ratio of the best times, for pairs
    };
    std::vector<Line> lines_;
};

} // namespace

BENCHMARK(LerTabelaExistingGrid)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);
BENCHMARK(LerTabelaNewGrid)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);
BENCHMARK(GraTabela)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);
BENCHMARK(MillionRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
#ifdef CALEND_BENCH_WIDGETS
BENCHMARK(BigCell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(SitesPageMillionRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
#endif

int main(int argc, char **argv)
{
#ifdef CALEND_BENCH_WIDGETS
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
