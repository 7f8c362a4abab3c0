// Table file speed against floors measured in the same run: a reader should cost at
// most twice a bare read-and-split of the same bytes, a writer at most 1.5 times a bare
// write of them. Writing is also compared with a bare write that is just as durable
// (write, flush to disk, rename), since a save flushes before it replaces the old file.
// A last run measures the memory of a million-row list. POSIX only.
#include "storage/cell_table.h"
#include "storage/safe_file.h"
#include "storage/table_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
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

std::string readWhole(const fs::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    struct stat info
    {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(fd);
    return bytes;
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

void ReadFloor(benchmark::State &state)
{
    Files &f = files();
    for ([[maybe_unused]] auto _ : state) {
        const std::string bytes = readWhole(f.table);
        std::size_t fields = 0;
        const char *at = bytes.data();
        const char *end = at + bytes.size();
        while (at < end) {
            const char *lf =
                static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

void LerTabela(benchmark::State &state)
{
    Files &f = files();
    // The same grid each time, as a page reloads its list into its own grid.
    calend::CellTable grid(2, 2, 1);
    for ([[maybe_unused]] auto _ : state)
        calend::LER_TABELA(grid, f.table);
    if (grid.rowCount() != kRows)
        state.SkipWithError("wrong row count");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

// The first load of a list, into a grid that holds nothing yet.
void LerTabelaNewGrid(benchmark::State &state)
{
    Files &f = files();
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<calend::CellTable>(2, 2, 1);
        state.ResumeTiming();
        calend::LER_TABELA(*grid, f.table);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

void WriteFloor(benchmark::State &state)
{
    Files &f = files();
    for ([[maybe_unused]] auto _ : state)
        writeWhole(f.copy, f.bytes, false);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

void DurableWriteFloor(benchmark::State &state)
{
    Files &f = files();
    const fs::path temp = f.folder / "copy.tmp";
    for ([[maybe_unused]] auto _ : state) {
        writeWhole(temp, f.bytes, true);
        fs::rename(temp, f.copy);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

void GraTabela(benchmark::State &state)
{
    Files &f = files();
    calend::CellTable grid(2, 2, 1);
    calend::LER_TABELA(grid, f.table);
    for ([[maybe_unused]] auto _ : state)
        calend::GRA_TABELA(grid, f.copy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

// Heap held by a loaded list of a million rows, against the bytes of its text.
void MillionRowsMemory(benchmark::State &state)
{
#ifdef __GLIBC__
    const std::string bytes = calend::formatTable(sitesList(1'000'000));
    for ([[maybe_unused]] auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        calend::CellTable grid(2, 2, 1);
        calend::parseTable(grid, bytes);
        const std::size_t held = mallinfo2().uordblks - before;
        std::size_t text = 0;
        for (int row = 0; row < grid.rowCount(); ++row)
            text += grid.cell(0, row).size() + grid.cell(1, row).size();
        state.counters["text_MB"] = static_cast<double>(text) / 1e6;
        state.counters["heap_MB"] = static_cast<double>(held) / 1e6;
        state.counters["heap_per_text_byte"] = static_cast<double>(held) / static_cast<double>(text);
    }
#else
    state.SkipWithError("needs glibc's mallinfo2");
#endif
}

// Prints the ratios to the floors once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Medians of the repetitions: other work on the machine comes and goes.
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatio("LER_TABELA / read-and-split floor", "LerTabela", "ReadFloor", 2.0);
        printRatio("LER_TABELA, new grid / same floor", "LerTabelaNewGrid", "ReadFloor", 2.0);
        printRatio("GRA_TABELA / plain write floor", "GraTabela", "WriteFloor", 1.5);
        printRatio("GRA_TABELA / durable write floor", "GraTabela", "DurableWriteFloor", 1.5);
    }

private:
    void printRatio(const char *label, const std::string &measured, const std::string &floor, double goal)
    {
        if (!seconds_.count(measured) || !seconds_.count(floor) || seconds_[floor] <= 0)
            return;
        const double ratio = seconds_[measured] / seconds_[floor];
        std::printf("%-36s %5.2f (goal %.1f) %s\n", label, ratio, goal, ratio <= goal ? "ok" : "OVER");
    }

    std::map<std::string, double> seconds_;
};

} // namespace

BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(LerTabela)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(LerTabelaNewGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(WriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(DurableWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(GraTabela)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(MillionRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
