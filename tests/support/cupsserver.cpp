#include "support/cupsserver.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/qtext.h"

namespace testsupport {
namespace {

// The address asks for port 0, so the system picks a free one and getsockname reads back which.
// The caller owns the returned descriptor; -1 means failure, with nothing left open.
int boundLoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

bool canConnect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

void writeFile(const QString& path, const std::string& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    throw std::runtime_error("cannot write " + fromQ(path));
}

QString findTool(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin"});
  if (found.isEmpty()) throw std::runtime_error("the CUPS program " + fromQ(name) + " is not installed");
  return found;
}

}  // namespace

RawListener::RawListener() {
  listenFd_ = boundLoopbackSocket(port_);
  if (listenFd_ < 0 || ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("cannot listen on a loopback port");
  thread_ = std::thread([this] { run(); });
}

// The thread notices the flag within one 50 ms poll when idle, or after the connection it is
// reading. The listening socket is closed only after the join, so the thread never polls a closed
// descriptor.
RawListener::~RawListener() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  thread_.join();
  ::close(listenFd_);
}

// Serves one connection at a time; others wait in the listen queue meanwhile.
void RawListener::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    pollfd p{listenFd_, POLLIN, 0};
    // The short timeout is what brings the loop back to look at the stop flag.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::string bytes;
    char buffer[8192];
    // Read to the end, a bounded time at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOutsideWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd c{fd, POLLIN, 0};
      if (::poll(&c, 1, 50) <= 0) continue;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // Zero is the sender's end of data and a negative value an error. Either way, as at the
      // deadline, what has been read so far is kept, so a connection that sent nothing still adds
      // an empty entry and counts as a job.
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(std::move(bytes));
    }
    arrived_.notify_all();
  }
}

std::vector<std::string> RawListener::waitForJobs(size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before sleeping and under the lock, so jobs that arrived before the
  // call count and no wake-up is missed.
  arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return received_.size() >= count; });
  return received_;
}

std::vector<std::string> RawListener::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

CupsServer::CupsServer() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the CUPS server");
  // The scheduler's jobs run as its user, who must reach the spool below this folder.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
  // The free port is found by binding and let go before the scheduler takes it; another
  // program may take it first, so a few tries.
  for (int attempt = 0; attempt < 3; ++attempt)
    if (start()) break;
  // start() leaves the process running only when it succeeded, so the state tells whether one of
  // the tries worked.
  if (cupsd_.state() != QProcess::Running)
    throw std::runtime_error(std::string("the CUPS scheduler did not listen within ") + kOutsideWaitText + ": " +
                             fromQ(QString::fromUtf8(cupsd_.readAllStandardError())));
  // The environment variable reaches the programs started from here on, and cupsSetServer the
  // libcups calls of this process.
  const std::string server = address();
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
}

// One attempt, with a new port and both configuration files rewritten to match it. False means the
// scheduler is not running and another attempt may follow; a missing program or an unwritable file
// throws instead.
bool CupsServer::start() {
  const QString root = dir_.path();
  const int fd = boundLoopbackSocket(port_);
  if (fd < 0) return false;
  ::close(fd);
  for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"}) QDir(root).mkpath(sub);

  std::string user = "lp", group = "lp";
  // Only root can run jobs as another user, so otherwise the scheduler is given the current user
  // and group. An id without a name is written as its number, for example "1000".
  if (::geteuid() != 0) {
    const passwd* pw = ::getpwuid(::geteuid());
    const ::group* g = ::getgrgid(::getegid());
    user = pw ? pw->pw_name : std::to_string(::geteuid());
    group = g ? g->gr_name : std::to_string(::getegid());
  }
  const std::string r = fromQ(root);
  writeFile(root + "/cups-files.conf",
            "ServerRoot " + r + "\nServerBin /usr/lib/cups\nRequestRoot " + r +
                "/spool\nTempDir " + r + "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r +
                "/state\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                "/log/access_log\nPageLog " + r + "/log/page_log\nUser " + user + "\nGroup " +
                group + "\n");
  // Finished jobs are kept without limit and their details left readable, which jobs() relies on.
  // Requests from loopback need no login, so lpadmin and cupsreject run without a password prompt.
  writeFile(root + "/cupsd.conf",
            "Listen 127.0.0.1:" + std::to_string(port_) +
                "\nWebInterface No\nBrowsing Off\nLogLevel warn\nDefaultAuthType None\n"
                "PreserveJobHistory Yes\nMaxJobs 0\n"
                "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                "<Policy default>\n"
                "  JobPrivateAccess all\n  JobPrivateValues none\n"
                "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                "  <Limit All>\n    Order allow,deny\n    Allow 127.0.0.1\n  </Limit>\n"
                "</Policy>\n");

  cupsd_.setProgram(findTool("cupsd"));
  // With -f the scheduler stays in the foreground, so the process held here is the scheduler
  // itself and can be watched and stopped.
  cupsd_.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
  cupsd_.setProcessChannelMode(QProcess::SeparateChannels);
  // Whatever becomes of the test process, its scheduler goes with it.
  cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  cupsd_.start();
  // Started only means launched. The check below wants the port answering and the process alive,
  // because a program that took the port first would answer as well.
  if (!cupsd_.waitForStarted(kOutsideWaitMs)) return false;
  // Until it listens, or it ended (its port was taken meanwhile).
  if (waitUntil([this] { return canConnect(port_) || cupsd_.state() != QProcess::Running; }) &&
      cupsd_.state() == QProcess::Running)
    return true;
  // QProcess does not start again while its program runs, so it must have ended before the next
  // attempt.
  cupsd_.kill();
  cupsd_.waitForFinished(kOutsideWaitMs);
  return false;
}

CupsServer::~CupsServer() {
  if (cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(kOutsideWaitMs)) {
      cupsd_.kill();
      cupsd_.waitForFinished(kOutsideWaitMs);
    }
  }
  ::unsetenv("CUPS_SERVER");
  // A null name puts libcups back on its default server.
  cupsSetServer(nullptr);
}

void CupsServer::runTool(const std::string& program, const QStringList& args) {
  QProcess p;
  p.start(findTool(toQ(program)), args);
  // Also false when the program could not be started.
  if (!p.waitForFinished(kOutsideWaitMs))
    throw std::runtime_error(program + " did not finish within " + kOutsideWaitText);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error(program + " failed: " + fromQ(QString::fromUtf8(p.readAllStandardError())));
}

void CupsServer::addRawQueue(const std::string& name, int devicePort) {
  // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
  // would ask for encryption. The raw model passes the bytes on unfiltered.
  runTool("lpadmin", {"-h", toQ(address()), "-p", toQ(name), "-E", "-v",
                      toQ("socket://127.0.0.1:" + std::to_string(devicePort)), "-m", "raw"});
}

void CupsServer::rejectJobs(const std::string& name) {
  runTool("cupsreject", {"-h", toQ(address()), toQ(name)});
}

void CupsServer::deleteQueue(const std::string& name) {
  runTool("lpadmin", {"-h", toQ(address()), "-x", toQ(name)});
}

std::vector<CupsServer::JobInfo> CupsServer::jobs(const std::string& queue) const {
  std::vector<JobInfo> out;
  http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED,
                              1, kOutsideWaitMs, nullptr);
  // An empty result can therefore mean no connection as well as no jobs.
  if (!http) return out;
  cups_job_t* list = nullptr;
  // The 0 asks for the jobs of all users, not just the current one.
  const int n = cupsGetJobs2(http, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < n; ++i) out.push_back({list[i].id, list[i].title ? list[i].title : ""});
  cupsFreeJobs(n, list);
  httpClose(http);
  return out;
}

}  // namespace testsupport
