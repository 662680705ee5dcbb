// tornelle-scoreboard as a real process of the tests: started on a free loopback port with its
// store, its standard error kept in a log, stopped by a signal.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "scoreboard/verifier.h"
#include "shell/content_identity.h"
#include "test_support.h"

namespace test {

// A port nobody listens on now.
inline int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

// The server as a process of its own, its standard error in a log file in folder; store is
// {"--data", DIR} or {"--database", URL}; on givenPort, or a free one.
class CServer {
public:
    CServer(const std::vector<std::string>& store, const std::string& folder, const std::string& content,
            const std::vector<std::string>& more = {}, int givenPort = 0)
        : port(givenPort > 0 ? givenPort : FreePort()), log(folder + "/server.log") {
        std::vector<std::string> arguments = store;
        arguments.insert(arguments.begin(), TORNELLE_SCOREBOARD);
        for (const std::string& argument : {std::string("--content"), content, std::string("--port"),
                                            std::to_string(port), std::string("--threads"), std::string("2")})
            arguments.push_back(argument);
        arguments.insert(arguments.end(), more.begin(), more.end());
        pid = fork();
        if (pid == 0) {
            if (!freopen(log.c_str(), "a", stderr)) _exit(126);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        httplib::Client client("127.0.0.1", port);
        for (int i = 0; i < 200; ++i) {
            if (auto answer = client.Get("/healthz"); answer && answer->status == 200) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ADD_FAILURE() << "the server did not answer: " << test::ReadFile(log);
    }
    ~CServer() {
        if (pid > 0) Stop(SIGKILL);
    }
    // Sends the signal and returns the exit status (or 128 + signal).
    int Stop(int signal) {
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60, 0);
        return client;
    }

    // The board's address, as the game's settings give it.
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port;
    std::string log;
    pid_t pid = -1;
};

// A database of its own on the test cluster (TORNELLE_TEST_POSTGRES, the address of its
// "postgres" database, as tools/postgres_cluster.sh prints it): its address, or "" without one.
inline std::string FreshPostgresDatabase() {
    const char* cluster = std::getenv("TORNELLE_TEST_POSTGRES");
    if (!cluster || !*cluster) return "";
    static int made = 0;
    const std::string name = "board_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    PGconn* connection = PQconnectdb(cluster);
    PQclear(PQexec(connection, ("DROP DATABASE IF EXISTS " + name).c_str()));
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    const bool made_ = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    if (!made_) return "";
    const std::string address = cluster;
    return address.substr(0, address.rfind('/') + 1) + name;
}

// The server's store for a test's back end: {"--data", folder} for "sqlite", or a fresh database
// of the test cluster for "postgresql"; empty when there is no cluster.
inline std::vector<std::string> StoreArguments(const std::string& backEnd, const std::string& folder) {
    if (backEnd == "sqlite") return {"--data", folder};
    const std::string address = FreshPostgresDatabase();
    if (address.empty()) return {};
    return {"--database", address};
}

// A game folder and a board's data folder, for tests run against each back end (the parameter,
// "sqlite" or "postgresql"); a PostgreSQL test is skipped when there is no test cluster.
class CBoardBackEnds : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        PrepareGameDir(game.path);
        content = CVerifier(game.path).Content();
        store = StoreArguments(GetParam(), data.path);
        if (store.empty()) GTEST_SKIP() << "no PostgreSQL test cluster (TORNELLE_TEST_POSTGRES)";
    }

    CScratchDir game, data;
    CContentIdentity content;  // of the game folder
    std::vector<std::string> store;
};

}  // namespace test
