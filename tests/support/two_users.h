// Two users on one machine, for the tests of a shared folder: a victim who
// runs the program and an attacker who plants links and files beforehand.
// Needs root (the users are made by changing ids in a child process); a
// test skips itself with a message otherwise.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace vytest {

class TwoUsers {
 public:
  static constexpr uid_t kVictim = 4201;
  static constexpr uid_t kAttacker = 4202;
  // A second group the victim belongs to.
  static constexpr gid_t kVictimTeam = 4301;

  // Without root, why the tests cannot run; empty when they can.
  static std::string WhyNot();

  // A fresh place: `home` (the victim's own folder, 0700) and `shared` (a
  // sticky folder anyone may write to, like /tmp, owned by `sharedOwner`).
  explicit TwoUsers(uid_t sharedOwner = 0, mode_t sharedMode = 01777);
  ~TwoUsers();
  TwoUsers(const TwoUsers&) = delete;
  TwoUsers& operator=(const TwoUsers&) = delete;

  const std::string& home() const { return home_; }
  const std::string& shared() const { return shared_; }

  // A file of the victim's in home, with its text and modes.
  std::string VictimFile(const std::string& name, const std::string& text, mode_t mode = 0600);
  // In shared: a link named `name` pointing at `target`, owned by `owner`.
  void PlantLink(const std::string& name, const std::string& target, uid_t owner = kAttacker);
  // In shared: an ordinary file owned by `owner`.
  void PlantFile(const std::string& name, const std::string& text, mode_t mode = 0666, uid_t owner = kAttacker);

  // Runs `work` as the victim (its groups: its own and kVictimTeam), in
  // `dir` (shared unless told), in a child process; its result, or -1 when
  // the child did not end normally.
  int AsVictim(const std::function<int()>& work, const std::string& dir = "");

 private:
  std::string base_, home_, shared_;
};

// A whole file's bytes; "<missing>" when it cannot be read.
std::string FileText(const std::string& path);

}  // namespace vytest
