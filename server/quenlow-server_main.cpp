// quenlow-server: the application server. Runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "server/qvxserver.h"

// Exit codes: 0 after the help text or a normal stop, 1 when loading, starting or running throws,
// 2 for wrong arguments.
int main(int argc, char** argv) {
  std::string configFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(qvxserver::serverUsageText().c_str(), stdout);
      return 0;
    }
    // As the last argument, --config has no value and falls through to the unknown argument
    // message. If it is given twice, the later file wins.
    if (arg == "--config" && i + 1 < argc) {
      configFile = argv[++i];
    } else if (arg.rfind("--config=", 0) == 0) {
      configFile = arg.substr(9);
    } else {
      std::fprintf(stderr, "quenlow-server: unknown argument %s (see --help)\n", arg.c_str());
      return 2;
    }
  }
  if (configFile.empty()) {
    std::fputs("quenlow-server: --config FILE is required (see --help)\n", stderr);
    return 2;
  }

  // The signals are taken by sigwait below; every thread the server starts inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with EPIPE instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    qvxserver::QvxServer server(qvxserver::loadServerConfig(configFile));
    const int port = server.start();
    std::printf("quenlow-server: listening on %s:%d%s\n", server.config().listenAddress.c_str(), port,
                server.usesTls() ? " (TLS)" : "");
    // Output to a pipe or file is buffered, so without this the line would not show while the
    // server runs.
    std::fflush(stdout);
    int sig = 0;
    // A signal that arrived during the start is still pending and is taken here at once.
    sigwait(&stopSignals, &sig);
    std::printf("quenlow-server: stopping\n");
    server.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quenlow-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
