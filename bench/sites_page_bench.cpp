// The sites page at three sizes of list (1,000, 100,000 and 1,000,000 rows): showing it
// (load and first paint) and the heap the list then holds, adding a row, moving one,
// deleting one and undoing it, and saving, each beside the size of the file. The entries'
// icons: showing, scrolling and painting the sites list and the exec list (half of whose
// paths are missing) with them, against the same list without them in the same run
// ("ratio": the median of pairs run back to back, in turn one side first).
#include "paired_ratio.h"
#include "sites_fixture.h"
#include "storage/table_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <QApplication>
#include <QScrollBar>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace calend;

namespace {

std::unique_ptr<bench::SitesWindow> window;

std::size_t heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// Heap of the window with a one-row list: what a larger list adds is measured above it.
std::size_t emptyListHeap()
{
    static const std::size_t heap = [] {
        window->writeSites(1);
        window->show();
        return heapInUse();
    }();
    return heap;
}

int entriesOf(const benchmark::State &state)
{
    // With its heading row, a list of a million rows holds 999,999 entries.
    return static_cast<int>(std::min<std::int64_t>(state.range(0), kMaxTableRows - 1));
}

void showList(int entries)
{
    emptyListHeap();
    window->useList(LinkListPage::Kind::Sites);
    window->writeSites(entries);
    window->show();
}

void sitesPageShow(benchmark::State &state)
{
    const std::size_t base = emptyListHeap();
    window->writeSites(entriesOf(state));
    for ([[maybe_unused]] auto _ : state)
        window->show();
    const auto fileSize = static_cast<double>(std::filesystem::file_size(window->sitesFile()));
    state.counters["file_MB"] = fileSize / 1e6;
    state.counters["heap_MB"] = static_cast<double>(heapInUse() - base) / 1e6;
    state.counters["heap_per_file_byte"] = static_cast<double>(heapInUse() - base) / fileSize;
}

void sitesPageAddRow(benchmark::State &state)
{
    // A full list takes no more rows: the largest one leaves room for the rows added
    // (a few hundred at most in the time a run takes).
    constexpr int kRoom = 10'000;
    showList(std::min(entriesOf(state), kMaxTableRows - 1 - kRoom));
    for ([[maybe_unused]] auto _ : state) {
        window->page().addRow();
        QCoreApplication::processEvents();
    }
}

void sitesPageMoveRow(benchmark::State &state)
{
    showList(entriesOf(state));
    window->page().setCurrentRow(entriesOf(state) / 2);
    bool down = true;
    for ([[maybe_unused]] auto _ : state) {
        if (down)
            window->page().moveDown();
        else
            window->page().moveUp();
        down = !down;
        QCoreApplication::processEvents();
    }
}

// A delete in the middle of the list and its undo (the row put back), so the list keeps
// its size; the history each page keeps is part of both.
void sitesPageDeleteRowAndUndo(benchmark::State &state)
{
    showList(entriesOf(state));
    const int middle = entriesOf(state) / 2;
    for ([[maybe_unused]] auto _ : state) {
        window->page().setCurrentRow(middle);
        window->page().deleteRow();
        QCoreApplication::processEvents();
        window->page().undo();
        QCoreApplication::processEvents();
    }
}

// The work with the icons against the work without them, in turns.
void iconsRatio(benchmark::State &state, const std::function<void()> &work)
{
    const auto side = [&work](bool icons) {
        return [&work, icons] {
            window->setEntryIcons(icons);
            work();
        };
    };
    bench::pairedRatio(state, side(false), side(true));
}

LinkListPage::Kind listOf(const benchmark::State &state)
{
    return state.range(1) == 0 ? LinkListPage::Kind::Sites : LinkListPage::Kind::Exec;
}

void showListOf(const benchmark::State &state)
{
    emptyListHeap();
    window->useList(listOf(state));
    window->writeList(listOf(state), entriesOf(state));
    window->show();
}

// The load and first paint.
void listShowIcons(benchmark::State &state)
{
    showListOf(state);
    iconsRatio(state, [] { window->show(); });
}

// Twenty pages down, each painted, over rows not seen before (as a user scrolls).
void listScrollIcons(benchmark::State &state)
{
    showListOf(state);
    QScrollBar *bar = window->grid().verticalScrollBar();
    iconsRatio(state, [bar] {
        for (int page = 0; page < 20; ++page) {
            const int next = bar->value() + bar->pageStep();
            bar->setValue(next > bar->maximum() ? 0 : next);
            window->grid().viewport()->repaint();
        }
    });
    bar->setValue(0);
}

// The rows shown painted again (a window uncovered, a cell typed into).
void listPaintIcons(benchmark::State &state)
{
    showListOf(state);
    iconsRatio(state, [] {
        for (int paint = 0; paint < 20; ++paint)
            window->grid().viewport()->repaint();
    });
}

void sitesPageSave(benchmark::State &state)
{
    showList(entriesOf(state));
    for ([[maybe_unused]] auto _ : state)
        window->page().save();
}

} // namespace

BENCHMARK(sitesPageShow)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(sitesPageAddRow)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(sitesPageMoveRow)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(sitesPageDeleteRowAndUndo)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
// The lists at 1,000 and 1,000,000 rows; the second argument: 0 the sites list, 1 the exec list.
BENCHMARK(listShowIcons)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ArgsProduct({{1'000, 1'000'000}, {0, 1}});
BENCHMARK(listScrollIcons)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ArgsProduct({{1'000, 1'000'000}, {0, 1}});
BENCHMARK(listPaintIcons)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ArgsProduct({{1'000, 1'000'000}, {0, 1}});
BENCHMARK(sitesPageSave)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);

int main(int argc, char *argv[])
{
    return bench::runWithWindow(argc, argv, window);
}
