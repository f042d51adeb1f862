#include "ui/field_table.h"

#include <utility>

#include "platform/machine.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

FieldColorSource& Source() {
  static FieldColorSource source;
  return source;
}

// The program's colours once they are handed in; before that (and in tests of
// the kit alone) the colours a new configuration starts with.
FieldColors Colors() {
  if (Source()) return Source()();
  return {ColorAttr(14, 1), ColorAttr(12, 1), ColorAttr(1, 3), ColorAttr(15, 3)};
}

}  // namespace

void SetFieldColorSource(FieldColorSource source) { Source() = std::move(source); }

namespace {

// The heap may already be gone when a table outlives the machine (a static
// or a state record destroyed at exit); then there is nothing to give back.
void GiveEntries(size_t count) {
  if (count > 0 && platform::HasMachine())
    platform::heap().Give(static_cast<int64_t>(count) * kScreenFieldSize);
}

// Every entry in the table has its size taken from the heap; an entry that
// does not fit is not made, so the accounting never drifts.
bool TakeEntry() { return platform::heap().Take(kScreenFieldSize); }

}  // namespace

FieldTable::~FieldTable() { GiveEntries(entries_.size()); }

FieldTable::FieldTable(FieldTable&& o) noexcept : entries_(std::move(o.entries_)) {
  o.entries_.clear();
}

FieldTable& FieldTable::operator=(FieldTable&& o) noexcept {
  if (this != &o) {
    GiveEntries(entries_.size());
    entries_ = std::move(o.entries_);
    o.entries_.clear();
  }
  return *this;
}

void NewFieldTable(FieldTable& table) {
  FreeFieldTable(table);
  if (TakeEntry()) table.entries_.emplace_back();
}

void AppendField(FieldTable& table, const ScreenField& entry) {
  if (TakeEntry()) table.entries_.push_back(entry);
}

ScreenField* FieldAt(FieldTable& table, int n) {
  auto& e = table.entries();
  if (n < 1 || n > static_cast<int>(e.size())) return nullptr;
  return &e[static_cast<size_t>(n - 1)];
}

const ScreenField* FieldAt(const FieldTable& table, int n) {
  const auto& e = table.entries();
  if (n < 1 || n > static_cast<int>(e.size())) return nullptr;
  return &e[static_cast<size_t>(n - 1)];
}

int CountFields(const FieldTable& table) { return static_cast<int>(table.entries().size()); }

void FreeFieldTable(FieldTable& table) {
  GiveEntries(table.entries_.size());
  table.entries_.clear();
}

void BuildFieldTable(FieldTable& table, const ScreenField* entries, int count) {
  if (entries == nullptr || count <= 0) {
    FreeFieldTable(table);
    return;
  }
  NewFieldTable(table);
  if (ScreenField* first = FieldAt(table, 1)) *first = entries[0];
  for (int i = 1; i < count; ++i) AppendField(table, entries[i]);
}

void ClearField(const ScreenField& entry, int rowOffset, int foreground, int background) {
  FillArea(entry.row + rowOffset, entry.column, 1, entry.width, ' ',
           ColorAttr(foreground, background));
}

void WriteFieldText(const FieldTable& table, int n, const std::string& text, int foreground,
                    int background) {
  if (const ScreenField* f = FieldAt(table, n))
    WriteAt(f->row, f->column, text, ColorAttr(foreground, background));
}

void DrawFieldLabel(const FieldTable& table, int n) {
  if (const ScreenField* f = FieldAt(table, n))
    WriteAt(f->labelRow, f->labelColumn, f->label, Colors().label);
}

void DrawActiveFieldLabel(const FieldTable& table, int n) {
  if (const ScreenField* f = FieldAt(table, n))
    WriteAt(f->labelRow, f->labelColumn, f->label, Colors().activeLabel);
}

void WriteFieldValue(const FieldTable& table, int n, int rowOffset, const std::string& text) {
  if (const ScreenField* f = FieldAt(table, n))
    WriteAt(f->row + rowOffset, f->column, text, Colors().value);
}

void WriteFieldValueHighlighted(const FieldTable& table, int n, int rowOffset,
                                const std::string& text) {
  if (const ScreenField* f = FieldAt(table, n))
    WriteAt(f->row + rowOffset, f->column, text,
            Colors().highlighted);
}

}  // namespace ui
