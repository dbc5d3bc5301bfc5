#include "platform/rtl/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "support/child.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

using support::slurp;

namespace {

// From now on the system calls nrs fail with err in this process.
bool calls_fail(const std::vector<long>& nrs, int err) {
  std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (std::size_t i = 0; i < nrs.size(); ++i)
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(nrs[i]),
                              static_cast<unsigned char>(nrs.size() - i), 0));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(err)));
  sock_fprog prog{static_cast<unsigned short>(filter.size()), filter.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

class Files : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  support::ScratchDir scratch_{"rtl_files"};
  const fs::path& dir_ = scratch_.dir();
};

TEST_F(Files, WritesReadsAndReplaces) {
  const std::string p = path("a.cfg");
  std::string bytes("x\0y\xFF", 4);
  EXPECT_EQ(rtl::write_file_bytes(p, bytes), "");
  std::string back;
  EXPECT_EQ(rtl::read_file_bytes(p, back), "");
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(rtl::write_file_bytes(p, "short"), "");
  EXPECT_EQ(slurp(p), "short");
  EXPECT_EQ(entries(), 1u);  // no temporary left behind
  const std::string longest = path(std::string(255, 'n'));
  EXPECT_EQ(rtl::write_file_bytes(longest, "x"), "");
  EXPECT_EQ(slurp(longest), "x");
}

TEST_F(Files, ReplacingKeepsTheModeAndTheLink) {
  const std::string real = path("real.cfg");
  ASSERT_EQ(rtl::write_file_bytes(real, "old"), "");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  fs::create_symlink(real, path("link.cfg"));
  EXPECT_EQ(rtl::write_file_bytes(path("link.cfg"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(path("link.cfg")));
  EXPECT_EQ(slurp(real), "new");
  struct stat st;
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Files, FailuresGiveTheClassicTexts) {
  EXPECT_EQ(rtl::write_file_bytes(path("missing/x.cfg"), "a"), "Invalid filename");
  fs::create_directory(path("sub"));
  EXPECT_EQ(rtl::write_file_bytes(path("sub"), "a"), "File access denied");
  EXPECT_EQ(rtl::write_file_bytes("", "a"), "Invalid filename");
  std::string out = "stale";
  EXPECT_EQ(rtl::read_file_bytes(path("none"), out), "File not found");
  EXPECT_EQ(out, "");
  EXPECT_EQ(rtl::read_file_bytes(path("sub"), out), "File access denied");
  EXPECT_EQ(rtl::io_error_text(EIO, true), "I/O error 5");
  EXPECT_EQ(rtl::io_error_text(EROFS, true), "File access denied");
}

TEST_F(Files, AWriteThatFailsHalfwayLeavesThePreviousFileWhole) {
  const std::string p = path("settings.cfg");
  ASSERT_EQ(rtl::write_file_bytes(p, "previous content"), "");
  // A file size limit makes the write fail part way, as a full disk would.
  std::string err;
  {
    support::FileSizeLimit small(8);
    err = rtl::write_file_bytes(p, std::string(100, 'n'));
  }
  EXPECT_EQ(err, "Disk full");
  EXPECT_EQ(slurp(p), "previous content");
  EXPECT_EQ(entries(), 1u);
}

// However a write fails between making its content ready and putting it in, the file of its own
// is gone as the failure is known, before anyone is told of it: no box holds it in the folder.
TEST_F(Files, AFailedWriteLeavesNoFileOfItsOwn) {
  struct Case {
    const char* name;
    std::vector<long> calls;  // fail with err
    int err;
    unsigned long limit;  // file size
    const char* text;
  };
  const Case cases[] = {
      {"disk full", {}, 0, 8, "Disk full"},
      {"rename denied",
       {__NR_rename, __NR_renameat, __NR_renameat2},
       EACCES,
       ULONG_MAX,
       "File access denied"},
      {"sync fails", {__NR_fsync}, EIO, ULONG_MAX, "I/O error 5"},
  };
  const std::string p = path("settings.cfg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(rtl::write_file_bytes(p, "previous content"), "");
    // 0 as expected; 1 another text; 2 + the files of its own still there after the failure.
    const int code = support::run_in_child([&] {
      if (!c.calls.empty() && !calls_fail(c.calls, c.err)) return 99;
      support::FileSizeLimit small(c.limit);
      rtl::FileWrite w(p, std::string(100, 'n'));
      const std::string err = w.error().empty() ? w.commit() : w.error();
      if (err != c.text) return 1;
      return entries() == 1 ? 0 : 1 + static_cast<int>(entries());
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(p), "previous content");
    EXPECT_EQ(entries(), 1u);
  }
}

TEST_F(Files, AFileThatMayNotBeWrittenIsRead) {
  // Root passes every permission check, but not the one of a read-only kernel attribute.
  const char* ro = "/sys/kernel/mm/transparent_hugepage/hpage_pmd_size";
  if (!fs::exists(ro)) GTEST_SKIP() << "no read-only attribute to try";
  const int w = ::open(ro, O_WRONLY | O_CLOEXEC);
  if (w >= 0) ::close(w);
  ASSERT_LT(w, 0) << "the attribute may be written here";
  std::string out;
  EXPECT_EQ(rtl::read_file_bytes(ro, out), "");
  EXPECT_FALSE(out.empty());
}

// Pipes, devices and folders are refused at once: neither a read nor a write waits for a peer.
TEST_F(Files, AnythingButARegularFileIsRefusedWithoutWaiting) {
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // A writer that never writes: a read would wait for it for ever.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const std::string lonely = path("lonely");  // nobody at either end: a write would wait
  ASSERT_EQ(::mkfifo(lonely.c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", path("zero"));
  fs::create_directory(path("sub"));
  for (const std::string& p : {fifo, lonely, path("zero"), std::string("/dev/null"), path("sub")}) {
    SCOPED_TRACE(p);
    const int code = support::run_in_child([&] {
      std::string out = "stale";
      const bool read_refused = rtl::read_file_bytes(p, out) == "File access denied" && out.empty();
      const bool write_refused = rtl::write_file_bytes(p, "x") == "File access denied";
      return read_refused && write_refused ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
  }
  ::close(writer);
  EXPECT_TRUE(fs::is_fifo(lonely));
  EXPECT_EQ(entries(), 4u);  // no temporary left behind
}

TEST_F(Files, AReadStopsOneByteAfterTheLimit) {
  const std::string p = path("big");
  ASSERT_EQ(rtl::write_file_bytes(p, "0123456789"), "");
  std::string out;
  EXPECT_EQ(rtl::read_file_bytes(p, out, 4), "");
  EXPECT_EQ(out, "01234");
  EXPECT_EQ(rtl::read_file_bytes(p, out, 10), "");
  EXPECT_EQ(out, "0123456789");
  // A sparse file of 64 GiB is not read whole.
  const std::string huge = path("huge");
  const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 36), 0);
  ::close(fd);
  EXPECT_EQ(rtl::read_file_bytes(huge, out, 100), "");
  EXPECT_EQ(out.size(), 101u);
}

// A folder that takes no new files, holding a file the user may write: the file is overwritten in
// place. As root the folder's permissions do not hold, so the write runs in a child as "nobody".
class FilesInAClosedFolder : public Files {
 protected:
  const std::string p = path("settings.cfg");
  void SetUp() override {
    ASSERT_EQ(rtl::write_file_bytes(p, "previous content"), "");
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
      ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);  // owned by root: nobody may not create files
    } else {
      ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    }
  }
  void TearDown() override { ::chmod(dir_.c_str(), 0755); }
  // The write's failure text, "?" for another or when the child did not end; files may grow to
  // limit bytes. Without fallocate, the file system has none, as some network and FUSE ones.
  std::string write_as_nobody(const std::string& bytes, unsigned long limit,
                              bool with_fallocate = true) {
    const int code = support::run_in_child(
        [&] {
          if (!with_fallocate && !fallocate_unsupported()) return 3;
          support::FileSizeLimit small(limit);
          const std::string err = rtl::write_file_bytes(p, bytes);
          return err.empty() ? 0 : err == "Disk full" ? 1 : 2;
        },
        true);
    return code == 0 ? "" : code == 1 ? "Disk full" : "?";
  }
  // From now on fallocate fails in this process as where a file system does not have it.
  static bool fallocate_unsupported() { return calls_fail({__NR_fallocate}, EOPNOTSUPP); }
  static constexpr uid_t nobody = 65534;
};

TEST_F(FilesInAClosedFolder, AWritableFileIsOverwrittenInPlace) {
  EXPECT_EQ(write_as_nobody("new content, longer", 1 << 20), "");
  EXPECT_EQ(slurp(p), "new content, longer");
  EXPECT_EQ(write_as_nobody("short", 1 << 20), "");
  EXPECT_EQ(slurp(p), "short");
  EXPECT_EQ(entries(), 1u);
}

// The disk fills before the new content is in: the new length is reserved before anything is
// overwritten, so the previous content stays, byte for byte, and no longer.
TEST_F(FilesInAClosedFolder, AWriteThatFindsNoSpaceLeavesThePreviousFileWhole) {
  EXPECT_EQ(write_as_nobody(std::string(100, 'n'), 24), "Disk full");
  EXPECT_EQ(slurp(p), "previous content");
  EXPECT_EQ(entries(), 1u);
}

// A file-size limit below the new length fails the write before any old byte is written over,
// also where the previous file already is longer than the limit: the limit holds for every
// byte written past it, and the previous content stays, byte for byte and no longer.
TEST_F(FilesInAClosedFolder, AFileSizeLimitLeavesThePreviousFileWhole) {
  struct Case {
    const char* name;
    std::size_t size;
    unsigned long limit;
  };
  const Case cases[] = {{"longer than the file and the limit", 100, 24},
                        {"shorter than the file, longer than the limit", 12, 8},
                        {"as long as the file, longer than the limit", 16, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool with_fallocate : {true, false}) {
      SCOPED_TRACE(with_fallocate ? "fallocate" : "no fallocate");
      ASSERT_EQ(rtl::write_file_bytes(p, "previous content"), "");
      EXPECT_EQ(write_as_nobody(std::string(c.size, 'n'), c.limit, with_fallocate), "Disk full");
      EXPECT_EQ(slurp(p), "previous content");
      EXPECT_EQ(entries(), 1u);
    }
  }
}

// Where the file system has no fallocate, the new length is still reserved before the previous
// content is written over: by writing it, and making sure it is on the disk.
TEST_F(FilesInAClosedFolder, AFileSystemWithoutFallocateStillHasTheLengthReserved) {
  EXPECT_EQ(write_as_nobody("short", 1 << 20, false), "");
  EXPECT_EQ(slurp(p), "short");
  EXPECT_EQ(write_as_nobody("new content, longer", 1 << 20, false), "");
  EXPECT_EQ(slurp(p), "new content, longer");
  EXPECT_EQ(write_as_nobody(std::string(100, 'n'), 24, false), "Disk full");
  EXPECT_EQ(slurp(p), "new content, longer");
  EXPECT_EQ(entries(), 1u);
}

// Made ready and then not put in, as an export is when the configuration beside it cannot be
// written: the length reserved for it goes again, and the previous file is as it was.
TEST_F(FilesInAClosedFolder, AWriteNotPutInLeavesThePreviousFileWhole) {
  for (const bool with_fallocate : {true, false}) {
    SCOPED_TRACE(with_fallocate ? "fallocate" : "no fallocate");
    const int code = support::run_in_child(
        [&] {
          if (!with_fallocate && !fallocate_unsupported()) return 2;
          rtl::FileWrite w(p, std::string(100, 'n'));
          return w.error().empty() ? 0 : 1;
        },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(p), "previous content");
    EXPECT_EQ(entries(), 1u);
  }
}

// Made ready over the file in place, the new content has its space reserved past the file's end:
// until it goes in, others see the previous file, its length included, also where the file
// system has no fallocate.
TEST_F(FilesInAClosedFolder, TheReservedLengthIsNotSeenBeforeTheContentGoesIn) {
  for (const bool with_fallocate : {true, false}) {
    SCOPED_TRACE(with_fallocate ? "fallocate" : "no fallocate");
    // The length seen while the content is ready (16 as before), 200 + a failed step otherwise.
    const int code = support::run_in_child(
        [&] {
          if (!with_fallocate && !fallocate_unsupported()) return 200;
          rtl::FileWrite w(p, std::string(100, 'n'));
          struct stat st;
          if (!w.error().empty() || ::stat(p.c_str(), &st) != 0) return 201;
          if (slurp(p).substr(0, 16) != "previous content") return 202;
          const int seen = static_cast<int>(st.st_size);
          return w.commit().empty() ? seen : 203;
        },
        true);
    EXPECT_EQ(code, 16);
    EXPECT_EQ(slurp(p), std::string(100, 'n'));
    EXPECT_EQ(entries(), 1u);
    ASSERT_EQ(rtl::write_file_bytes(p, "previous content"), "");
  }
}

// Another user may plant links wherever he may create files: one that is followed would have the
// program write, with its rights, whatever file the link names. Only links of the user running the
// program or of root are followed, in any folder; lchown needs root.
class FilesOfOthers : public Files {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);  // as /tmp
    ASSERT_EQ(rtl::write_file_bytes(secret, "root only"), "");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    fs::create_directory(path("real"));
  }
  void link(const std::string& target, const std::string& name, uid_t owner) {
    fs::create_symlink(target, path(name));
    ASSERT_EQ(::lchown(path(name).c_str(), owner, owner), 0);
  }
  const std::string secret = path("secret");
  static constexpr uid_t other = 1234, nobody = 65534;
};

TEST_F(FilesOfOthers, ALinkOfAnotherUserIsRefused) {
  link("secret", "a.csv", other);
  link(secret, "abs.csv", other);
  link(path("real"), "sub", other);
  link("theirs", "mine", 0);  // root's link to another user's link
  link("secret", "theirs", other);
  for (const char* name : {"a.csv", "abs.csv", "sub/a.cfq", "mine"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(rtl::write_file_bytes(path(name), "export"), "File access denied");
    const int fd = rtl::open_to_write(path(name), O_WRONLY | O_APPEND | O_CREAT);
    EXPECT_LT(fd, 0);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(slurp(secret), "root only");
  EXPECT_TRUE(fs::is_symlink(path("a.csv")));
  EXPECT_FALSE(fs::exists(path("real/a.cfq")));
}

TEST_F(FilesOfOthers, LinksOfTheUserAndOfRootAreFollowed) {
  const std::string mine = path("real/mine.cfg");
  ASSERT_EQ(rtl::write_file_bytes(mine, "old"), "");
  ASSERT_EQ(::chown(mine.c_str(), nobody, nobody), 0);
  link(mine, "nobody.cfg", nobody);
  link("nobody.cfg", "root.cfg", 0);
  link("real", "sub", nobody);
  const int code = support::run_in_child(
      [&] {
        for (const char* name : {"nobody.cfg", "root.cfg", "sub/mine.cfg"})
          if (!rtl::write_file_bytes(path(name), name).empty()) return 1;
        return 0;
      },
      true);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(mine), "sub/mine.cfg");
  EXPECT_TRUE(fs::is_symlink(path("nobody.cfg")));
  EXPECT_TRUE(fs::is_symlink(path("root.cfg")));
}

// Root saving a user's file hands it back as it was: the same owner, group and mode. A user who
// may write another's file but not give a file away has it written over in place.
TEST_F(FilesOfOthers, AReplacedFileKeepsItsOwnerGroupAndMode) {
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool as_nobody;
  };
  ASSERT_EQ(::chmod(path("real").c_str(), 0777), 0);
  const Case cases[] = {{"user's file, root saves", other, 2345, 0640, false},
                        {"user's set-id file, root saves", other, 2345, 06750, false},
                        {"group's file, nobody saves", other, nobody, 0664, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = path("real/settings.cfg");
    ASSERT_EQ(rtl::write_file_bytes(p, "old"), "");
    ASSERT_EQ(::chown(p.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(p.c_str(), c.mode), 0);
    const int code = support::run_in_child(
        [&] { return rtl::write_file_bytes(p, "new").empty() ? 0 : 1; }, c.as_nobody);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(p), "new");
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.group);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), {}), 1);
    fs::remove(p);
  }
}

// Another user may open the file of its own as soon as it is made and read through that later
// what goes into it. Replacing a file only its owner may read, the file of its own is his alone
// from the start: here its mode is kept from being set and the file from going, to see it.
TEST_F(FilesOfOthers, TheFileOfItsOwnIsNeverOpenToOthersBeforeItHasTheModeOfTheFile) {
  ASSERT_EQ(::chmod(path("real").c_str(), 0777), 0);
  const std::string p = path("real/settings.cfg");
  ASSERT_EQ(rtl::write_file_bytes(p, "old"), "");
  ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
  const int code = support::run_in_child(
      [&] {
        ::umask(0);
        if (!calls_fail({__NR_fchmod, __NR_unlink, __NR_unlinkat}, EPERM)) return 2;
        return rtl::write_file_bytes(p, "new").empty() ? 0 : 1;
      },
      true);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(p), "new");
  for (const auto& e : fs::directory_iterator(path("real"))) {
    if (e.path() == p) continue;
    struct stat st;
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << e.path();
  }
}

// Two names of one file that the user may write but not give away, so both writes go over it in
// place. When another program puts a file of its own under the export's name after the writes
// were made ready, the export still writes into the file it opened, the configuration just put
// in: goes_over tells that, and the configuration stays.
TEST_F(FilesOfOthers, AWriteInPlaceGoesOverTheFileItOpenedWhateverItsNameNowNames) {
  ASSERT_EQ(::chmod(path("real").c_str(), 0777), 0);
  const std::string cfq = path("real/unit7.cfq"), csv = path("real/unit7.csv");
  ASSERT_EQ(rtl::write_file_bytes(cfq, "old"), "");
  ASSERT_EQ(::chown(cfq.c_str(), other, other), 0);
  ASSERT_EQ(::chmod(cfq.c_str(), 0666), 0);
  fs::create_hard_link(cfq, csv);
  // 0 when the export is told to go over the configuration, 1 when not, 2 + a failed step.
  const int code = support::run_in_child(
      [&] {
        rtl::FileWrite export_file(csv, "export");
        rtl::FileWrite config(cfq, "config");
        if (!export_file.error().empty() || !config.error().empty()) return 2;
        if (rtl::write_file_bytes(path("real/theirs"), "their list") != "") return 3;
        if (::rename(path("real/theirs").c_str(), csv.c_str()) != 0) return 4;
        if (!config.commit().empty()) return 5;
        if (export_file.goes_over(config)) return 0;
        return export_file.commit().empty() ? 1 : 6;
      },
      true);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(cfq), "config");
  EXPECT_EQ(slurp(csv), "their list");
}

// Access control lists as the kernel keeps them in system.posix_acl_access and _default: a
// version, then entries of tag, permissions and id, in the order of their tags and ids.
struct AclEntry {
  std::uint16_t tag, perm;
  std::uint32_t id;
};
enum : std::uint16_t { user_obj = 1, user = 2, group_obj = 4, mask = 0x10, other = 0x20 };
constexpr std::uint32_t no_id = 0xFFFFFFFF;
constexpr uid_t daemon_uid = 1;

std::string acl_bytes(std::initializer_list<AclEntry> entries) {
  std::string b;
  const auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  put(2, 4);
  for (const AclEntry& e : entries) {
    put(e.tag, 2);
    put(e.perm, 2);
    put(e.id, 4);
  }
  return b;
}

// As getfacl lists it, "user:1:rw-,group::r--,...", to read in a failure; "none" without one.
std::string acl_text(const std::string& b) {
  if (b.empty()) return "none";
  std::string s;
  const auto get = [&b](std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
  };
  for (std::size_t at = 4; at + 8 <= b.size(); at += 8) {
    const std::uint32_t tag = get(at, 2), perm = get(at + 2, 2), id = get(at + 4, 4);
    const char* kind = tag <= user    ? "user"
                       : tag == mask  ? "mask"
                       : tag == other ? "other"
                                      : "group";
    s += std::string(s.empty() ? "" : ",") + kind + ":" + (id == no_id ? "" : std::to_string(id)) +
         ":" + (perm & 4 ? "r" : "-") + (perm & 2 ? "w" : "-") + (perm & 1 ? "x" : "-");
  }
  return s;
}

// The value of the extended attribute, empty when the file has none of that name.
std::string xattr(const std::string& path, const char* name) {
  char buf[4096];
  const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// user::rw-, user:daemon:rw-, group::r--, mask::rw-, other::r--: the group's own rights are
// read only, the mask (which a mode shows in its group bits) lets daemon write.
const std::string daemon_may_write = acl_bytes({{user_obj, 6, no_id},
                                                {user, 6, daemon_uid},
                                                {group_obj, 4, no_id},
                                                {mask, 6, no_id},
                                                {other, 4, no_id}});

// Files whose access is given by a list beyond the mode, and extended attributes of the user's
// own; the test folder's file system must keep them.
class FilesWithAcl : public Files {
 protected:
  void SetUp() override {
    const std::string probe = path("probe");
    ASSERT_EQ(rtl::write_file_bytes(probe, ""), "");
    for (const auto& [name, value] : {std::pair{"system.posix_acl_access", daemon_may_write},
                                      std::pair{"user.origin", std::string("probe")}}) {
      if (::setxattr(probe.c_str(), name, value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "the file system of " << dir_ << " does not keep " << name << ": "
                     << std::strerror(errno);
    }
    fs::remove(probe);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    fs::create_directory(path("shared"));
    ASSERT_EQ(::chmod(path("shared").c_str(), 0777), 0);
  }
  std::size_t shared_entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path("shared")), {}));
  }
  static constexpr uid_t nobody = 65534;
};

// Saved again by its owner, the file keeps its list and its attributes: daemon may still write,
// the group still only read, and the mode still shows the mask in its group bits.
TEST_F(FilesWithAcl, AReplacedFileKeepsItsAclAndExtendedAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of nobody needs root to make";
  struct Case {
    const char* name;
    uid_t owner;
    bool as_nobody;
  };
  const Case cases[] = {{"root's file, root saves", 0, false},
                        {"nobody's file, nobody saves", nobody, true}};
  const std::string p = path("shared/settings.cfg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(rtl::write_file_bytes(p, "old"), "");
    ASSERT_EQ(::chown(p.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
    ASSERT_EQ(::setxattr(p.c_str(), "system.posix_acl_access", daemon_may_write.data(),
                         daemon_may_write.size(), 0),
              0);
    ASSERT_EQ(::setxattr(p.c_str(), "user.origin", "unit 7", 6, 0), 0);
    const int code = support::run_in_child(
        [&] { return rtl::write_file_bytes(p, "new").empty() ? 0 : 1; }, c.as_nobody);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(p), "new");
    EXPECT_EQ(acl_text(xattr(p, "system.posix_acl_access")), acl_text(daemon_may_write));
    EXPECT_EQ(xattr(p, "user.origin"), "unit 7");
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(shared_entries(), 1u);
    fs::remove(p);
  }
}

// A new file takes the default list of its folder; a file that had no list of its own keeps
// having none when it is replaced there, and its mode.
TEST_F(FilesWithAcl, AFileWithoutAclTakesNoneFromItsFolder) {
  const std::string p = path("shared/settings.cfg");
  ASSERT_EQ(rtl::write_file_bytes(p, "old"), "");
  ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
  const std::string inherited = acl_bytes({{user_obj, 7, no_id},
                                           {user, 7, daemon_uid},
                                           {group_obj, 5, no_id},
                                           {mask, 7, no_id},
                                           {other, 5, no_id}});
  ASSERT_EQ(::setxattr(path("shared").c_str(), "system.posix_acl_default", inherited.data(),
                       inherited.size(), 0),
            0);
  EXPECT_EQ(rtl::write_file_bytes(p, "new"), "");
  EXPECT_EQ(slurp(p), "new");
  EXPECT_EQ(acl_text(xattr(p, "system.posix_acl_access")), "none");
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(shared_entries(), 1u);
}

}  // namespace
