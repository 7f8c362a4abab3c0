// Find as you type on the sites page with a list of 1,000,000 rows: each keystroke's
// search (the rows found, shown and painted) beside a plain scan of the same cells for
// the same text (no folding, one cell after another), the first Ctrl+F (the folded
// copy made), and showing and saving the list before the find field was ever used and
// after it was used and closed, which must cost the same.
#include "pages/find_field.h"
#include "sites_fixture.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <string>

using namespace calend;

namespace {

std::unique_ptr<bench::SitesWindow> window;
constexpr int kEntries = 999'999; // with its heading row, a list of 1,000,000 rows

FindField &field()
{
    return *window->window().findChild<FindField *>(QStringLiteral("E_PROCURA_SITE"));
}

void showList()
{
    static const bool shown = [] {
        window->writeSites(kEntries);
        window->show();
        return true;
    }();
    (void)shown;
}

// The floor: every cell read once and searched for the text as it is.
void plainScan(benchmark::State &state, const std::string &word)
{
    showList();
    const CellTable &table = window->grid().table();
    for ([[maybe_unused]] auto _ : state) {
        int found = 0;
        for (int row = 1; row < table.rowCount(); ++row) {
            if (table.cell(0, row).find(word) != std::string_view::npos ||
                table.cell(1, row).find(word) != std::string_view::npos)
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}

// One keystroke: the field's new text, the rows found shown and painted.
void findKeystroke(benchmark::State &state, const QString &typed)
{
    showList();
    field().openField();
    QCoreApplication::processEvents();
    bool other = false;
    for ([[maybe_unused]] auto _ : state) {
        // Every keystroke a new search: the text and the text with a blank after it.
        field().setText(other ? typed + u' ' : typed);
        other = !other;
        window->grid().viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows_shown"] = window->grid().model()->rowCount() - 1;
    field().closeField();
    QCoreApplication::processEvents();
}

// The first Ctrl+F on a list: its folded copy is made.
void firstFind(benchmark::State &state)
{
    showList();
    for ([[maybe_unused]] auto _ : state) {
        field().openField();
        QCoreApplication::processEvents();
        state.PauseTiming();
        field().closeField();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Showing (load and first paint) and saving the list, before any find or after one.
void showAndSave(benchmark::State &state, bool findUsedBefore)
{
    showList();
    if (findUsedBefore) {
        field().openField();
        field().setText(QStringLiteral("pagina-12345"));
        field().closeField();
    }
    for ([[maybe_unused]] auto _ : state) {
        window->show();
        window->page().save();
    }
}

} // namespace

BENCHMARK_CAPTURE(showAndSave, beforeAnyFind, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainScan, oneRow, std::string("pagina-12345."))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainScan, everyRow, std::string("Site"))->Unit(benchmark::kMillisecond);
BENCHMARK(firstFind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findKeystroke, oneRow, QStringLiteral("pagina-12345."))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findKeystroke, fewRows, QStringLiteral("PAGINA-12345"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findKeystroke, everyRow, QStringLiteral("s"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findKeystroke, everyRowAccented, QStringLiteral("numero"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findKeystroke, twoWords, QStringLiteral("favoritos 99999"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findKeystroke, noRow, QStringLiteral("zzz"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndSave, afterAFind, true)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    return bench::runWithWindow(argc, argv, window);
}
