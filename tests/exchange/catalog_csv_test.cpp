// The catalog as CSV and back, and the import of a record collection export,
// on bytes: no screen is drawn.
#include "exchange/catalog_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_file.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "platform/utf8.h"
#include "support/screen_test.h"

using catalog::ArtistRec;
using catalog::CsvEnd;
using catalog::CsvShape;
using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

std::string ReadPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
std::string ReadFileBytes(const std::string& name) { return ReadPath(vytest::DataPath(name)); }

catalog::CsvNames DefaultNames() {
  catalog::CsvNames n;
  n.styles = {"Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock", "Rap", "Soul",
              "Alternative", "Classical", "Soundtrack", "Country", "Jazz"};
  n.media = {"CD", "Cassette", "Record", "Video", "45"};
  return n;
}

// Every field of every record, one line each: two catalogs are the same when
// their descriptions are.
std::string Describe(const ArtistRec* a) {
  std::string out;
  for (; a; a = a->next) {
    out += "A[" + a->name.str() + "] " + std::to_string(a->styleIndex) + "\n";
    for (const ReleaseRec* r = a->firstRelease; r; r = r->next) {
      out += " R[" + r->title.str() + "] " + std::to_string(r->year) + " m" + std::to_string(r->mediaIndex) + " t" +
             std::to_string(r->typeIndex) + " q" + std::to_string(r->qualityIndex) + " [" + r->producer.str() +
             "][" + r->company.str() + "][" + r->catalogNumber.str() + "]\n";
      for (const SongRec* s = r->firstSong; s; s = s->next)
        out += "  S[" + s->track.str() + "][" + s->title.str() + "][" + s->writer.str() + "] " +
               std::to_string(s->minutes) + ":" + std::to_string(s->seconds) + "\n";
    }
  }
  return out;
}

class CatalogCsvTest : public vytest::ScreenTest {
 protected:
  void TearDown() override {
    catalog::FreeCatalog(built_);
    catalog::FreeCatalog(made_);
  }

  ArtistRec* Artist(const std::string& name, int style) {
    ArtistRec* a = catalog::NewArtist();
    a->name = name;
    a->styleIndex = static_cast<int16_t>(style);
    ArtistRec** link = &made_;
    while (*link) link = &(*link)->next;
    *link = a;
    return a;
  }
  static ReleaseRec* Release(ArtistRec* a, const std::string& title) {
    ReleaseRec* r = catalog::NewRelease();
    r->title = title;
    ReleaseRec** link = &a->firstRelease;
    while (*link) link = &(*link)->next;
    *link = r;
    return r;
  }
  static SongRec* Song(ReleaseRec* r, const std::string& track, const std::string& title, const std::string& writer,
                       int m, int s) {
    SongRec* song = catalog::NewSong();
    song->track = track;
    song->title = title;
    song->writer = writer;
    song->minutes = static_cast<int16_t>(m);
    song->seconds = static_cast<int16_t>(s);
    SongRec** link = &r->firstSong;
    while (*link) link = &(*link)->next;
    *link = song;
    return song;
  }

  // The catalog of tests/data/csv/small.csv.
  void MakeSmall() {
    ArtistRec* m = Artist("Mot\x94rhead", 2);
    ReleaseRec* ace = Release(m, "Ace of Spades");
    ace->year = 1980;
    ace->mediaIndex = 3;
    ace->producer = "Vic Maile";
    ace->company = "Bronze";
    ace->catalogNumber = "BRON 531";
    Song(ace, " 1", "Ace of Spades", "Kilmister, Clarke, Taylor", 2, 49);
    Song(ace, " 2", "Love Me Like a \"Reptile\"", " ", 3, 23);
    ReleaseRec* empty = Release(m, " ");
    empty->typeIndex = 2;
    empty->qualityIndex = 5;
    Artist("Solo", 1);
  }

  catalog::CsvImportResult Import(const std::string& bytes, const catalog::CsvNames& names = DefaultNames()) {
    catalog::FreeCatalog(built_);
    return catalog::CsvToCatalog(bytes, names, built_);
  }

  // "line: text" of every note.
  static std::vector<std::string> Notes(const catalog::CsvImportResult& r) {
    std::vector<std::string> out;
    for (const auto& n : r.notes) out.push_back(std::to_string(n.line) + (n.error ? " E " : " W ") + n.text);
    return out;
  }

  ArtistRec* made_ = nullptr;   // built by the test
  ArtistRec* built_ = nullptr;  // built by the importer
};

const std::string kHeader = "Artist,Style,Release,Year,Media,Type,Quality,Producer,Company,Catalog Number,"
                            "Track,Title,Writer,Length\r\n";

TEST_F(CatalogCsvTest, ExportIsTheFixtureByteForByte) {
  MakeSmall();
  catalog::CsvNames names = DefaultNames();
  names.userFields = {"Producer", "Label", "Cat. No."};
  EXPECT_EQ(catalog::CatalogToCsv(made_, names), ReadFileBytes("csv/small.csv"));
  // An empty catalog is its header alone.
  EXPECT_EQ(catalog::CatalogToCsv(nullptr, DefaultNames()), kHeader);
}

TEST_F(CatalogCsvTest, ImportOfTheExportGivesTheSameCatalogBack) {
  MakeSmall();
  // Odd bytes a catalog file can hold: a TAB and a CR inside a field, a blank
  // name, a track mark of letters, negative and wide times; and two artists
  // of one name and style, the first without releases, which stay two.
  ArtistRec* odd = Artist("Tab\there", 11);
  ReleaseRec* r = Release(odd, "Carriage\rReturn");
  r->year = -5;
  r->mediaIndex = 5;
  r->typeIndex = 3;
  r->qualityIndex = 4;
  Song(r, "A1", "\x01\x7f\xfe \xe1", "", 0, 0);
  Song(r, "B", "", "x", -3, 75);
  Artist("", 1);
  Artist("Twin", 3);
  Release(Artist("Twin", 3), "Only");
  const catalog::CsvNames names = DefaultNames();
  std::string csv = catalog::CatalogToCsv(made_, names);

  catalog::CsvImportResult result = Import(csv);
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(result.shape, CsvShape::kCatalog);
  EXPECT_EQ(Notes(result), std::vector<std::string>{});
  EXPECT_EQ(Describe(built_), Describe(made_));
  EXPECT_EQ(result.artists, 6);
  EXPECT_EQ(result.releases, 4);
  EXPECT_EQ(result.songs, 4);
  EXPECT_EQ(catalog::CatalogToCsv(built_, names), csv);
}

TEST_F(CatalogCsvTest, TheExampleCatalogComesBackByteForByte) {
  const std::string demo = ReadPath(std::string(VY_SOURCE_DATA_DIR) + "/DEMO.VYD");
  ASSERT_FALSE(demo.empty());
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  in.OpenBytes(demo);
  catalog::ReadProgress quiet;
  ASSERT_EQ(catalog::ReadCatalog(in, 11, made_, quiet).end, catalog::ReadEnd::kComplete);
  std::string csv = catalog::CatalogToCsv(made_, DefaultNames());

  catalog::CsvImportResult result = Import(csv);
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(Notes(result), std::vector<std::string>{});
  EXPECT_EQ(catalog::CatalogBytes(built_), demo);
}

TEST_F(CatalogCsvTest, TheFixtureImportsUnderOtherUserFieldNames) {
  MakeSmall();
  // The user fields are read by their place, whatever they are called.
  catalog::CsvImportResult result = Import(ReadFileBytes("csv/small.csv"));
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(Describe(built_), Describe(made_));
}

TEST_F(CatalogCsvTest, RefusedRowsAreReportedByTheLineTheyStartOn) {
  // Line 3 holds a quoted field that runs over two lines, so the rows after
  // it start a line further down than their row number.
  std::string csv = kHeader +
                    "Ann,Pop/Rock,One,19x5,CD,LP,AAD,,,,,,,\r\n"           // 2: year
                    "Ann,Pop/Rock,\"Two\r\nLines\",1990,CD,LP,AAD,,,,1,S,W,3:1x\r\n"  // 3-4: length
                    "\r\n"                                                   // 5: blank, skipped
                    "Bob,Rap,Three,1991,CD,LP\r\n"                           // 6: fields
                    "Cy,Rap,,,,,,,,,1,Song,W,1:00\r\n"                       // 7: song without release
                    "Di,Rap,Four,40000,CD,LP,AAD,,,,,,,\r\n"                 // 8: year too wide
                    "Ed,Rap,Five,1992,CD,LP,AAD,,,,,,,\r\n"                  // 9: fine
                    "Fay,Rap,Six,1993,CD,,AAD,,,,,,,\r\n"                     // 10: release without type
                    "Gil,Rap,Seven,1994,CD,LP,AAD,,,,3,Song,,\r\n";           // 11: song without length
  catalog::CsvImportResult result = Import(csv);
  EXPECT_EQ(result.end, CsvEnd::kBadRows);
  EXPECT_EQ(result.errors, 7);
  EXPECT_EQ(result.rows, 8);
  EXPECT_EQ(Notes(result), (std::vector<std::string>{
                               "2 E Year \"19x5\" is not a whole number from -32768 to 32767",
                               "3 E Length \"3:1x\" is not minutes:seconds",
                               "6 E 6 fields where the header has 14",
                               "7 E a song without its release (Type is empty)",
                               "8 E Year \"40000\" is not a whole number from -32768 to 32767",
                               "10 E release fields without a Type",
                               "11 E song fields without a Length",
                           }));
}

TEST_F(CatalogCsvTest, ChangesMadeToTakeARowAreNoted) {
  std::string longTitle(60, 'x');
  std::string csv = kHeader +
                    "Kraftwerk,Krautrock,\"" + longTitle + "\",1974,LaserDisc,lp,n/a,,,,,,,\r\n" +
                    "Ωmega 日本,pop/rock,,,,,,,,,,,,\r\n" + "Esc\x1b[2J,Jazz,,,,,,,,,,,,\r\n";
  catalog::CsvImportResult result = Import(csv);
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(Notes(result), (std::vector<std::string>{
                               "2 W Style \"Krautrock\" is not configured: Pop/Rock taken",
                               "2 W Release cut to 50 characters",
                               "2 W Media \"LaserDisc\" is not configured: CD taken",
                               "3 W Artist: characters code page 437 lacks became ?",
                           }));
  ASSERT_NE(built_, nullptr);
  // Names match without regard to the case of a-z.
  EXPECT_EQ(Describe(built_), "A[Kraftwerk] 1\n R[" + std::string(50, 'x') + "] 1974 m1 t1 q5 [][][]\n"
                              "A[\xea" "mega ??] 1\nA[Esc\x1b[2J] 11\n");
}

TEST_F(CatalogCsvTest, NotesNeverCarryControlBytes) {
  std::string csv = kHeader + "A,Rap,T,\"\x1b]0;owned\x07\xc2\x9b\",CD,LP,AAD,,,,,,,\r\n";
  catalog::CsvImportResult result = Import(csv);
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_EQ(result.notes[0].text, "Year \"\\x1b]0;owned\\x07\\x9b\" is not a whole number from -32768 to 32767");
}

TEST_F(CatalogCsvTest, BytesThatAreNotUtf8AreReadAsLatin1) {
  // "Motörhead" from an old spreadsheet: ö is 0xF6 in Latin-1, 0x94 here.
  std::string csv = kHeader + "Mot\xf6rhead,Heavy Metal,,,,,,,,,,,,\n";
  catalog::CsvImportResult result = Import("\xef\xbb\xbf" + csv);  // a byte order mark is skipped too
  EXPECT_TRUE(result.readAsLatin1);
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(Describe(built_), "A[Mot\x94rhead] 2\n");
}

TEST_F(CatalogCsvTest, WhatIsNoCatalogCsvAtAll) {
  struct {
    std::string bytes;
    long line;
  } cases[] = {
      {"", 1},
      {"\r\n\r\n", 1},
      {"name,age\r\nAnn,3\r\n", 1},
      {"\r\nArtist,Style\r\n", 2},
      // The right names in the wrong order are not this program's.
      {"Style,Artist,Release,Year,Media,Type,Quality,P,C,N,Track,Title,Writer,Length\r\n", 1},
  };
  for (const auto& c : cases) {
    catalog::CsvImportResult result = Import(c.bytes);
    EXPECT_EQ(result.end, CsvEnd::kNoHeader) << c.bytes;
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0].line, c.line) << c.bytes;
    EXPECT_EQ(built_, nullptr);
  }
}

TEST_F(CatalogCsvTest, TheCollectionExportSample) {
  catalog::CsvImportResult result = Import(ReadFileBytes("csv/collection.csv"));
  EXPECT_EQ(result.shape, CsvShape::kCollection);
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(result.rows, 8);
  EXPECT_EQ(result.artists, 5);
  EXPECT_EQ(result.releases, 8);
  EXPECT_EQ(result.songs, 0);
  EXPECT_EQ(Notes(result), (std::vector<std::string>{
                               "7 W Artist: characters code page 437 lacks became ?",
                               "8 W Title cut to 50 characters",
                               "8 W Format \"Box Set, Compilation\" matches no configured media: CD taken",
                           }));
  // Artists in the order they first come, each with its releases in file
  // order; media and type from the format, the quality not told.
  EXPECT_EQ(Describe(built_),
            "A[The Copper Lanterns] 1\n"
            " R[Lamplight] 1979 m3 t1 q5 [ ][Brass Records][BRS 101]\n"
            " R[Ember Song] 1980 m5 t3 q5 [ ][Brass Records][BRS 7-2]\n"
            " R[Live at the Harbour] 1982 m3 t1 q5 [ ][Brass Records][BRS 110]\n"
            "A[Mossgrave] 1\n"
            " R[Under the Hill] 1994 m1 t1 q5 [ ][Peat & Bone][PB 12CD]\n"
            " R[Bog Lights] 1996 m3 t2 q5 [ ][Peat & Bone][MC-12EP]\n"
            "A[Velvet Thistle] 1\n"
            " R[Thistledown] 0 m2 t2 q5 [ ][Not On Label][ ]\n"
            "A[Bj\x94rk ?rsted] 1\n"
            " R[Nordlys] 2001 m4 t1 q5 [ ][Fjord, Ltd.][FJ-001]\n"
            "A[Harbor Static] 1\n"
            " R[A Very Long Title That Goes On And On Past Fifty C] 1999 m1 t1 q5 [ ][Wavefront][WF 99]\n");
}

TEST_F(CatalogCsvTest, CollectionFormatsOnOtherMediaNames) {
  // Media named otherwise: the format finds the configured name it stands for.
  catalog::CsvNames names = DefaultNames();
  names.media = {"Tape", "Vinyl", "Compact Disc"};
  std::string csv =
      "Artist,Title,Format,Released\r\n"
      "A,1,\"CD, Album\",\r\nA,2,\"Vinyl, LP\",1970\r\nA,3,\"7\"\", 45 RPM\",1971/02\r\nA,4,\"Cassette\",1972\r\n"
      "A,5,\"Minimax, EP\",1973\r\nB,6,\"CD, Album\",19\r\n";
  catalog::CsvImportResult result = Import(csv, names);
  EXPECT_EQ(result.end, CsvEnd::kBadRows);
  EXPECT_EQ(Notes(result), (std::vector<std::string>{
                               "6 W Format \"Minimax, EP\" matches no configured media: Tape taken",
                               "7 E Released \"19\" holds no year",
                           }));
  EXPECT_EQ(Describe(built_),
            "A[A] 1\n R[1] 0 m3 t1 q5 [ ][ ][ ]\n R[2] 1970 m2 t1 q5 [ ][ ][ ]\n"
            " R[3] 1971 m2 t3 q5 [ ][ ][ ]\n R[4] 1972 m1 t1 q5 [ ][ ][ ]\n R[5] 1973 m1 t2 q5 [ ][ ][ ]\n");
}

TEST_F(CatalogCsvTest, RunningOutOfMemoryStopsAtItsLine) {
  std::string csv = kHeader;
  for (int i = 0; i < 400; ++i) csv += "Artist " + std::to_string(i) + ",Rap,T,1990,CD,LP,AAD,,,,1,S,W,1:00\r\n";
  // Room for a few records above the reserve every record needs.
  int64_t free = platform::heap().FreeBytes();
  ASSERT_TRUE(platform::heap().Take(free - catalog::kRecordReserve - 20 * catalog::kReleaseRecSize));
  catalog::CsvImportResult result = Import(csv);
  EXPECT_EQ(result.end, CsvEnd::kNoMemory);
  ASSERT_FALSE(result.notes.empty());
  EXPECT_EQ(result.notes.back().line, 2 + result.rows - 1);
  EXPECT_GT(result.artists, 0);
  EXPECT_LT(result.rows, 400);
  catalog::FreeCatalog(built_);
  platform::heap().Give(free - catalog::kRecordReserve - 20 * catalog::kReleaseRecSize);
}

TEST_F(CatalogCsvTest, TypedTextAndTheGlyphsThatCannotComeBack) {
  bool lost = false;
  EXPECT_EQ(catalog::CsvTextToCp437("Mot\xc3\xb6rhead \xe2\x99\xaa", lost), "Mot\x94rhead \x0d");
  EXPECT_FALSE(lost);
  // The glyphs of line feed and end-of-file would break a catalog line.
  EXPECT_EQ(catalog::CsvTextToCp437("a\xe2\x97\x99" "b\xe2\x86\x92" "c", lost), "a?b?c");
  EXPECT_TRUE(lost);
  lost = false;
  EXPECT_EQ(catalog::CsvTextToCp437("\xff\xc3", lost), "??");
  EXPECT_TRUE(lost);
  EXPECT_EQ(catalog::CsvTextFromCp437(std::string_view("\x94\x01\x00", 3)), "\xc3\xb6\xe2\x98\xba ");
}

// A catalog whose texts a spreadsheet would run as formulas.
TEST_F(CatalogCsvTest, FormulaCellsGoOutBehindAQuoteMarkAndComeBackAsTheyWere) {
  ArtistRec* tt = Artist("'Til Tuesday", 7);
  ReleaseRec* eq = Release(tt, "=");
  eq->year = 1985;
  eq->producer = "=cmd|' /C calc'!A0";
  eq->company = "@SUM(1+1)";
  eq->catalogNumber = "-1";
  Song(eq, " 1", "+", "=HYPERLINK(\"http://x.y\",\"z\")", 3, 5);
  Song(eq, "-2", "Voices Carry", "'", 4, 20);
  Song(eq, " 3", "Looking Over My Shoulder", " ", -3, 7);
  ReleaseRec* plus = Release(tt, "+");
  plus->year = -5;
  plus->mediaIndex = 2;
  plus->typeIndex = 2;
  plus->qualityIndex = 4;
  Artist("@home", 1);
  const std::string csv = catalog::CatalogToCsv(made_, DefaultNames());
  EXPECT_EQ(csv, ReadFileBytes("csv/formula.csv"));

  catalog::CsvImportResult result = Import(csv);
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(Notes(result), std::vector<std::string>{});
  EXPECT_EQ(Describe(built_), Describe(made_));
  EXPECT_EQ(catalog::CatalogBytes(built_), catalog::CatalogBytes(made_));

  // A collection export is another program's: its cells are taken as they are.
  result = Import(ReadFileBytes("csv/collection-quotes.csv"));
  EXPECT_EQ(result.end, CsvEnd::kRead);
  EXPECT_EQ(Describe(built_),
            "A['Til Tuesday] 1\n R[=Voices Carry] 1985 m1 t1 q5 [ ][@Epic]['001]\n"
            "A[+Plus] 1\n R[-Minus] 0 m3 t1 q5 [ ][ ][-]\n");
}

// A cell as the rules say, built the plain way: each code's glyph in UTF-8;
// one ' in front of a cell that begins with =, +, -, @, a TAB, a CR or ';
// quoted, its quotes doubled, when it holds a comma, a quote or a line
// break or begins or ends with a blank or a TAB.
std::string ExpectedCell(std::string_view cp437) {
  std::string u;
  for (unsigned char c : cp437) platform::AppendUtf8(u, platform::Cp437ToUnicode(c));
  if (u.empty()) return u;
  if (std::string_view("=+-@\t\r'").find(u.front()) != std::string_view::npos) u = "'" + u;
  const bool quote = u.find_first_of(",\"\r\n") != std::string::npos || u.front() == ' ' || u.front() == '\t' ||
                     u.back() == ' ' || u.back() == '\t';
  if (!quote) return u;
  std::string q = "\"";
  for (char b : u) {
    if (b == '"') q += '"';
    q += b;
  }
  return q + "\"";
}

// Every code at the start, inside and at the end of a cell, short and long,
// in every text column of a song row.
TEST_F(CatalogCsvTest, EveryCodeInEveryPlaceOfACell) {
  const catalog::CsvNames names = DefaultNames();
  for (int code = 0; code < 256; ++code) {
    const std::string c(1, static_cast<char>(code));
    for (const std::string& text : {c, "a" + c, c + "a", "ab" + c + "cd", "abcdefghij" + c + "klmnopqrs",
                                    "Midnight Blue " + c, c + c + " twice " + c + c}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " in \"" << text << "\"");
      ArtistRec* a = Artist(text, 1);
      ReleaseRec* r = Release(a, text);
      r->year = 1990;
      r->producer = text;
      r->company = text.substr(0, 15);
      r->catalogNumber = text.substr(0, 10);
      Song(r, text.substr(0, 2), text, text, 3, 7);
      auto cell = [](std::string_view t, size_t n) { return ExpectedCell(t.substr(0, n)); };
      EXPECT_EQ(catalog::CsvArtistRows(*a, names),
                cell(text, 35) + ",Pop/Rock," + cell(text, 50) + ",1990,CD,LP,AAD," + cell(text, 50) + "," +
                    cell(text, 15) + "," + cell(text, 10) + "," + cell(text, 2) + "," + cell(text, 60) + "," +
                    cell(text, 35) + ",3:07\r\n");
      catalog::FreeCatalog(made_);
    }
  }
}

// An input that hands its bytes over one to five at a time and asks for
// small blocks, as a pipe might: lines, cells, characters and the byte order
// mark fall across the ends of blocks.
class TrickleInput : public catalog::CsvInput {
 public:
  TrickleInput(std::string_view bytes, size_t block) : bytes_(bytes), block_(block) {}
  long Read(char* buf, size_t size) override {
    size_t n = std::min({size, bytes_.size() - pos_, 1 + calls_++ % 5});
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  size_t BlockSize() const override { return block_; }

 private:
  std::string_view bytes_;
  size_t block_, pos_ = 0, calls_ = 0;
};

// Describes each artist as it comes and frees it, as the import command's
// file does: the import holds one artist at a time.
class DescribingSink : public catalog::CsvArtistSink {
 public:
  bool TakeArtist(ArtistRec* artist) override {
    EXPECT_EQ(artist->next, nullptr);
    text += Describe(artist);
    catalog::FreeArtist(artist);
    return true;
  }
  std::string text;
};

std::string Notes(const catalog::CsvImportResult& r) {
  std::string out;
  for (const auto& n : r.notes) out += std::to_string(n.line) + (n.error ? " E " : " W ") + n.text + "\n";
  return out;
}

std::string FixtureBytes(const std::string& name) { return ReadPath(vytest::DataPath(name)); }

// The rows of one release of `songs` songs, then `after`.
std::string OneRelease(long songs, const std::string& after = "") {
  std::string csv = kHeader;
  for (long i = 0; i < songs; ++i) csv += "Big,Rap,All,1999,CD,LP,AAD,,,,,S,,0:01\r\n";
  return csv + after;
}

TEST(CsvReadingTest, TheCasesReadTheSameWholeAndInPieces) {
  // Room for the largest release the file can hold.
  platform::HeadlessMachine machine(16 << 20);
  std::string crOnlySmall = FixtureBytes("csv/small.csv");
  for (size_t at; (at = crOnlySmall.find("\r\n")) != std::string::npos;) crOnlySmall.replace(at, 2, "\r");
  struct {
    const char* name;
    std::string bytes;
    CsvEnd end;
    std::string notes;
    long artists, releases, songs;
  } cases[] = {
      {"formula cells", FixtureBytes("csv/formula.csv"), CsvEnd::kRead, "", 2, 2, 3},
      {"quote marks in a collection export", FixtureBytes("csv/collection-quotes.csv"), CsvEnd::kRead, "", 2, 2, 0},
      // Lines that end in a CR alone are counted as lines; a CR inside
      // quotes ends a line too.
      {"CR line ends", FixtureBytes("csv/cr-only.csv"), CsvEnd::kBadRows,
       "3 E Length \"3:1x\" is not minutes:seconds\n"
       "6 E Year \"19x1\" is not a whole number from -32768 to 32767\n",
       1, 1, 1},
      {"small.csv with CR line ends", crOnlySmall, CsvEnd::kRead, "", 2, 2, 2},
      // Every number the catalog file holds in 16 bits.
      {"16-bit numbers", FixtureBytes("csv/sixteen-bits.csv"), CsvEnd::kBadRows,
       "3 E Year \"32768\" is not a whole number from -32768 to 32767\n"
       "4 E Year \"-32769\" is not a whole number from -32768 to 32767\n"
       "5 E Length \"32768:00\" is not minutes:seconds\n"
       "6 E Length \"0:32768\" is not minutes:seconds\n",
       1, 1, 1},
      // ... and the song count of a release.
      {"32768 songs in one release", OneRelease(32768), CsvEnd::kBadRows,
       "32769 E song 32768 of one release: a release holds at most 32767 songs\n", 1, 1, 32767},
      {"32767 songs, then another release", OneRelease(32767, "Big,Rap,More,1999,CD,LP,AAD,,,,,S,,0:01\r\n"),
       CsvEnd::kRead, "", 1, 2, 32768},
      {"a byte order mark and Latin-1", "\xef\xbb\xbf" + kHeader + "Mot\xf6rhead,Heavy Metal,,,,,,,,,,,,\n",
       CsvEnd::kRead, "", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArtistRec* whole = nullptr;
    catalog::CsvImportResult r = catalog::CsvToCatalog(c.bytes, DefaultNames(), whole);
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(Notes(r), c.notes);
    EXPECT_EQ(r.artists, c.artists);
    EXPECT_EQ(r.releases, c.releases);
    EXPECT_EQ(r.songs, c.songs);
    const std::string described = Describe(whole);
    catalog::FreeCatalog(whole);
    for (size_t block : {size_t{1}, size_t{64}}) {
      if (c.bytes.size() > 100000 && block == 1) continue;
      SCOPED_TRACE(block);
      TrickleInput in(c.bytes, block);
      DescribingSink sink;
      catalog::CsvProgress quiet;
      catalog::CsvImportResult p = catalog::ReadCsv(in, DefaultNames(), sink, quiet);
      EXPECT_EQ(p.end, r.end);
      EXPECT_EQ(Notes(p), Notes(r));
      EXPECT_EQ(p.readAsLatin1, r.readAsLatin1);
      EXPECT_EQ(p.rows, r.rows);
      EXPECT_EQ(sink.text, described);
    }
  }
}

// Rows parsed ahead are kept in a queue that is taken from its front: a file
// with lines that end in a CR alone reads in time and memory that grow with
// its rows, one row at a time (bench/ measures how fast).
TEST(CsvReadingTest, CrLineEndsAreReadRowByRow) {
  platform::HeadlessMachine machine;
  std::string csv = "Artist,Style,Release,Year,Media,Type,Quality,P,C,N,Track,Title,Writer,Length\r";
  for (int i = 0; i < 20000; ++i) csv += "Artist " + std::to_string(i) + ",Rap,,,,,,,,,,,,\r";
  csv += "Last,Rap,T,19x9,CD,LP,AAD,,,,,,,\r";
  DescribingSink sink;
  catalog::CsvBytes in(csv);
  catalog::CsvProgress quiet;
  catalog::CsvImportResult r = catalog::ReadCsv(in, DefaultNames(), sink, quiet);
  EXPECT_EQ(r.end, CsvEnd::kBadRows);
  EXPECT_EQ(Notes(r), "20002 E Year \"19x9\" is not a whole number from -32768 to 32767\n");
  EXPECT_EQ(r.artists, 20000);
}

TEST(CsvReadingTest, ACellWithoutEndStopsTheImport) {
  platform::HeadlessMachine machine;
  std::string csv = kHeader + "A,Rap,T,1990,CD,LP,AAD,,,,1,\"" + std::string(catalog::kMaxCsvCell + 10, 'x');
  ArtistRec* first = nullptr;
  catalog::CsvImportResult r = catalog::CsvToCatalog(csv, DefaultNames(), first);
  catalog::FreeCatalog(first);
  EXPECT_EQ(r.end, CsvEnd::kBadRows);
  EXPECT_EQ(Notes(r), "2 E a cell longer than 1048576 bytes: the import stops here\n");
}

// What goes wrong below the reader: a read that fails, a sink that takes no more.
TEST(CsvReadingTest, AFailedReadAndASinkThatStops) {
  platform::HeadlessMachine machine;
  struct FailingInput : catalog::CsvInput {
    long Read(char* buf, size_t size) override {
      if (failNow) {
        errno = EIO;
        return -1;
      }
      return inner.Read(buf, size);
    }
    bool Rewind() override {
      failNow = secondPass;
      return inner.Rewind();
    }
    catalog::CsvBytes inner{std::string_view("Artist,Title,Format\r\nA,B,CD\r\n")};
    bool failNow = false, secondPass = false;
  };
  for (bool second : {false, true}) {
    FailingInput in;
    in.failNow = !second;
    in.secondPass = second;
    DescribingSink sink;
    catalog::CsvProgress quiet;
    catalog::CsvImportResult r = catalog::ReadCsv(in, DefaultNames(), sink, quiet);
    EXPECT_EQ(r.end, CsvEnd::kReadFailed) << second;
    EXPECT_EQ(r.readError, EIO);
  }

  struct RefusingSink : catalog::CsvArtistSink {
    bool TakeArtist(ArtistRec* artist) override {
      catalog::FreeArtist(artist);
      return ++taken < 2;
    }
    int taken = 0;
  } refusing;
  const std::string csv = kHeader + "A,Rap,,,,,,,,,,,,\r\nB,Rap,,,,,,,,,,,,\r\nC,Rap,,,,,,,,,,,,\r\nD,Rap,,,,,,,,,,,,\r\n";
  catalog::CsvBytes in(csv);
  catalog::CsvProgress quiet;
  catalog::CsvImportResult r = catalog::ReadCsv(in, DefaultNames(), refusing, quiet);
  EXPECT_EQ(r.end, CsvEnd::kStopped);
  EXPECT_EQ(refusing.taken, 2);
  EXPECT_EQ(r.rows, 3);  // the row that began the third artist
}

}  // namespace
