// mivo-standin-service --socket PATH [--world FILE] [--journal FILE] [--events FILE]
// Serves the stand-in protection service until a quit command, SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/service/standin_service.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mivo-standin-service --socket PATH [--world FILE] [--journal FILE] [--events FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    mivo::standin::ServiceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--socket")
            options.socketPath = argv[++i];
        else if (arg == "--world")
            options.worldFile = argv[++i];
        else if (arg == "--journal")
            options.journalFile = argv[++i];
        else if (arg == "--events")
            options.eventsFile = argv[++i];
        else
            return Usage();
    }
    if (options.socketPath.empty()) return Usage();

    // Signals are taken by a thread of their own; every other thread has them blocked.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    mivo::standin::StandinService service(options);
    std::string error;
    if (!service.Start(error)) {
        std::fprintf(stderr, "mivo-standin-service: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening %s\n", options.socketPath.c_str());
    std::fflush(stdout);

    std::thread signalWaiter([&] {
        int number = 0;
        sigwait(&quitSignals, &number);
        service.RequestQuit();
    });
    service.WaitForQuit();
    service.Stop();
    // Wakes the signal thread when the quit came from the control channel.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return 0;
}
