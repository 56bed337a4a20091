// The client's memory while it uploads a file: the built application server runs as a separate
// process on a loopback port; this program connects to it as the client does and sends files of
// several sizes from disk through the client's upload call, printing for each its peak resident
// memory against the file's size. Aim: the peak stays within about twice the file (the body is
// made from the file a piece at a time, so the peak barely grows with the file).
// A plain program: bench_uploadmemory [megabytes...] (default 50 200)
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_datasnap.h"
#include "core/servermodule_qvxclient.h"
#include "core/streamwrapper.h"

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(std::string(field) + ":", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// Starts a new peak from the present resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A file of that many megabytes of varied bytes, written a megabyte at a time; its MD5.
std::string writeFile(const QString& path, int megabytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QCryptographicHash md5(QCryptographicHash::Md5);
  QByteArray block(1 << 20, Qt::Uninitialized);
  unsigned state = 15;
  for (int m = 0; m < megabytes; ++m) {
    for (char& c : block) {
      state = state * 1103515245u + 12345u;
      c = static_cast<char>(state >> 24);
    }
    md5.addData(block);
    f.write(block);
  }
  return md5.result().toHex().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGPIPE, SIG_IGN);  // as the client does at its start
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  if (sizes.empty()) sizes = {50, 200};

  QTemporaryDir dir;
  QProcess server;
  const int port = bench::startServer(server, QStringLiteral(QUENLOW_SERVER_PROGRAM), dir.path(), "MaxRequestMB=1024\n");
  if (port == 0) return 1;

  TDataModule_DataSnap module;
  if (!module.connectToServer("127.0.0.1", port)) {
    std::fprintf(stderr, "cannot connect: %s\n", module.getLastError().c_str());
    return 1;
  }
  TServerModule_QVXClient* proxy = module.getServerProxy();
  proxy->getSQLServerName();

  bool allOk = true;
  std::printf("%-10s %-8s %-9s %-16s %-16s %-12s %s\n", "file", "stored", "seconds", "resting RSS", "peak RSS",
              "peak / file", "peak above resting");
  for (const int megabytes : sizes) {
    const QString path = dir.filePath(QString("upload-%1.bin").arg(megabytes));
    const std::string md5 = writeFile(path, megabytes);
    auto file = std::make_unique<QFile>(path);
    if (md5.empty() || !file->open(QIODevice::ReadOnly)) return 1;
    const long restingKb = statusKb("VmRSS");
    resetPeak();
    const auto t0 = Clock::now();
    bool stored = false;
    auto* wrapper = new streamWrapper::StreamWrapper(file.release());  // the proxy's from here, as in the cache
    try {
      stored = proxy->uploadFileToStorage("upload-" + std::to_string(megabytes) + ".bin", wrapper, md5);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "upload failed: %s\n", e.what());
    }
    wrapper->freeInnerStream();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const long peakKb = statusKb("VmHWM");
    allOk = allOk && stored;
    std::printf("%4d MB    %-8s %6.2f    %8.1f MB      %8.1f MB      %6.2f x     %.1f MB\n", megabytes,
                stored ? "yes" : "FAILED", seconds, restingKb / 1024.0, peakKb / 1024.0, peakKb / 1024.0 / megabytes,
                (peakKb - restingKb) / 1024.0);
    QFile::remove(path);
    std::fflush(stdout);
  }
  std::printf("aim: peak resident within about twice the file\n");
  server.terminate();
  server.waitForFinished(5000);
  return allOk ? 0 : 1;
}
