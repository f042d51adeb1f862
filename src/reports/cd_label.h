// The printable CD label of one release (.VYL in the CD label directory).
#pragma once
#include <string>

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
}  // namespace catalog

namespace reports {

constexpr int kCdLabelLines = 37;
constexpr int kCdLabelTracks = 19;  // the twentieth track line says there are more

// The label's 37 lines of 48 characters as file bytes, each ended by CR LF.
std::string CdLabelText(const catalog::ArtistRec& artist, const catalog::ReleaseRec& release,
                        bool withTimes, const std::string& dateText);

// The name as it comes back from the prompt with trailing blanks dropped
// ("lbl " is LBL), unless nothing but blanks would be left: the single blank
// the prompt proposes is kept as typed.
std::string CdLabelBaseName(const std::string& typed);

// Writes the bytes to dosPath safely; 0 or the DOS error code. On a failure
// no part of a label is left behind and an older file stays as it was.
int WriteCdLabelFile(const std::string& dosPath, const std::string& bytes);

}  // namespace reports
