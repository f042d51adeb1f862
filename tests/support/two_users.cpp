/*
 * Builds a temporary tree with a private and a shared folder under different owners, and runs a
 * function under another user id. A test asks WhyNot first, because the constructor and the
 * planting methods hand files to other ids, which takes root. AsVictim changes ids only in a
 * forked child, so the parent keeps root for the next call and for the destructor, which removes
 * the tree whoever owns its files.
 */
#include "support/two_users.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vytest {

namespace fs = std::filesystem;

std::string TwoUsers::WhyNot() {
  if (geteuid() != 0) return "needs root to act as two users; run the tests as root to include these";
  return "";
}

TwoUsers::TwoUsers(uid_t sharedOwner, mode_t sharedMode) {
  std::string tmpl = (fs::temp_directory_path() / "vy-two-users-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
  base_ = tmpl;
  // mkdtemp makes the folder 0700; without this the other user ids could not pass through it to
  // `home_` or `shared_`.
  chmod(base_.c_str(), 0755);
  home_ = base_ + "/victim";
  shared_ = base_ + "/shared";
  mkdir(home_.c_str(), 0700);
  if (chown(home_.c_str(), kVictim, kVictim) != 0) throw std::runtime_error("chown home");
  mkdir(shared_.c_str(), 0755);
  if (chown(shared_.c_str(), sharedOwner, sharedOwner) != 0) throw std::runtime_error("chown shared");
  // mkdir's mode is cut by the umask, so the exact mode, sticky bit included, is set separately.
  chmod(shared_.c_str(), sharedMode);
}

TwoUsers::~TwoUsers() {
  std::error_code ec;
  fs::remove_all(base_, ec);
}

std::string TwoUsers::VictimFile(const std::string& name, const std::string& text, mode_t mode) {
  const std::string path = home_ + "/" + name;
  // The temporary stream closes at the end of this statement, so the text is written out before
  // owner and mode change.
  std::ofstream(path, std::ios::binary) << text;
  if (chown(path.c_str(), kVictim, kVictim) != 0) throw std::runtime_error("chown victim file");
  chmod(path.c_str(), mode);
  return path;
}

void TwoUsers::PlantLink(const std::string& name, const std::string& target, uid_t owner) {
  const std::string path = shared_ + "/" + name;
  if (symlink(target.c_str(), path.c_str()) != 0) throw std::runtime_error("symlink");
  // lchown changes the link itself; chown would follow it and change the target's owner, or fail
  // if the target does not exist.
  if (lchown(path.c_str(), owner, owner) != 0) throw std::runtime_error("lchown");
}

void TwoUsers::PlantFile(const std::string& name, const std::string& text, mode_t mode, uid_t owner) {
  const std::string path = shared_ + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  if (chown(path.c_str(), owner, owner) != 0) throw std::runtime_error("chown planted file");
  chmod(path.c_str(), mode);
}

// The child works on a copy of the parent's memory: what `work` changes in captured variables is
// lost, and only the low 8 bits of its result come back, so -1 arrives as 255. Results of 250 and
// 251 look the same as a failed change of ids or directory.
int TwoUsers::AsVictim(const std::function<int()>& work, const std::string& dir) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const gid_t groups[] = {kVictimTeam};
    // Groups go first, since a process that has given up root may no longer set them. Real,
    // effective and saved ids all change, which leaves no way back to root.
    if (setgroups(1, groups) != 0 || setresgid(kVictim, kVictim, kVictim) != 0 ||
        setresuid(kVictim, kVictim, kVictim) != 0)
      _exit(250);
    umask(022);
    if (chdir((dir.empty() ? shared_ : dir).c_str()) != 0) _exit(251);
    // Straight out: nothing the parent set up runs again in the child.
    _exit(work() & 0xFF);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace vytest
