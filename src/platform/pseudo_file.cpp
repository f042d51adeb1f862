#include "platform/pseudo_file.h"

#include <sys/vfs.h>

#include <cstdint>

namespace platform {

namespace {

// The kernel's own file systems whose files are made up when read, by
// their magic numbers (linux/magic.h). File systems that keep what was
// written to them (tmpfs, ramfs, FUSE, network ones) are not among them.
bool MadeUp(const struct statfs& fs) {
  switch (static_cast<uint32_t>(fs.f_type)) {
    case 0x9fa0u:      // proc
    case 0x62656572u:  // sysfs
    case 0x64626720u:  // debugfs
    case 0x74726163u:  // tracefs
    case 0x73636673u:  // securityfs
    case 0xf97cff8cu:  // selinuxfs
    case 0x43415d53u:  // smackfs
    case 0x27e0ebu:    // cgroup
    case 0x63677270u:  // cgroup2
    case 0x62656570u:  // configfs
    case 0x6165676cu:  // pstore
    case 0xde5e81e4u:  // efivarfs
    case 0xcafe4a11u:  // bpf
    case 0x42494e4du:  // binfmt_misc
    case 0x65735543u:  // fusectl
    case 0x6e736673u:  // nsfs
    case 0x09041934u:  // anonymous inodes
    case 0x958458f6u:  // hugetlbfs: mapped, never read
      return true;
    default:
      return false;
  }
}

}  // namespace

bool OnPseudoFileSystem(int fd) {
  struct statfs fs;
  return fstatfs(fd, &fs) == 0 && MadeUp(fs);
}

bool OnPseudoFileSystem(const std::string& path) {
  struct statfs fs;
  return statfs(path.c_str(), &fs) == 0 && MadeUp(fs);
}

}  // namespace platform
