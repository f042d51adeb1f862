/*
 * Tests the field table through its public functions: building, numbering, heap accounting, and
 * where and in what colour labels and values land on the screen. Most tests build a table from
 * kEntries and then read back either the entries, the bytes used on the platform heap or the cells
 * of the headless screen. The heap checks compare exact totals, so they rely on nothing else being
 * allocated there when a test begins.
 */
#include "ui/field_table.h"

#include <utility>

#include "config/program_config.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using vytest::ScreenTest;

// In order: column, row, width, label, label row, label column. The third label takes columns 19
// to 27 and its value starts at 30, both on row 9.
const ui::ScreenField kEntries[] = {
    {10, 5, 6, "Name:", 5, 2},
    {10, 7, 4, "Year:", 7, 2},
    {30, 9, 12, "Producer:", 9, 19},
};

class FieldTableTest : public ScreenTest {
 protected:
  // The defaults are set before the colour attributes are computed; the colour test later reads
  // those through RoleAttr.
  void SetUp() override {
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
  }
  int64_t Used() const { return platform::heap().Used(); }
};

TEST_F(FieldTableTest, BuildNumbersTheEntriesFromOneInOrder) {
  ui::FieldTable t;
  ui::BuildFieldTable(t, kEntries, 3);
  ASSERT_EQ(ui::CountFields(t), 3);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const ui::ScreenField* f = ui::FieldAt(t, n);
    // Stops the test here on a null entry, before the lines below dereference it.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->column, kEntries[n - 1].column);
    EXPECT_EQ(f->row, kEntries[n - 1].row);
    EXPECT_EQ(f->width, kEntries[n - 1].width);
    EXPECT_EQ(f->label, kEntries[n - 1].label);
    EXPECT_EQ(f->labelRow, kEntries[n - 1].labelRow);
    EXPECT_EQ(f->labelColumn, kEntries[n - 1].labelColumn);
  }
  // Numbers on both sides of the valid range 1 to 3 give null; 0 shows that counting does not
  // start there.
  for (int n : {0, -1, 4, 100}) EXPECT_EQ(ui::FieldAt(t, n), nullptr) << n;
  const ui::FieldTable& ct = t;
  EXPECT_EQ(ui::FieldAt(ct, 4), nullptr);
  EXPECT_EQ(ui::FieldAt(ct, 3)->label, "Producer:");
}

TEST_F(FieldTableTest, NewTableHasOneBlankEntry) {
  ui::FieldTable t;
  ui::BuildFieldTable(t, kEntries, 3);
  ui::NewFieldTable(t);  // starts afresh, giving the old entries back
  ASSERT_EQ(ui::CountFields(t), 1);
  const ui::ScreenField* f = ui::FieldAt(t, 1);
  EXPECT_EQ(f->column, 0);
  EXPECT_EQ(f->row, 0);
  EXPECT_EQ(f->width, 0);
  EXPECT_TRUE(f->label.empty());
  EXPECT_EQ(f->labelRow, 0);
  EXPECT_EQ(f->labelColumn, 0);
  // One entry's size in all: had the three old entries stayed, this would be four.
  EXPECT_EQ(Used(), ui::kScreenFieldSize);
  ui::AppendField(t, kEntries[2]);
  EXPECT_EQ(ui::CountFields(t), 2);
  EXPECT_EQ(ui::FieldAt(t, 2)->label, "Producer:");
}

// The total is traced in entries: 3 built, 3 after the move, 4 with a second table, 3 after the
// assignment, 0 once freed, 2 rebuilt. The inner block ends before the last check so that the
// destructors have run by then.
TEST_F(FieldTableTest, EntriesCountAgainstTheHeapUntilFreed) {
  {
    ui::FieldTable t;
    ui::BuildFieldTable(t, kEntries, 3);
    EXPECT_EQ(Used(), 3 * ui::kScreenFieldSize);
    ui::FieldTable moved(std::move(t));
    EXPECT_EQ(ui::CountFields(t), 0);
    EXPECT_EQ(Used(), 3 * ui::kScreenFieldSize);
    ui::FieldTable other;
    ui::BuildFieldTable(other, kEntries, 1);
    EXPECT_EQ(Used(), 4 * ui::kScreenFieldSize);
    other = std::move(moved);  // other's own entry is given back
    EXPECT_EQ(Used(), 3 * ui::kScreenFieldSize);
    ui::FreeFieldTable(other);
    EXPECT_EQ(ui::CountFields(other), 0);
    EXPECT_EQ(Used(), 0);
    ui::FreeFieldTable(other);  // freeing twice gives nothing more
    EXPECT_EQ(Used(), 0);
    ui::BuildFieldTable(other, kEntries, 2);
    EXPECT_EQ(Used(), 2 * ui::kScreenFieldSize);
  }
  // Destruction gives the entries back.
  EXPECT_EQ(Used(), 0);
}

TEST_F(FieldTableTest, EntryThatDoesNotFitIsNotMade) {
  // From here platform::heap() is this machine's, with room for two entries and 10 bytes over, too
  // little for the third. It is declared before the table and so outlives it.
  platform::HeadlessMachine small(2 * ui::kScreenFieldSize + 10);
  ui::FieldTable t;
  ui::BuildFieldTable(t, kEntries, 3);
  EXPECT_EQ(ui::CountFields(t), 2);
  EXPECT_EQ(platform::heap().Used(), 2 * ui::kScreenFieldSize);
  ui::FreeFieldTable(t);
  EXPECT_EQ(platform::heap().Used(), 0);
}

TEST_F(FieldTableTest, WritesGoToTheEntrysPlacesInTheirRoleColours) {
  ui::FieldTable t;
  ui::BuildFieldTable(t, kEntries, 3);
  const uint8_t normalText = config::RoleAttr(config::kNormalTextColor);
  const uint8_t active = config::RoleAttr(config::kActiveFieldColor);
  const uint8_t normalField = config::RoleAttr(config::kNormalFieldColor);
  const uint8_t highlighted = config::RoleAttr(config::kHighlightedFieldColor);
  // The roles differ, so a mixed-up role shows.
  ASSERT_NE(normalText, active);
  ASSERT_NE(normalField, highlighted);

  ui::DrawFieldLabel(t, 3);
  EXPECT_EQ(TextAt(9, 19, 9), "Producer:");
  EXPECT_EQ(AttrAt(9, 19), normalText);
  EXPECT_EQ(AttrAt(9, 27), normalText);
  ui::DrawActiveFieldLabel(t, 3);
  EXPECT_EQ(TextAt(9, 19, 9), "Producer:");
  EXPECT_EQ(AttrAt(9, 23), active);

  ui::WriteFieldValue(t, 2, 0, "1995");
  EXPECT_EQ(TextAt(7, 10, 4), "1995");
  EXPECT_EQ(AttrAt(7, 10), normalField);
  // The third argument moves the value down from the entry's row: 5 + 3 = 8, with the column still
  // 10.
  ui::WriteFieldValue(t, 1, 3, "Abba");
  EXPECT_EQ(TextAt(8, 10, 4), "Abba");
  EXPECT_EQ(AttrAt(8, 13), normalField);
  // Row 5 + 2 = 7 at column 10 is where "1995" was just written, so both the text and the colour
  // must be replaced.
  ui::WriteFieldValueHighlighted(t, 1, 2, "Cher");
  EXPECT_EQ(TextAt(7, 10, 4), "Cher");
  EXPECT_EQ(AttrAt(7, 10), highlighted);

  // The colours are passed in here instead of coming from a role, so the expected attribute is
  // built from the same pair.
  ui::WriteFieldText(t, 3, "Martin", 14, 4);
  EXPECT_EQ(TextAt(9, 30, 6), "Martin");
  EXPECT_EQ(AttrAt(9, 30), ui::ColorAttr(14, 4));
}

// Entry 1 is 6 wide at column 10, so offset 2 clears columns 10 to 15 of row 7. The text is read
// from column 9 to 16 to show that the cells on either side keep their x, and row 5, the entry's
// own, must stay untouched.
TEST_F(FieldTableTest, ClearFieldBlanksItsWidthOnTheOffsetRow) {
  ui::FillArea(1, 1, 25, 80, 'x', 7);
  ui::ClearField(kEntries[0], 2, 0, 3);
  EXPECT_EQ(TextAt(7, 9, 8), "x      x");
  EXPECT_EQ(AttrAt(7, 10), ui::ColorAttr(0, 3));
  EXPECT_EQ(AttrAt(7, 15), ui::ColorAttr(0, 3));
  EXPECT_EQ(AttrAt(7, 16), 7);
  EXPECT_EQ(TextAt(5, 10, 6), "xxxxxx");
}

// The numbers tried lie just past the end, at zero, far past the end and below zero, then 1 in a
// table never built. The whole screen text is compared, so a stray character shows wherever it
// lands.
TEST_F(FieldTableTest, MissingEntryWritesNothing) {
  ui::FieldTable t;
  ui::BuildFieldTable(t, kEntries, 1);
  const std::string before = Dump();
  ui::DrawFieldLabel(t, 2);
  ui::DrawActiveFieldLabel(t, 0);
  ui::WriteFieldValue(t, 5, 0, "x");
  ui::WriteFieldValueHighlighted(t, -1, 0, "x");
  ui::WriteFieldText(t, 2, "x", 15, 0);
  ui::FieldTable empty;
  ui::DrawFieldLabel(empty, 1);
  ui::WriteFieldValue(empty, 1, 0, "x");
  EXPECT_EQ(Dump(), before);
}

}  // namespace
