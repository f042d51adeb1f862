/*
 * Walks depth first with a stack of its own instead of recursion. WalkFolder checks the top folder
 * and pushes it; Push reads a folder whole and sorts it with NaturalLess; Run takes the next entry
 * of the topmost frame; Visit reports it or, through EnterFolder, pushes another frame, so a
 * subfolder is finished before its parent goes on. The stack therefore holds just the way down to
 * the current folder, which is what the loop check searches.
 */
#include "library/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "library/track_tags.h"
#include "platform/pseudo_file.h"

namespace library {

namespace {

struct Item {
  std::string name;
  unsigned char type;  // d_type
};

using FolderId = std::pair<dev_t, ino_t>;

struct Frame {
  std::string path;
  FolderId id;
  std::vector<Item> items;
  size_t next = 0;
};

std::string Join(const std::string& folder, std::string_view name) {
  std::string p = folder;
  if (p.empty() || p.back() != '/') p += '/';
  p.append(name);
  return p;
}

// The real path of an existing entry, empty when it has none.
std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string r(real);
  std::free(real);
  return r;
}

// The slash after the top's length matters: "/music2/a" begins with "/music" but is not inside it.
// For "/" that test would look one character too far, hence its own case.
bool Inside(const std::string& real, const std::string& top) {
  if (real == top) return true;
  if (top == "/") return true;
  return real.size() > top.size() && real.compare(0, top.size(), top) == 0 && real[top.size()] == '/';
}

class Walker {
 public:
  Walker(WalkVisitor& visitor, std::string root, std::string rootReal)
      : visitor_(visitor), root_(std::move(root)), rootReal_(std::move(rootReal)) {}

  // Fails only for the top folder; any other that cannot be opened is told to the visitor and the
  // walk goes on.
  bool Push(const std::string& path, FolderId id, bool isRoot, int& error) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
      if (isRoot) {
        error = errno;
        return false;
      }
      visitor_.NotFollowed(path, std::string("cannot read the folder: ") + std::strerror(errno));
      return true;
    }
    Frame frame{path, id, {}, 0};
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before the loop and again after each entry stored. Entries read before an error
    // are still visited.
    errno = 0;
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;  // ".", "..", and hidden entries
      frame.items.push_back({e->d_name, e->d_type});
      errno = 0;
    }
    if (errno != 0) visitor_.NotFollowed(path, std::string("the folder could not be read whole: ") + std::strerror(errno));
    // Closed before any subfolder is entered, so one directory is open at a time however deep the
    // walk goes.
    closedir(dir);
    std::sort(frame.items.begin(), frame.items.end(),
              [](const Item& a, const Item& b) { return NaturalLess(a.name, b.name); });
    stack_.push_back(std::move(frame));
    return true;
  }

  void Run() {
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next >= top.items.size()) {
        stack_.pop_back();
        continue;
      }
      // next moves on before the visit, so the walk resumes behind this entry once a subfolder
      // pushed by it is done.
      Item item = std::move(top.items[top.next++]);
      // The folder's path is copied: entering a subfolder moves the stack.
      const std::string folder = top.path;
      Visit(folder, item);
    }
  }

 private:
  const std::string* Ancestor(FolderId id) const {
    for (const Frame& f : stack_)
      if (f.id == id) return &f.path;
    return nullptr;
  }

  void Visit(const std::string& folder, const Item& item) {
    const std::string path = Join(folder, item.name);
    unsigned char type = item.type;
    struct stat st {};
    if (type == DT_UNKNOWN) {
      if (lstat(path.c_str(), &st) != 0) return;
      // DT_FIFO stands here for everything that is not a folder, a file or a link; below, only
      // being none of the three counts.
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
    }
    const bool audio = IsAudioFileName(item.name);
    if (type == DT_REG) {
      if (audio) Take(path, folder, item.name);
      return;
    }
    if (type == DT_DIR) {
      // The entry's type is known, but the loop check needs device and inode.
      if (stat(path.c_str(), &st) != 0) {
        visitor_.NotFollowed(path, std::string("cannot read the folder: ") + std::strerror(errno));
        return;
      }
      EnterFolder(path, {st.st_dev, st.st_ino}, false);
      return;
    }
    if (type != DT_LNK) {
      if (audio) visitor_.FileSkipped(path, "not an ordinary file");
      return;
    }
    // A link: what it leads to decides.
    if (stat(path.c_str(), &st) != 0) {
      // A broken link is told only if its name is a music file's; under another name, only a loop
      // of links is.
      if (audio) visitor_.FileSkipped(path, std::string("cannot read it: ") + std::strerror(errno));
      else if (errno == ELOOP) visitor_.NotFollowed(path, "a loop of links");
      return;
    }
    if (S_ISDIR(st.st_mode)) {
      EnterFolder(path, {st.st_dev, st.st_ino}, true);
      return;
    }
    if (!audio) return;
    if (!S_ISREG(st.st_mode)) {
      visitor_.FileSkipped(path, "not an ordinary file");
      return;
    }
    // A link to a file of the folder itself: the file is read where it is.
    std::string real = RealPath(path);
    if (!real.empty() && Inside(real, rootReal_)) {
      visitor_.NotFollowed(path, "a link to a file of the folder, read where it is");
      return;
    }
    Take(path, folder, item.name);
  }

  // A music file to read, unless the kernel makes it up as it is read (a
  // link to /proc or /sys, a music folder there): its size says nothing and
  // it may never end.
  void Take(const std::string& path, const std::string& folder, const std::string& name) {
    if (platform::OnPseudoFileSystem(path))
      visitor_.FileSkipped(path, "not an ordinary file");
    else
      visitor_.File(path, folder, name);
  }

  // The loop check comes first and covers plain folders too. Folders met without a link skip the
  // other checks.
  void EnterFolder(const std::string& path, FolderId id, bool throughLink) {
    if (const std::string* ancestor = Ancestor(id)) {
      visitor_.NotFollowed(path, "a link back to " + *ancestor + ", a loop");
      return;
    }
    if (throughLink) {
      // Inside the music folder the folder is read where it is; outside, once.
      std::string real = RealPath(path);
      if (!real.empty() && Inside(real, rootReal_)) {
        visitor_.NotFollowed(path, "a link to a folder of the folder, read where it is");
        return;
      }
      // Keyed by device and inode, not by path: if links "a" and "b" lead to one outside folder,
      // "a" is entered and "b" is told as read already through "a".
      auto [it, fresh] = followed_.emplace(id, path);
      if (!fresh) {
        visitor_.NotFollowed(path, "a link to a folder read already through " + it->second);
        return;
      }
    }
    int unused = 0;
    Push(path, id, false, unused);
  }

  WalkVisitor& visitor_;
  std::string root_, rootReal_;
  std::vector<Frame> stack_;
  std::map<FolderId, std::string> followed_;
};

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      size_t ei = si, ej = sj;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      // Without leading zeros the longer run is the larger number, so "2" comes before "10"; equal
      // lengths compare as text. No number is computed, so a run of any length cannot overflow.
      if (ei - si != ej - sj) return ei - si < ej - sj;
      int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
      if (c != 0) return c < 0;
      // Equal values: fewer leading zeros first, then on.
      if (ei - i != ej - j) return ei - i < ej - j;
      i = ei;
      j = ej;
      continue;
    }
    // Compared unsigned, so that bytes of UTF-8 characters come after ASCII even where char is
    // signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // One name is used up: the one with less left comes first, and equal names give false, as
  // std::sort requires.
  return a.size() - i < b.size() - j;
}

std::string FolderName(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  size_t slash = f.find_last_of('/');
  std::string last = slash == std::string::npos ? f : f.substr(slash + 1);
  // These do not name a folder, so the name comes from the real path. For "/" the result is still
  // empty.
  if (last.empty() || last == "." || last == "..") {
    std::string real = RealPath(f.empty() ? "." : f);
    size_t s = real.find_last_of('/');
    last = s == std::string::npos ? real : real.substr(s + 1);
  }
  return last;
}

bool WalkFolder(const std::string& root, WalkVisitor& visitor, int& error) {
  error = 0;
  size_t keep = root.size();
  while (keep > 1 && root[keep - 1] == '/') --keep;
  const std::string top = keep == 0 ? std::string(".") : root.substr(0, keep);
  struct stat st {};
  if (stat(top.c_str(), &st) != 0) {
    error = errno;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = ENOTDIR;
    return false;
  }
  Walker walker(visitor, top, RealPath(top));
  // Pushed directly, so that an error opening it reaches the caller; its id on the stack also lets
  // a link back to the top be seen as a loop.
  if (!walker.Push(top, {st.st_dev, st.st_ino}, true, error)) return false;
  walker.Run();
  return true;
}

}  // namespace library
