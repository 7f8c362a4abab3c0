// Times a program from its start to its first mapped top-level window on the
// current X display, and reads its resident memory at that moment.
//   first_map <runs> <program> [args...]
// Prints one line per run: milliseconds and resident kilobytes, then the medians.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <X11/Xlib.h>

namespace {

long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_map <runs> <program> [args...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_map: no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<double> times;
    std::vector<long> memory;
    for (int run = 0; run < runs; ++run) {
        XSync(display, True);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[2], argv + 2);
            _exit(127);
        }
        XEvent event;
        for (;;) {
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                break;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Let the first paint settle before reading the memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const long rss = residentKilobytes(child);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        times.push_back(ms);
        memory.push_back(rss);
        std::printf("run %d: %.1f ms, %ld kB\n", run + 1, ms, rss);
    }
    std::printf("median: %.1f ms, %ld kB\n", median(times), median(memory));
    XCloseDisplay(display);
    return 0;
}
