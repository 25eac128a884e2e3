// tessaroc-server: the local game server. Prints the port it listens on as its first line.
#include "GameServer.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

void usage()
{
    std::cerr << "usage: tessaroc-server [--port N] --data DIR [--static DIR] [--assets DIR]\n"
                 "                       [--asset-update FILE] [--social FILE] [--news FILE] [--seed N]\n"
                 "                       [--quiet]\n"
                 "                       [--switch MODE[:PATH[:COUNT[:DELAY_MS]]]]... [--test-switches]\n"
                 "                       [--test-seeding]\n";
}

} // namespace

// Exit status 2 means unusable arguments, 1 an exception while the server was set up, bound or
// listening, and 0 that listen() returned normally.
int main(int argc, char** argv)
{
    server::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text. Otherwise ++i consumes the value, so the loop does not read it as an option
        // itself.
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--static" && hasValue) {
            options.staticDir = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assetsDir = argv[++i];
        } else if (arg == "--asset-update" && hasValue) {
            options.assetUpdateFile = argv[++i];
        } else if (arg == "--social" && hasValue) {
            options.socialFile = argv[++i];
        } else if (arg == "--news" && hasValue) {
            options.newsFile = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            options.randomSeed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--switch" && hasValue) {
            // Repeats accumulate here, in the order given, whereas a repeated single-value option
            // keeps its last value.
            options.switches.emplace_back(argv[++i]);
        } else if (arg == "--test-switches") {
            options.testSwitchCall = true;
        } else if (arg == "--test-seeding") {
            options.testSeedCall = true;
        } else if (arg == "--quiet") {
            options.log = false;
        } else {
            usage();
            return 2;
        }
    }
    // Checked after the loop so that the options may come in any order. Only the data directory is
    // required; port 0 passes.
    if (options.dataDir.empty() || options.port < 0 || options.port > 65535) {
        usage();
        return 2;
    }
    try {
        server::GameServer gameServer(options);
        int port = gameServer.bind();
        // The port is known only once bind() has returned, and std::endl flushes it, so a script
        // reading this output through a pipe gets the line before listen() is entered.
        std::cout << port << std::endl;
        gameServer.listen();
    } catch (const std::exception& e) {
        // Errors go to the error stream, which keeps standard output free for the port line.
        std::cerr << "tessaroc-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
