// nearwell-standin: the stand-in newspaper and mall API on loopback.
//
//   nearwell-standin [--port N] [--push-port N] [--data FOLDER] [--state FILE] [--now SECONDS]
//                    [--time-zone ZONE] [--sms-code DIGITS]
//
// Prints its address ("http://127.0.0.1:PORT/") as the first line, the push socket's address as
// the second ("push 127.0.0.1:PORT"), and serves until it gets SIGINT or SIGTERM. The request key
// comes from NEARWELL_REQUEST_KEY. With --state, what members do (registrations, comments, orders...)
// is kept in that SQLite file (made when missing) and found again by the next start; without it, in
// memory. Each SMS code it sends is random, printed on stderr with its phone and answered at
// "/_standin/sms?mobile=PHONE"; --sms-code makes every code that one (for a script that types
// it). Its clock is the machine's, in the machine's time zone; --now starts it at that moment
// (seconds since 1970, moving on from there) and --time-zone writes its times in that zone
// ("Asia/Shanghai"), for a run that fixes its date.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include <pthread.h>

#include "standin/server.hpp"

namespace {

bool parsePort(const char* text, std::uint16_t& port)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

int usage()
{
    std::cerr << "usage: nearwell-standin [--port N] [--push-port N] [--data FOLDER] [--state FILE] [--now SECONDS]"
                 " [--time-zone ZONE] [--sms-code DIGITS]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    nw::standin::StandinServer::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], options.port)) return usage();
        } else if (arg == "--push-port" && hasValue) {
            if (!parsePort(argv[++i], options.pushPort)) return usage();
        } else if (arg == "--data" && hasValue) {
            options.dataFolder = argv[++i];
        } else if (arg == "--state" && hasValue) {
            options.stateFile = argv[++i];
        } else if (arg == "--now" && hasValue) {
            char* end = nullptr;
            const double start = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || !(start >= 0)) return usage();
            options.clockStart = start;
        } else if (arg == "--time-zone" && hasValue) {
            options.timeZone = argv[++i];
        } else if (arg == "--sms-code" && hasValue) {
            const std::string code = argv[++i];
            if (code.empty() || code.size() > 10 || code.find_first_not_of("0123456789") != std::string::npos)
                return usage();
            options.smsCode = code;
        } else {
            return usage();
        }
    }

    // The signals are taken by sigwait below, not by whichever thread the kernel picks.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    nw::standin::StandinServer server(options);
    if (!server.start()) {
        std::cerr << "nearwell-standin: cannot open the state or listen on 127.0.0.1 port " << options.port << "\n";
        return 1;
    }
    std::cout << server.address() << "\n" << "push 127.0.0.1:" << server.pushPort() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
