#include "print_server.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace print_server {

namespace fs = std::filesystem;

namespace {

void pause_ms(long ms) {
  const timespec step{ms / 1000, (ms % 1000) * 1'000'000};
  ::nanosleep(&step, nullptr);
}

// Whether something takes connections on the local socket at path.
bool takes_connections(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  path.copy(addr.sun_path, sizeof addr.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

constexpr const char* generic_pdf = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

}  // namespace

PrintServer::PrintServer() {
  const fs::path d = dir_.dir();
  // The scheduler runs its filters as its own user, who must reach the driver and the spool.
  fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec);
  for (const char* sub : {"root", "spool", "cache", "state", "log", "home", "out"})
    fs::create_directory(d / sub);
  const std::string socket = (d / "cups.sock").string();
  std::ofstream(d / "root/cupsd.conf") << "Listen " << socket << "\n"
                                       << "LogLevel info\n"
                                          "Browsing No\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n"
                                          "<Policy default>\n  <Limit All>\n"
                                          "    Order deny,allow\n  </Limit>\n</Policy>\n";
  // No TempDir: the scheduler makes its own in the spool, with the rights its filters need.
  std::ofstream(d / "root/cups-files.conf")
      << "ServerRoot " << (d / "root").string() << "\n"
      << "RequestRoot " << (d / "spool").string() << "\n"
      << "CacheDir " << (d / "cache").string() << "\n"
      << "StateDir " << (d / "state").string() << "\n"
      << "Printcap " << (d / "state/printcap").string() << "\n"
      << "ErrorLog " << (d / "log/error_log").string() << "\n"
      << "AccessLog " << (d / "log/access_log").string() << "\n"
      << "PageLog " << (d / "log/page_log").string() << "\n"
      << "FileDevice Yes\n";
  setenv("CUPS_SERVER", socket.c_str(), 1);
  setenv("CUPS_SERVERROOT", (d / "root").c_str(), 1);
  setenv("HOME", (d / "home").c_str(), 1);
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  // A server name libcups read before is forgotten; the next call reads the one above.
  cupsSetServer(nullptr);

  const std::string out = (d / "log/commands").string();
  const std::string conf = (d / "root/cupsd.conf").string();
  const std::string files = (d / "root/cups-files.conf").string();
  const pid_t test = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // A test that dies without its destructor (a crash, the kill of a time-out) ends its
    // scheduler too, rather than leave it running for good.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != test) ::_exit(127);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid_ < 0) return;
  // The scheduler reads its configuration, then listens; it takes a fraction of a second.
  for (int waited = 0; waited < 20000; waited += 20) {
    if (takes_connections(socket)) {
      up_ = true;
      return;
    }
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    pause_ms(20);
  }
}

PrintServer::~PrintServer() {
  cupsSetServer(nullptr);
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  for (int waited = 0; waited < 10000; waited += 20) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    pause_ms(20);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool PrintServer::add_queue(const std::string& queue, const std::string& paper) {
  return run("lpadmin -p " + queue + " -E -v file:" + pdf(queue) + " -P " + generic_pdf +
             " -o PageSize=" + paper);
}

std::string PrintServer::pdf(const std::string& queue) const {
  return (dir_.dir() / "out" / (queue + ".pdf")).string();
}

bool PrintServer::run(const std::string& command) {
  const std::string out = (dir_.dir() / "log/commands").string();
  std::ofstream(out, std::ios::app) << "$ " << command << "\n";
  // The administration commands live in /usr/sbin, which a test's PATH may lack.
  const std::string line = "PATH=/usr/sbin:/usr/bin:$PATH " + command + " >>" + out + " 2>&1";
  return std::system(line.c_str()) == 0;
}

std::vector<Job> PrintServer::jobs(const std::string& queue) const {
  cups_job_t* list = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> out;
  for (int i = 0; i < n; ++i) out.push_back({list[i].id, list[i].state});
  cupsFreeJobs(n, list);
  std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
  return out;
}

std::string PrintServer::document(int job) const {
  // The scheduler keeps the first file of job 12 as d00012-001 of its spool.
  char name[32];
  std::snprintf(name, sizeof name, "d%05d-001", job);
  return (dir_.dir() / "spool" / name).string();
}

bool PrintServer::wait_idle(const std::string& queue, int limit_ms) const {
  for (int waited = 0;; waited += 50) {
    bool busy = false;
    for (const Job& j : jobs(queue)) busy = busy || j.state <= IPP_JSTATE_PROCESSING;
    if (!busy) return true;
    if (waited >= limit_ms) return false;
    pause_ms(50);
  }
}

std::string PrintServer::log() const {
  return support::slurp(dir_.dir() / "log/commands") + support::slurp(dir_.dir() / "log/error_log");
}

}  // namespace print_server
