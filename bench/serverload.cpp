// The application server under load, as a separate process on a loopback port: its peak
// resident memory while it takes a 40 MB upload, then eight at once, as a ratio to the file's
// size; its resident memory after them; and the time of a normal call while 200 connections
// trickle their headers. A plain program: bench_serverload [megabytes]
#include <httplib.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/benchsupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/<pid>/status in kilobytes ("VmRSS", "VmHWM").
long statusKb(qint64 pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(std::string(field) + ":", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// Starts a new peak from the present resident size.
void resetPeak(qint64 pid) {
  std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

std::string uploadBody(const std::string& name, const QByteArray& bytes) {
  const std::string md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
  return R"({"params":[")" + name + R"(",")" + bytes.toBase64().toStdString() + R"(",")" + md5 + R"("]})";
}

bool post(int port, const std::string& method, const std::string& body, std::string* answer = nullptr) {
  httplib::Client c("127.0.0.1", port);
  c.set_tcp_nodelay(true);
  c.set_read_timeout(120, 0);
  c.set_write_timeout(120, 0);
  auto res = c.Post("/datasnap/rest/TServerModule_QVX/" + method, body, "application/json");
  if (answer && res) *answer = res->body;
  return res && res->status == 200;
}

}  // namespace

int main(int argc, char** argv) {
  const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  QTemporaryDir dir;
  QProcess server;
  const int port = bench::startServer(server, QStringLiteral(QUENLOW_SERVER_PROGRAM), dir.path());
  if (port == 0) return 1;
  const qint64 pid = server.processId();
  post(port, "getSQLServerName", R"({"params":[]})");
  const long restingKb = statusKb(pid, "VmRSS");
  const double fileMb = megabytes;

  QByteArray bytes(static_cast<qsizetype>(megabytes) << 20, Qt::Uninitialized);
  QRandomGenerator gen(15);
  for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
    const quint32 v = gen.generate();
    std::memcpy(bytes.data() + i, &v, 4);
  }

  // One upload.
  resetPeak(pid);
  const std::string body = uploadBody("one.bin", bytes);
  auto t0 = Clock::now();
  const bool oneOk = post(port, "uploadFileToStorage", body);
  const double oneSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const long onePeakKb = statusKb(pid, "VmHWM");

  // Eight at once.
  resetPeak(pid);
  std::vector<std::string> bodies;
  for (int i = 0; i < 8; ++i) bodies.push_back(uploadBody("eight" + std::to_string(i) + ".bin", bytes));
  std::atomic<int> eightOk{0};
  t0 = Clock::now();
  {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&, i] { eightOk += post(port, "uploadFileToStorage", bodies[static_cast<std::size_t>(i)]); });
    for (auto& t : threads) t.join();
  }
  const double eightSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const long eightPeakKb = statusKb(pid, "VmHWM");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long afterKb = statusKb(pid, "VmRSS");
  bodies.clear();

  // A normal call beside 200 connections that trickle their headers, each from its own address.
  std::vector<int> trickling;
  for (int i = 0; i < 200; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl((127u << 24) | (5u << 16) | static_cast<unsigned>(i + 1));
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
      const std::string head = "POST /datasnap/rest/TServerModule_QVX/getSQLServerName HTTP/1.1\r\nHost: x\r\n";
      ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    }
    trickling.push_back(fd);
  }
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int line = 0; !stop; ++line) {
      const std::string h = "X-Line-" + std::to_string(line) + ": 1\r\n";
      for (int fd : trickling) ::send(fd, h.data(), h.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  std::vector<double> callMs;
  int callsOk = 0;
  for (int i = 0; i < 20; ++i) {
    t0 = Clock::now();
    std::string answer;
    callsOk += post(port, "getSQLServerName", R"({"params":[]})", &answer);
    callMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stop = true;
  trickle.join();
  for (int fd : trickling) ::close(fd);
  std::sort(callMs.begin(), callMs.end());

  std::printf("file size                         %d MB (request body %.1f MB in Base64)\n", megabytes,
              static_cast<double>(body.size()) / (1 << 20));
  std::printf("resting resident                  %.1f MB\n", restingKb / 1024.0);
  std::printf("one upload        %s  %5.2f s   peak resident %.1f MB = %.2f x the file\n", oneOk ? "ok" : "FAILED",
              oneSeconds, onePeakKb / 1024.0, onePeakKb / 1024.0 / fileMb);
  std::printf("eight at once     %d/8 %5.2f s   peak resident %.1f MB = %.2f x one file (%.2f x all eight)\n",
              eightOk.load(), eightSeconds, eightPeakKb / 1024.0, eightPeakKb / 1024.0 / fileMb,
              eightPeakKb / 1024.0 / (8 * fileMb));
  std::printf("resident after the uploads        %.1f MB\n", afterKb / 1024.0);
  std::printf("normal call beside 200 trickling  %d/20 answered, median %.1f ms, slowest %.1f ms\n", callsOk,
              callMs[callMs.size() / 2], callMs.back());
  server.terminate();
  server.waitForFinished(5000);
  return oneOk && eightOk == 8 && callsOk == 20 ? 0 : 1;
}
