// tessaroc-server: the local game server. Prints the port it listens on as its first line.
#include "GameServer.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    server::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--data" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else {
            std::cerr << "usage: tessaroc-server [--port N] [--data DIR]\n";
            return 2;
        }
    }
    try {
        server::GameServer gameServer(options);
        int port = gameServer.bind();
        std::cout << port << std::endl;
        gameServer.listen();
    } catch (const std::exception& e) {
        std::cerr << "tessaroc-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
